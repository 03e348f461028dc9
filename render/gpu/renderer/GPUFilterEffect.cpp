/*
 * Runs a bitmap filter as a chain of GL passes, each drawing one textured quad from the previous
 * output into an intermediate target with a generated program. For each pass, apply has the effect
 * fill a FilterPass, gets the program from the shared GPUFilterPasses, sizes the target and calls
 * drawPass. Ordinary passes draw into ping-pong member 1, which is then swapped to member 0;
 * flagged passes draw into the third target, where the result waits for a two-texture pass.
 * Effects sharing one GPUFilterPasses share these targets, so a returned result lasts only until
 * later passes draw over it.
 */
#include "render/gpu/renderer/GPUFilterEffect.h"

#include "render/gpu/gl/GLShaderProgram.h"
#include "render/gpu/gl/OpenGLDisplayContext.h"
#include "render/gpu/gl/ShaderSource.h"
#include "render/gpu/renderer/GLRenderInterface.h"
#include "render/gpu/renderer/GLRenderTargets.h"

#include <cmath>

namespace lumio {

namespace {

constexpr int32_t kFilterVS = ShaderSource::kVertexStage;
constexpr int32_t kFilterFS = ShaderSource::kFragmentStage;

// A 4 x 4 matrix as GLSL reads it (columns): scale on the diagonal, translation in the last column.
std::array<float, 16> scaleTranslate(float sx, float sy, float tx, float ty) {
    // Applied to the unit quad, this puts corner (0,0) at (tx, ty) and corner (1,1) at (tx + sx,
    // ty + sy), so a rectangle is passed as its size and its minimum corner.
    return {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, tx, ty, 0, 1};
}

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int32_t nearestPixel(float v) { return static_cast<int32_t>(std::lround(v)); }

}  // namespace

std::array<float, 4> straightColour(uint32_t argb) {
    return {static_cast<float>(argb >> 16 & 0xff) / 255.0f, static_cast<float>(argb >> 8 & 0xff) / 255.0f,
            static_cast<float>(argb & 0xff) / 255.0f, static_cast<float>(argb >> 24) / 255.0f};
}

std::array<float, 4> premultipliedColour(uint32_t argb) {
    std::array<float, 4> c = straightColour(argb);
    // Alpha is the factor and stays as it is: 0x80FF0000 gives about {0.502, 0, 0, 0.502}.
    for (size_t i = 0; i < 3; ++i) c[i] *= c[3];
    return c;
}

void FilterPass::roundDest() {
    // SRECT takes both x values before both y values, while FilterRectF goes corner by corner, so
    // the two cannot share an initializer order.
    destPixels = {nearestPixel(destRect.xmin), nearestPixel(destRect.xmax), nearestPixel(destRect.ymin),
                  nearestPixel(destRect.ymax)};
}

GPUFilterPasses::GPUFilterPasses(GLRenderInterface& renderer) : renderer_(renderer) {}

GPUFilterPasses::~GPUFilterPasses() = default;

GLTextureTarget& GPUFilterPasses::pingPong(size_t member) {
    std::unique_ptr<GLTextureTarget>& t = pingPong_[member];
    // The 1 x 1 size is a placeholder that apply replaces before drawing. The first swap leaves
    // member 1 empty, so the second target is made only when another ordinary pass runs.
    if (!t) t = std::make_unique<GLTextureTarget>(renderer_.device(), 1, 1);
    return *t;
}

GLTextureTarget& GPUFilterPasses::third() {
    if (!third_) third_ = std::make_unique<GLTextureTarget>(renderer_.device(), 1, 1);
    return *third_;
}

void GPUFilterPasses::releaseAll(bool mayIssueGLCalls) {
    if (!mayIssueGLCalls) {
        for (const auto& [key, program] : programs_) program->forgetNames();
        for (GLTextureTarget* target : {pingPong_[0].get(), pingPong_[1].get(), third_.get()}) {
            if (target != nullptr) target->forgetGL();
        }
    }
    programs_.clear();
    pingPong_[0].reset();
    pingPong_[1].reset();
    third_.reset();
}

// Builds the text around emitShader: the input colour is already in cur_color when the effect's
// code runs, and cur_color is written out after it, so an effect delivers its result by changing
// that variable.
void GPUFilterEffect::assemble(int32_t index, const FilterPass& pass, ShaderSource& s) {
    s.clear();
    s.addDeclarations(kFilterVS,
                      "precision mediump float;\nattribute vec2 a_position;\nuniform vec4 u_viewTransform;\n"
                      "uniform mat4 u_modelMatrix;\n");
    // drawPass feeds the quad's corners to attribute 0, so this location has to match.
    s.bindAttribute(0, "a_position");
    const char* place =
        "vec4 world_pos = u_modelMatrix * object_pos;\n"
        "gl_Position = vec4(vec3(u_viewTransform.xy * world_pos.xy + u_viewTransform.zw,world_pos.z),1.0);\n";
    s.addDeclarations(kFilterFS, "precision mediump float;\n");
    if ((pass.flags & FilterPass::kTwoTextures) != 0) {
        s.addDeclarations(kFilterVS,
                          "varying vec2 v_texCoord0;\nvarying vec2 v_texCoord1;\nuniform mat4 u_textureMatrix0;\n"
                          "uniform mat4 u_textureMatrix1;\n");
        s.addBody(kFilterVS,
                  "vec4 object_pos = vec4(a_position,0.0,1.0);\n"
                  "v_texCoord0 = (u_textureMatrix0 * vec4(a_position,0.0,1.0) ).xy;\n"
                  "v_texCoord1 = (u_textureMatrix1 * vec4(a_position,0.0,1.0) ).xy;\n");
        s.addBody(kFilterVS, place);
        s.addDeclarations(kFilterFS,
                          "varying vec2 v_texCoord0;\nvarying vec2 v_texCoord1;\nuniform sampler2D u_texture0;\n"
                          "uniform sampler2D u_texture1;\n");
        // The units follow drawPass's bindings: the third target on 0, the pass's source on 1.
        // Only the third target is sampled into cur_color here; the effect's own code has to
        // sample u_texture1.
        s.addSampler(0, "u_texture0", 0);
        s.addSampler(1, "u_texture1", 0);
        s.addBody(kFilterFS, "vec4 cur_color = texture2D(u_texture0, v_texCoord0 );\n");
    } else {
        // The source's matrix is called u_textureMatrix1 in both layouts, which lets drawPass set
        // it without a branch.
        s.addDeclarations(kFilterVS, "varying vec2 v_texCoord;\nuniform mat4 u_textureMatrix1;\n");
        s.addBody(kFilterVS,
                  "vec4 object_pos = vec4(a_position,0.0,1.0);\n"
                  "v_texCoord = (u_textureMatrix1 * vec4(a_position,0.0,1.0) ).xy;\n");
        s.addBody(kFilterVS, place);
        s.addDeclarations(kFilterFS, "varying vec2 v_texCoord;\nuniform sampler2D u_texture;\n");
        s.addSampler(0, "u_texture", 0);
        s.addBody(kFilterFS, "vec4 cur_color = texture2D(u_texture, v_texCoord );\n");
    }
    emitShader(index, pass, s);
    s.addBody(kFilterFS, "gl_FragColor = cur_color;\n");
}

std::array<std::string, 2> GPUFilterEffect::programText(int32_t index, const FilterPass& pass) {
    ShaderSource s;
    assemble(index, pass, s);
    return {s.stageText(kFilterVS), s.stageText(kFilterFS)};
}

GLTextureTarget* GPUFilterEffect::apply(GPUTextureSource& source, const SRECT& sourceRect, float scaleX,
                                        float scaleY, std::array<float, 2>& outputPos, SRECT& output) {
    // Stored before passCount and setupPass, because an effect may read the scales in either.
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    const int32_t count = passCount(sourceRect);
    if (count <= 0) return nullptr;
    GPUTextureSource* current = &source;
    GLTextureTarget* drawn = nullptr;
    FilterRectF rect{static_cast<float>(sourceRect.xmin), static_cast<float>(sourceRect.ymin),
                     static_cast<float>(sourceRect.xmax), static_cast<float>(sourceRect.ymax)};
    FilterPass pass;
    for (int32_t i = 0; i < count; ++i) {
        // A fresh record keeps flags, offsets and clear areas of one pass from leaking into the
        // next.
        pass = FilterPass{};
        pass.sourceRect = rect;
        setupPass(i, rect, pass);
        const bool toThird = (pass.flags & FilterPass::kThirdTarget) != 0;
        GLTextureTarget& target = toThird ? passes_.third() : passes_.pingPong(1);
        // Of the flags only the second texture changes the program's text.
        const uint64_t key = uint64_t{pass.key} | static_cast<uint64_t>(pass.flags & FilterPass::kTwoTextures) << 32;
        // The flag sits above the 32-bit key: key 271 with two textures is looked up as 271 +
        // 2^35. The builder runs only for a key not yet in the map.
        GLShaderProgram* program = passes_.program(key, [&] {
            ShaderSource s;
            assemble(i, pass, s);
            return s.link();
        });
        // The size comes from the maximum corner, not the width, so a quad at x 10 to 110 gets a
        // target 110 wide with a margin of 10. The lower limit of 1 covers empty results.
        target.resize(std::max(pass.destPixels.xmax, 1), std::max(pass.destPixels.ymax, 1));
        if (program != nullptr && program->programName() != 0 && target.begin(false)) {
            drawPass(i, pass, *program, *current, target);
            target.end();
        }
        // The output becomes member 0 and the old member 0 is free to be drawn into next. Swapping
        // moves only the owning pointers, so the target reference stays valid.
        if (!toThird) passes_.swapPingPong();
        current = drawn = &target;
        // The next pass reads the rounded rectangle, so its source region starts and ends on whole
        // texels even if destRect was fractional.
        rect = {static_cast<float>(pass.destPixels.xmin), static_cast<float>(pass.destPixels.ymin),
                static_cast<float>(pass.destPixels.xmax), static_cast<float>(pass.destPixels.ymax)};
    }
    // The record now holds the last pass, so its offset is the one that moves the position.
    outputPos[0] += pass.offsetX;
    outputPos[1] += pass.offsetY;
    output = pass.destPixels;
    // The passes drew outside the renderer's state tracking.
    passes_.renderer().resetState();
    return drawn;
}

void GPUFilterEffect::drawPass(int32_t index, const FilterPass& pass, GLShaderProgram& program,
                               GPUTextureSource& source, GLTextureTarget& target) {
    GLRenderInterface& renderer = passes_.renderer();
    OpenGLDisplayContext& device = renderer.device();
    GLDispatch& api = gl();
    const auto tw = static_cast<float>(target.width());
    const auto th = static_cast<float>(target.height());
    device.setViewport(SRECT{0, target.width(), 0, target.height()}, 1.0f);
    (void)program.use();
    const FilterRectF& d = pass.destRect;
    const auto model = scaleTranslate(d.width(), d.height(), d.xmin, d.ymin);
    program.setUniformMatrix4fv("u_modelMatrix", model.data(), 1);
    // Maps target pixels to clip space without flipping y: in a target 200 wide, x = 50 lands at
    // 100/200 - 1 = -0.5, and row 0 is at the bottom.
    const std::array<float, 4> view{2.0f / tw, 2.0f / th, -1.0f, -1.0f};
    program.setUniform4fv("u_viewTransform", view.data(), 1);
    const auto sw = static_cast<float>(source.width());
    const auto sh = static_cast<float>(source.height());
    const FilterRectF& r = pass.sourceRect;
    // Turns the texel region into texture coordinates: x 20 to 120 of a source 200 wide gives
    // scale 0.5 and offset 0.1, so the quad spans 0.1 to 0.6.
    const auto texture1 = scaleTranslate(r.width() / sw, r.height() / sh, r.xmin / sw, r.ymin / sh);
    program.setUniformMatrix4fv("u_textureMatrix1", texture1.data(), 1);
    const bool two = (pass.flags & FilterPass::kTwoTextures) != 0;
    GLTextureTarget& third = passes_.third();
    if (two) {
        const auto w0 = static_cast<float>(third.width());
        const auto h0 = static_cast<float>(third.height());
        const FilterRectF& r0 = pass.rect0;
        const auto texture0 = scaleTranslate(r0.width() / w0, r0.height() / h0, r0.xmin / w0, r0.ymin / h0);
        program.setUniformMatrix4fv("u_textureMatrix0", texture0.data(), 1);
    }
    // The program must already be in use for uniforms to reach it. The inputs are bound later, so
    // a texture an effect binds to unit 0 here would be replaced.
    setUniforms(index, pass, program, 1.0f / sw, 1.0f / sh);
    // Every texel of the quad is written as the program computes it, whatever mask, layer or
    // scissor state the renderer left behind: a pass run while a frame is drawn would otherwise be
    // cut to the frame's clip.
    device.setScissor(nullptr);
    api.Disable(GL_BLEND);
    api.Disable(GL_DEPTH_TEST);
    api.Disable(GL_STENCIL_TEST);
    // Clearing obeys the colour mask and scissor just as drawing does, so both are reset before
    // the clears below.
    api.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Clears: the whole target, or only the band between the quad and the cleared area, in strips.
    if ((pass.flags & FilterPass::kClear) != 0) {
        api.ClearColor(pass.clearColour[0], pass.clearColour[1], pass.clearColour[2], pass.clearColour[3]);
        if ((pass.flags & FilterPass::kClearBorder) != 0) {
            const SRECT& in = pass.inner;
            const SRECT& out = pass.outer;
            // The side strips take the full height and the other two only the inner width, so none
            // overlap. With outer 0 to 100 by 0 to 80 and inner 10 to 90 by 10 to 70, the third
            // strip is x 10 to 90, y 0 to 10.
            const SRECT strips[4] = {{out.xmin, in.xmin, out.ymin, out.ymax},
                                     {in.xmax, out.xmax, out.ymin, out.ymax},
                                     {in.xmin, in.xmax, out.ymin, in.ymin},
                                     {in.xmin, in.xmax, in.ymax, out.ymax}};
            for (const SRECT& strip : strips) {
                if (strip.xmax <= strip.xmin || strip.ymax <= strip.ymin) continue;
                device.setScissor(&strip);
                api.Clear(GL_COLOR_BUFFER_BIT);
            }
            // Without this the quad would be cut to the last strip.
            device.setScissor(nullptr);
        } else {
            api.Clear(GL_COLOR_BUFFER_BIT);
        }
    }
    // Inputs, clamped at their edges. The third target is read texel for texel.
    const int32_t filter = pass.filtered ? 2 : 1;
    const int32_t sourceUnit = two ? 1 : 0;
    if (two) (void)third.bind(renderer, 0, 0, 1);
    (void)source.bind(renderer, sourceUnit, 0, filter);
    // Wrap modes belong to the bound texture, so they are set after binding; samples past an edge
    // then repeat the border texel.
    for (int32_t unit = 0; unit <= sourceUnit; ++unit) {
        api.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // The unit quad.
    static constexpr std::array<float, 8> kUnitQuad{0, 0, 1, 0, 0, 1, 1, 1};
    // With a buffer bound, GL would read the pointer below as an offset into that buffer.
    api.BindBuffer(GL_ARRAY_BUFFER, 0);
    api.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kUnitQuad.data());
    api.EnableVertexAttribArray(0);
    api.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // After the swap this source can be the next pass's target, so it is not left bound as an
    // input.
    source.unbind(renderer, sourceUnit);
    if (two) third.unbind(renderer, 0);
    api.ActiveTexture(GL_TEXTURE0);
    endPass(index);
}

}  // namespace lumio
