#pragma once

#include "base/geom/SRECT.h"
#include "render/filters/NativeBitmapFilter.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>

namespace lumio {

class GLRenderInterface;
class GLShaderProgram;
class GLTextureTarget;
class GPUTextureSource;
class ShaderSource;

// A rectangle of float texel or pixel coordinates: its two corners.
struct FilterRectF {
    float xmin = 0.0f, ymin = 0.0f, xmax = 0.0f, ymax = 0.0f;
    [[nodiscard]] float width() const { return xmax - xmin; }
    [[nodiscard]] float height() const { return ymax - ymin; }
};

// An ARGB colour as the RGBA floats of a uniform or clear colour: as it is, or premultiplied.
[[nodiscard]] std::array<float, 4> straightColour(uint32_t argb);
[[nodiscard]] std::array<float, 4> premultipliedColour(uint32_t argb);

// One full-target pass of a filter effect: a textured quad drawn from the current source (and,
// for two-texture passes, the fixed third target) into an intermediate target with its own program.
struct FilterPass {
    static constexpr uint8_t kClear = 0x01;         // clear the target with clearColour
    static constexpr uint8_t kClearBorder = 0x02;   // only the band between inner and outer
    static constexpr uint8_t kTwoTextures = 0x08;   // the third target is texture 0
    static constexpr uint8_t kThirdTarget = 0x40;   // draw into the fixed third target
    // The key of every pass whose program only samples its input and writes it.
    static constexpr uint32_t kPlainKey = 256;

    uint8_t flags = 0;
    bool filtered = false;  // linear sampling of the source (the third target is read nearest)
    uint32_t key = 0;       // the program key: pass kind and every option that changes the text
    FilterRectF rect0;      // region of texture 0 in texels
    FilterRectF sourceRect; // region of the source in texels
    FilterRectF destRect;   // the quad in target pixels
    SRECT destPixels;       // destRect to the nearest pixels; xmax and ymax size the target
    SRECT inner;            // whole pixels covered by the quad
    SRECT outer;            // the area to clear
    float offsetX = 0.0f, offsetY = 0.0f;  // added to the output position after the pass
    std::array<float, 4> clearColour{};

    // destPixels from destRect.
    void roundDest();
};

// The programs and intermediate targets the filter effects of one render interface share: a
// ping-pong pair and a fixed third target, resized per pass, and one program per distinct key.
class GPUFilterPasses {
public:
    explicit GPUFilterPasses(GLRenderInterface& renderer);
    ~GPUFilterPasses();
    GPUFilterPasses(const GPUFilterPasses&) = delete;
    GPUFilterPasses& operator=(const GPUFilterPasses&) = delete;

    [[nodiscard]] GLRenderInterface& renderer() const { return renderer_; }
    GLTextureTarget& pingPong(size_t member);
    GLTextureTarget& third();
    void swapPingPong() { std::swap(pingPong_[0], pingPong_[1]); }
    // The program of a key, assembled by build on first use; null when it does not link.
    template <typename Build>
    GLShaderProgram* program(uint64_t key, Build&& build) {
        auto found = programs_.find(key);
        if (found == programs_.end()) found = programs_.emplace(key, build()).first;
        return found->second.get();
    }
    [[nodiscard]] size_t programCount() const { return programs_.size(); }
    // Drops every program and target (context loss); they are made again on demand. Without
    // mayIssueGLCalls their names are forgotten, not deleted.
    void releaseAll(bool mayIssueGLCalls);

private:
    GLRenderInterface& renderer_;
    std::array<std::unique_ptr<GLTextureTarget>, 2> pingPong_;
    std::unique_ptr<GLTextureTarget> third_;
    std::map<uint64_t, std::unique_ptr<GLShaderProgram>> programs_;
};

// A bitmap filter on the GPU: a chain of passes, each drawing the previous pass's output through a
// generated program. Subclasses say how many passes there are, fill each pass record, add their
// GLSL and set their uniforms.
class GPUFilterEffect : public FilterGpuImplementation {
public:
    explicit GPUFilterEffect(GPUFilterPasses& passes) : passes_(passes) {}

    // Runs every pass over the sourceRect region of source (in texels, scaled from filter units by
    // scaleX and scaleY). Answers the target holding the result, or null when nothing was drawn;
    // output receives the result's rectangle in the target and outputPos moves by the passes'
    // offsets (the position of the output's top-left corner relative to the source's). Runs
    // between the renderer's targets: it binds its own and leaves none bound.
    GLTextureTarget* apply(GPUTextureSource& source, const SRECT& sourceRect, float scaleX, float scaleY,
                           std::array<float, 2>& outputPos, SRECT& output);

    // The vertex and fragment texts of a pass's program (for validation).
    [[nodiscard]] std::array<std::string, 2> programText(int32_t index, const FilterPass& pass);

    [[nodiscard]] virtual int32_t passCount(const SRECT& sourceRect) = 0;
    virtual void setupPass(int32_t index, const FilterRectF& sourceRect, FilterPass& pass) = 0;

protected:
    virtual void emitShader(int32_t index, const FilterPass& pass, ShaderSource& source) = 0;
    virtual void setUniforms(int32_t index, const FilterPass& pass, GLShaderProgram& program, float texelX,
                             float texelY) = 0;
    virtual void endPass(int32_t /*index*/) {}

    [[nodiscard]] float scaleX() const { return scaleX_; }
    [[nodiscard]] float scaleY() const { return scaleY_; }

private:
    void assemble(int32_t index, const FilterPass& pass, ShaderSource& source);
    void drawPass(int32_t index, const FilterPass& pass, GLShaderProgram& program, GPUTextureSource& source,
                  GLTextureTarget& target);

    GPUFilterPasses& passes_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
};

}  // namespace lumio
