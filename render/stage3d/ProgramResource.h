#pragma once

#include "render/stage3d/Context3DResource.h"
#include "render/stage3d/VoreErrorSink.h"
#include "render/stage3d/VoreUsage.h"

#include <cstddef>
#include <cstdint>

namespace lumio {

// A vertex and fragment VORE program pair: validated, summarised and linked here, compiled by the
// back end.
class ProgramResource : public Context3DResource {
public:
    explicit ProgramResource(Context3DCore* owner) : Context3DResource(owner) {}
    ~ProgramResource() override { releaseProgramBooking(); }

    [[nodiscard]] ResourceKind kind() const override { return ResourceKind::Program; }
    // Uploads the pair (back end; it calls validateAndLink first). Failures are recorded in `sink`.
    [[nodiscard]] virtual bool upload(const uint8_t* vertexBytes, std::size_t vertexLength, const uint8_t* fragmentBytes,
                                      std::size_t fragmentLength, Stage3DErrorTarget* toplevel, VoreErrorSink& sink) = 0;
    // Raises the failure `sink` recorded (when it has a toplevel).
    virtual void raiseUploadError(VoreErrorSink& sink) { sink.raise(); }

    // Validates the fragment, then the vertex program at the profile level, collects their usage and
    // checks their linkage.
    [[nodiscard]] bool validateAndLink(const uint8_t* fragmentBytes, std::size_t fragmentLength, const uint8_t* vertexBytes,
                                       std::size_t vertexLength, uint32_t profileLevel, Stage3DErrorTarget* toplevel,
                                       VoreErrorSink& sink);
    // Returns the program's booking to the owner, once.
    void releaseProgramBooking();

    [[nodiscard]] const VoreUsage& fragmentUsage() const { return fragmentUsage_; }
    [[nodiscard]] const VoreUsage& vertexUsage() const { return vertexUsage_; }
    // Changes whenever the usage is collected again, so a remembered validation can tell.
    [[nodiscard]] uint32_t usageVersion() const { return usageVersion_; }

private:
    VoreUsage fragmentUsage_;
    VoreUsage vertexUsage_;
    uint32_t usageVersion_ = 0;
    bool booked_ = true;
};

// Uploads a program pair for the script natives: failures are recorded, then raised through the
// toplevel; success tells the owner, which re-binds the program when it is the bound one.
[[nodiscard]] bool uploadProgram(ProgramResource& program, const uint8_t* vertexBytes, std::size_t vertexLength,
                                 const uint8_t* fragmentBytes, std::size_t fragmentLength, Stage3DErrorTarget* toplevel);

}  // namespace lumio
