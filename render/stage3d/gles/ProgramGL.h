#pragma once

#include "render/stage3d/Stage3DErrorTarget.h"
#include "render/stage3d/VoreErrorSink.h"
#include "render/stage3d/VoreUsage.h"
#include "render/stage3d/gles/VoreGlslTranslator.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace lumio {

class GLShaderProgram;

// The GL half of a program resource: a validated VORE pair becomes one linked GL program. Under
// the baseline profiles the pair must first fit the native-shader budgets. The context core's
// program resource validates the pair and collects its usage, then calls upload(); its release on
// dispose or context loss calls release().
class ProgramGL {
public:
    // What an upload needs of the context.
    struct Target {
        bool nativeBudget = false;  // baselineConstrained or baseline
        bool constrained = false;   // baselineConstrained
        GlslTarget glsl;            // GPU strings, alpha split and GLSL style (the GL ES major version)
    };

    ProgramGL();
    ~ProgramGL();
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

    [[nodiscard]] bool isValid() const { return glProgram_ != nullptr; }
    [[nodiscard]] GLShaderProgram* glProgram() const { return glProgram_.get(); }

private:
    std::unique_ptr<GLShaderProgram> glProgram_;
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
