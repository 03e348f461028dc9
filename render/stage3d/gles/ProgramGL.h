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
#include <vector>

namespace lumio {

class GLShaderProgram;
struct Context3DGLShadow;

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
    [[nodiscard]] bool isValid() const override { return variants_[0].program != nullptr; }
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

    // The selected GL program: the one uploaded, or the variant that reads split textures apart.
    [[nodiscard]] GLShaderProgram* glProgram() const { return selected().program.get(); }
    // Names the selected GL program in the context's shadow; a new one with every upload and variant.
    [[nodiscard]] int64_t identity() const { return selected().identity; }
    [[nodiscard]] SentConstants& sentConstants() { return selected().sent; }
    // The fragment sampler operands the selected program was translated with (its units follow them).
    [[nodiscard]] const std::array<uint64_t, 16>& fragmentSamplerWords() const { return selected().fragmentSamplers; }

    // A texture whose alpha is a second texture, bound to a sampler the program reads as plain rgba,
    // would show only its colour texture (opaque). A draw binding such textures selects a variant of
    // the program that reads those samplers' alpha from the alpha texture, one bit per fragment
    // sampler; 0 selects the program as uploaded. Variants are made once, on first use; one the device
    // cannot run (too few texture units) leaves the uploaded program selected.
    void selectSplitReads(uint32_t samplers);

private:
    // A linked GL program with what the draws keep for it.
    struct Linked {
        uint32_t splitReads = 0;  // the fragment samplers read apart beyond those the program declares
        std::unique_ptr<GLShaderProgram> program;
        int64_t identity = -1;
        SentConstants sent;
        std::array<uint64_t, 16> fragmentSamplers{};
    };

    // Drops the GL program inside a guard of the owner (without one, as the caller's context).
    void orphanGLProgram();
    // The shadow no longer takes any of the program's GL programs for current.
    void forgetInShadow(Context3DGLShadow& shadow) const;
    // Checks, translates and links a pair: null when it fails (with the error raised as upload says).
    [[nodiscard]] static std::unique_ptr<GLShaderProgram> linkPair(const uint8_t* vertexBytes, std::size_t vertexLength,
                                                                   const VoreUsage& vertexUsage,
                                                                   const uint8_t* fragmentBytes,
                                                                   std::size_t fragmentLength,
                                                                   const VoreUsage& fragmentUsage, const Target& target,
                                                                   Stage3DErrorTarget* toplevel, VoreErrorSink& sink);
    [[nodiscard]] const Linked& selected() const { return variants_[selected_]; }
    [[nodiscard]] Linked& selected() { return variants_[selected_]; }

    // [0] is the program as uploaded; the others read split textures apart.
    std::vector<Linked> variants_ = std::vector<Linked>(1);
    std::size_t selected_ = 0;
    // The pair as uploaded, kept to translate variants from.
    std::vector<uint8_t> vertexBytes_;
    std::vector<uint8_t> fragmentBytes_;
    VoreUsage vertexUsage_;
    VoreUsage fragmentUsage_;
    Target target_;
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
