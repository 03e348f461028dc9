#pragma once

#include "render/stage3d/ProgramResource.h"
#include "render/stage3d/Stage3DErrorTarget.h"
#include "render/stage3d/VoreErrorSink.h"
#include "render/stage3d/VoreUsage.h"
#include "render/stage3d/gles/VoreGlslTranslator.h"

#include <cstddef>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace lumio {

class GLShaderProgram;

// The GL program resource: a validated VORE pair becomes one linked GL program. Under the baseline
// profiles the pair must first fit the native-shader budgets. A program made by a GL context
// uploads through the core's interface (guard, validation, then the GL upload for that device);
// without an owner it is a bare GL program built from pairs validated elsewhere.
class ProgramGL final : public ProgramResource {
public:
    // What an upload needs of the context.
    struct Target {
        bool nativeBudget = false;  // baselineConstrained or baseline
        bool constrained = false;   // baselineConstrained
        GlslTarget glsl;            // GPU strings, alpha split and GLSL style (the GL ES major version)
        uint32_t textureUnits = 16; // the device's fragment texture units
    };

    // The values a program last sent to its constant registers and to "yflip".
    struct SentConstants {
        static constexpr float kUnknown = std::numeric_limits<float>::quiet_NaN();  // never equal: always sent
        std::array<std::array<float, 4>, context3d::kVertexConstantRegisters> vertex;
        std::array<std::array<float, 4>, context3d::kFragmentConstantRegisters> fragment;
        float yflip = kUnknown;
        void forget();
    };

    explicit ProgramGL(Context3DCore* owner = nullptr);
    ~ProgramGL() override;
    [[nodiscard]] bool isValid() const override { return glProgram_ != nullptr; }
    void orphan() override;
    // The core's upload: in a guard, forgets the shadowed program, validates and links the pair
    // at the owner's profile level, then uploads it for the owner's device.
    [[nodiscard]] bool upload(const uint8_t* vertexBytes, std::size_t vertexLength, const uint8_t* fragmentBytes,
                              std::size_t fragmentLength, Stage3DErrorTarget* toplevel, VoreErrorSink& sink) override;
    ProgramGL(const ProgramGL&) = delete;
    ProgramGL& operator=(const ProgramGL&) = delete;

    // Replaces the GL program by one built from the pair (whose usage records come from the
    // validation). Budget failures raise 3715 to 3721; a failed translation or link raises 3614 with
    // the driver's log (only with a toplevel). The previous program is released first, so a failed
    // upload leaves none.
    [[nodiscard]] bool upload(const uint8_t* vertexBytes, std::size_t vertexLength, const VoreUsage& vertexUsage,
                              const uint8_t* fragmentBytes, std::size_t fragmentLength, const VoreUsage& fragmentUsage,
                              const Target& target, Stage3DErrorTarget* toplevel, VoreErrorSink& sink);
    // Drops the GL program; it is deleted only when GL calls may be issued (the guard succeeded).
    void release(bool mayIssueGLCalls);

    [[nodiscard]] GLShaderProgram* glProgram() const { return glProgram_.get(); }
    // Names the current GL program in the context's shadow; a new one with every upload.
    [[nodiscard]] int64_t identity() const { return identity_; }
    [[nodiscard]] SentConstants& sentConstants() { return sent_; }

private:
    // Drops the GL program inside a guard of the owner (without one, as the caller's context).
    void orphanGLProgram();

    std::unique_ptr<GLShaderProgram> glProgram_;
    int64_t identity_ = -1;
    SentConstants sent_;
};

// The native budget check of a pair: the vertex program, then the fragment program, each encoded,
// counted and checked. False only when a budget is exceeded (the error is in `sink`); a program
// without a native form skips its check.
[[nodiscard]] bool checkNativeProgramPair(const uint8_t* vertexBytes, std::size_t vertexLength, const VoreUsage& vertexUsage,
                                          const uint8_t* fragmentBytes, std::size_t fragmentLength,
                                          const VoreUsage& fragmentUsage, bool constrained, VoreErrorSink& sink);

// Whether a program the builder made has linked (the builder hands back failed programs too).
[[nodiscard]] bool glProgramLinked(const GLShaderProgram& program);

// The compile or link messages of the driver for two stage texts that failed to make a program.
[[nodiscard]] std::string glProgramFailureLog(const std::string& vertexText, const std::string& fragmentText);

}  // namespace lumio
