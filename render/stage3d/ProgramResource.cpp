/*
 * Validates and links a pair of shader programs and reports the outcome of uploading them.
 * uploadProgram drives the virtual upload, which is expected to run validateAndLink before the
 * back end compiles. Success goes to the owning context, while a failure waits in the sink until
 * the upload has returned.
 */
#include "render/stage3d/ProgramResource.h"

#include "render/stage3d/Context3DCore.h"
#include "render/stage3d/VoreValidator.h"

namespace lumio {

bool ProgramResource::validateAndLink(const uint8_t* fragmentBytes, std::size_t fragmentLength,
                                      const uint8_t* vertexBytes, std::size_t vertexLength, uint32_t profileLevel,
                                      Stage3DErrorTarget* toplevel, VoreErrorSink& sink) {
    // The programs are named in messages only when there is a toplevel to raise them through.
    const char* fragmentName = toplevel != nullptr ? "fragment" : "";
    const char* vertexName = toplevel != nullptr ? "vertex" : "";
    if (!validateVoreProgram(fragmentBytes, fragmentLength, false, profileLevel, sink, toplevel, fragmentName)) return false;
    if (!validateVoreProgram(vertexBytes, vertexLength, false, profileLevel, sink, toplevel, vertexName)) return false;
    // Usage is replaced only once both programs pass, so an invalid pair leaves the previous usage
    // and version in place. A pair that fails only the linkage check has already replaced them.
    fragmentUsage_ = VoreUsage{};
    vertexUsage_ = VoreUsage{};
    ++usageVersion_;
    collectVoreUsage(fragmentBytes, fragmentLength, fragmentUsage_);
    collectVoreUsage(vertexBytes, vertexLength, vertexUsage_);
    return checkVoreLinkage(fragmentUsage_, vertexUsage_, sink, toplevel);
}

void ProgramResource::releaseProgramBooking() {
    // The flag drops before the owner is told, so the destructor's call after an explicit release
    // does nothing.
    if (!booked_) return;
    booked_ = false;
    if (owner() != nullptr) owner()->releaseResourceBooking(ResourceKind::Program, 1);
}

bool uploadProgram(ProgramResource& program, const uint8_t* vertexBytes, std::size_t vertexLength,
                   const uint8_t* fragmentBytes, std::size_t fragmentLength, Stage3DErrorTarget* toplevel) {
    // The sink records the failure; it is raised only after the upload has returned.
    VoreErrorSink sink;
    sink.toplevel = toplevel;
    sink.defer = true;
    if (program.upload(vertexBytes, vertexLength, fragmentBytes, fragmentLength, toplevel, sink)) {
        if (Context3DCore* owner = program.owner()) owner->programUploaded(&program);
        return true;
    }
    program.raiseUploadError(sink);
    return false;
}

}  // namespace lumio
