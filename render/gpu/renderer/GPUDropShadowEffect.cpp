/*
 * Draws shadows, glows and bevels by blurring a mask made from the object's alpha and combining it
 * with the object. passCount must run first: it measures the blur, the offset and the output
 * margins, and stores the total that the other methods use to recognise the last three passes. The
 * order is object copy, mask, halvings, horizontal blur, vertical blur, composite. The copy's rect
 * is kept for the mask pass and the composite, and the blurred mask's rect for the composite's
 * sampling bounds. Gradient filters colour the result through a ramp texture owned by the effect,
 * the others through constant colours.
 */
#include "render/gpu/renderer/GPUDropShadowEffect.h"

#include "render/filters/NativeGradientFilter.h"

#include "render/gpu/gl/GLShaderProgram.h"
#include "render/gpu/gl/ShaderSource.h"

#include <algorithm>
#include <cmath>

namespace lumio {

namespace {

constexpr int32_t kShadowFS = ShaderSource::kFragmentStage;
// The horizontal pass trims this much of the blurred mask's border on every side.
constexpr float kShadowTrim = 8.0f;
// The composite also samples the object and the mask, so the ramp takes a unit of its own.
constexpr int32_t kRampUnit = 2;

// Amounts are in the rect's own units, and negative ones shrink it. The top amount moves ymin,
// because rows run bottom up.
FilterRectF grown(const FilterRectF& r, float left, float top, float right, float bottom) {
    return {r.xmin - left, r.ymin - top, r.xmax + right, r.ymax + bottom};
}

}  // namespace

// Each flag has its own bit, so no two combinations share a value. A new branch in the composite's
// text needs a bit here too; strength, offset and colours are uniforms and stay out.
uint32_t GPUDropShadowEffect::optionBits() const {
    const ShadowRecord& r = filter_.record();
    // What the composite's text depends on: the kind only through these two.
    return uint32_t{isGradient()} << 16 | uint32_t{coversObject()} << 17 | uint32_t{r.compositeSource} << 24 |
           uint32_t{r.knockout} << 25 | uint32_t{r.inner} << 26 | uint32_t{r.twoSided} << 27 | uint32_t{r.full} << 28;
}

GPUDropShadowEffect::~GPUDropShadowEffect() {
    if (ramp_ != 0) gl().DeleteTextures(1, &ramp_);
}

// Builds the texture on the first call and only binds it afterwards. The cast to the gradient
// filter holds only when isGradient() is true, which setUniforms checks before calling. Unit 0 is
// made active again on leaving.
void GPUDropShadowEffect::bindRamp() {
    GLDispatch& api = gl();
    api.ActiveTexture(GL_TEXTURE0 + kRampUnit);
    if (ramp_ == 0) {
        // The ramp's premultiplied ARGB entries as RGBA bytes.
        const auto& ramp = static_cast<const NativeGradientFilter&>(filter_).ramp();
        std::array<uint8_t, 256 * 4> bytes{};
        for (size_t i = 0; i < 256; ++i) {
            const uint32_t c = ramp[i];
            // An entry of 0x80402010 is stored as the bytes 40, 20, 10, 80, in hexadecimal.
            bytes[i * 4] = static_cast<uint8_t>(c >> 16);
            bytes[i * 4 + 1] = static_cast<uint8_t>(c >> 8);
            bytes[i * 4 + 2] = static_cast<uint8_t>(c);
            bytes[i * 4 + 3] = static_cast<uint8_t>(c >> 24);
        }
        api.GenTextures(1, &ramp_);
        api.BindTexture(GL_TEXTURE_2D, ramp_);
        // Linear reads blend neighbouring entries for mask values that fall between two of the
        // 256, and clamping stops the two ends of the ramp from mixing.
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        api.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    } else {
        api.BindTexture(GL_TEXTURE_2D, ramp_);
    }
    api.ActiveTexture(GL_TEXTURE0);
}

void GPUDropShadowEffect::endPass(int32_t index) {
    if (index != passTotal_ - 1 || !isGradient()) return;
    gl().ActiveTexture(GL_TEXTURE0 + kRampUnit);
    gl().BindTexture(GL_TEXTURE_2D, 0);
    gl().ActiveTexture(GL_TEXTURE0);
}

// The border has to look like empty space in the mask. An inverted mask holds 1 minus alpha, so
// empty space is 1 there; clearing to 0 would blur a false object edge inwards.
std::array<float, 4> GPUDropShadowEffect::maskClearColour() const {
    if (invertsMask()) return {1.0f, 1.0f, 1.0f, 1.0f};
    return {0.0f, 0.0f, 0.0f, 0.0f};
}

int32_t GPUDropShadowEffect::passCount(const SRECT& sourceRect) {
    const int32_t w = sourceRect.xmax - sourceRect.xmin;
    const int32_t h = sourceRect.ymax - sourceRect.ymin;
    if (w <= 0 || h <= 0) return passTotal_ = 0;
    const ShadowRecord& r = filter_.record();
    // The CPU filter moves the mask by its offset in 256ths of a pixel, sampled between pixels: so
    // does the composite.
    const ShadowOffset exact = filter_.offset(FilterScale{scaleX(), scaleY()});
    // A whole part of 3 with a fraction of 128 gives 3.5. The vertical offset changes sign because
    // rows run bottom up here.
    offsetX_ = static_cast<float>(exact.x) + static_cast<float>(exact.fractionX) / 256.0f;
    offsetY_ = -(static_cast<float>(exact.y) + static_cast<float>(exact.fractionY) / 256.0f);
    axes_.measure(r.blurX, r.blurY, scaleX(), scaleY(), r.quality, w, h);
    // The output covers the CPU filter's output rectangle, no more: the blurred mask's faint edge
    // that a fractional offset or a blur's rounded reach moves past it is cut there, as the CPU
    // filter cuts it. Its top (rows run bottom up here) is the CPU's growth downwards.
    const SRECT whole{0, w, 0, h};
    SRECT reach{};
    if (!filter_.computeBounds(whole, whole, reach, 1, FilterScale{scaleX(), scaleY()})) return passTotal_ = 0;
    // For a width of 100, a reach from -6 to 110 gives a left margin of 6 and a right one of 10. A
    // reach that stays inside the image gives 0, never a negative margin.
    left_ = static_cast<float>(std::max(-reach.xmin, 0));
    right_ = static_cast<float>(std::max(reach.xmax - w, 0));
    top_ = static_cast<float>(std::max(reach.ymax - h, 0));
    bottom_ = static_cast<float>(std::max(-reach.ymin, 0));
    // The five fixed passes are the copy, the mask, the two blurs and the composite. With two
    // halvings the total is 7: halvings at 2 and 3, blurs at 4 and 5, composite at 6.
    return passTotal_ = halvings() + 5;
}

// Pass 0 has to be set up before pass 1 and the composite, which both read the copyRect_ it
// stores.
void GPUDropShadowEffect::setupPass(int32_t index, const FilterRectF& rect, FilterPass& pass) {
    const float w = rect.width();
    const float h = rect.height();
    if (index == 0) {
        // The object with a one-texel clear frame, kept in the third target for the composite.
        pass.key = FilterPass::kPlainKey;
        pass.flags |= FilterPass::kThirdTarget | FilterPass::kClear | FilterPass::kClearBorder;
        pass.destRect = {1.0f, 1.0f, w + 1.0f, h + 1.0f};
        pass.roundDest();
        pass.inner = pass.destPixels;
        pass.destPixels = {0, pass.destPixels.xmax + 1, 0, pass.destPixels.ymax + 1};
        pass.outer = pass.destPixels;
        copyRect_ = pass.destRect;
        return;
    }
    if (index == 1) {
        pass.key = kMaskKey + uint32_t{invertsMask()};
        pass.sourceRect = copyRect_;
        pass.destRect = {0.0f, 0.0f, copyRect_.width(), copyRect_.height()};
        pass.roundDest();
        pass.clearColour = maskClearColour();
        // The border goes on once, just before the blur: here when nothing is halved, otherwise in
        // the last halving.
        if (halvings() == 0) addFilterBorder(pass, GPUBlurEffect::kBorder);
        return;
    }
    pass.filtered = true;
    if (index <= halvings() + 1) {
        pass.key = FilterPass::kPlainKey;
        pass.clearColour = maskClearColour();
        halvingPass(axes_, rect, index == halvings() + 1, pass);
        return;
    }
    if (index == passTotal_ - 3) {
        // Horizontal: trimmed by 8 texels, with a clear band of 8 around the quad.
        pass.filtered = axes_.x.readsPairs();
        pass.key = GPUBlurEffect::blurKey(axes_.x.taps);
        // Source and destination share coordinates, so nothing shifts. This trim of 8 and the
        // composite's further 8 together remove the 16 of GPUBlurEffect::kBorder.
        pass.sourceRect = grown(rect, -kShadowTrim, -kShadowTrim, -kShadowTrim, -kShadowTrim);
        pass.destRect = pass.sourceRect;
        pass.roundDest();
        pass.inner = pass.destPixels;
        const auto trim = static_cast<int32_t>(kShadowTrim);
        pass.outer = {pass.inner.xmin - trim, pass.inner.xmax + trim, pass.inner.ymin - trim, pass.inner.ymax + trim};
        pass.flags |= FilterPass::kClear | FilterPass::kClearBorder;
        return;
    }
    if (index == passTotal_ - 2) {
        pass.filtered = axes_.y.readsPairs();
        pass.key = GPUBlurEffect::blurKey(axes_.y.taps);
        pass.destRect = rect;
        pass.roundDest();
        pass.inner = pass.outer = pass.destPixels;
        pass.flags |= FilterPass::kClear | FilterPass::kClearBorder;
        return;
    }
    // The composite: the object (texture 0, texel for texel) and the blurred mask sampled at the
    // offset, scaled back up when it was halved (else at whole texels, or between them for a
    // fractional offset).
    pass.filtered = halvings() > 0 || offsetX_ != std::floor(offsetX_) || offsetY_ != std::floor(offsetY_);
    pass.key = kCompositeKey + optionBits();
    pass.flags |= FilterPass::kTwoTextures;
    maskBounds_ = rect;
    pass.destRect = {0.0f, 0.0f, left_ + right_ + copyRect_.width(), top_ + bottom_ + copyRect_.height()};
    // The margins are in output pixels, which the object's rect uses directly. The mask may be
    // reduced, so its margins are divided by the factor: 12 pixels at a factor of 4 are 3 mask
    // texels.
    pass.rect0 = grown(copyRect_, left_, top_, right_, bottom_);
    pass.sourceRect = grown(grown(rect, -kShadowTrim, -kShadowTrim, -kShadowTrim, -kShadowTrim),
                            left_ / axes_.x.factor, top_ / axes_.y.factor, right_ / axes_.x.factor, bottom_ / axes_.y.factor);
    pass.roundDest();
    pass.offsetX = -left_;
    pass.offsetY = -top_;
}

void GPUDropShadowEffect::emitShader(int32_t index, const FilterPass&, ShaderSource& s) {
    const ShadowRecord& r = filter_.record();
    if (index == 1) {
        // The mask value fills all four channels, and the composite reads just the red one. An
        // alpha of 0.25 gives 0.25, or 0.75 when inverted.
        s.addBody(kShadowFS, invertsMask() ? "cur_color.rgba = vec4(1.0-cur_color.a);\n" : "cur_color = vec4(cur_color.a);\n");
        return;
    }
    if (index == passTotal_ - 3) return emitBlurShader(axes_.x.taps, s);
    if (index == passTotal_ - 2) return emitBlurShader(axes_.y.taps, s);
    if (index != passTotal_ - 1) return;
    s.addDeclarations(kShadowFS,
                      "uniform float strength;\nuniform vec2 dropShadowOffset;\nuniform vec2 minDropShadowBounds;\n"
                      "uniform vec2 maxDropShadowBounds;\n");
    s.addBody(kShadowFS,
              "vec2 clampedPos =  v_texCoord1+dropShadowOffset;\n"
              "clampedPos = clamp(clampedPos,minDropShadowBounds,maxDropShadowBounds);\n");
    // Two-sided effects subtract the masks sampled on opposite sides of the pixel. Where both are
    // equal the result is 0; 1 against 0.25 gives 0.75 before strength, and the sign tells which
    // side is lit.
    if (r.twoSided) {
        s.addBody(kShadowFS,
                  "vec4 dropShadow = texture2D(u_texture1, clampedPos );\nclampedPos =  v_texCoord1-dropShadowOffset;\n"
                  "clampedPos = clamp(clampedPos,minDropShadowBounds,maxDropShadowBounds);\n"
                  "dropShadow -= texture2D(u_texture1, clampedPos );\ndropShadow *= vec4(strength);\n");
        if (isGradient()) {
            s.addDeclarations(kShadowFS, "uniform sampler2D u_ramp;\n");
            s.addSampler(kRampUnit, "u_ramp", 0);
            // The signed difference maps to the ramp with 0 at its middle, 0.5. A difference of
            // 0.5 reads at 0.75 for an inner effect and at 0.25 for the others.
            s.addBody(kShadowFS, r.inner ? "vec2 UV = vec2(( dropShadow.x)*0.5 + 0.5,0.5);\n"
                                         : "vec2 UV = vec2((-dropShadow.x)*0.5 + 0.5,0.5);\n");
            s.addBody(kShadowFS, "UV.x = clamp(UV.x,0.0,1.0);\ndropShadow = texture2D(u_ramp,UV);\n");
        } else {
            if (!r.inner) s.addBody(kShadowFS, "dropShadow = -dropShadow;\n");
            s.addDeclarations(kShadowFS, "uniform vec4 constColor0;\nuniform vec4 constColor1;\n");
            s.addBody(kShadowFS,
                      "if( dropShadow.r > 0.0 )\n\tdropShadow = constColor0*min(1.0,dropShadow.r);\nelse\n"
                      "\tdropShadow = constColor1*min(1.0,-dropShadow.r);\n");
        }
    } else {
        s.addBody(kShadowFS, "vec4 dropShadow = vec4(min(1.0,texture2D(u_texture1, clampedPos ).r * strength));\n");
        if (isGradient()) {
            s.addDeclarations(kShadowFS, "uniform sampler2D u_ramp;\n");
            s.addSampler(kRampUnit, "u_ramp", 0);
            s.addBody(kShadowFS, "dropShadow = texture2D(u_ramp,vec2(dropShadow.x,0.5));\n");
        } else {
            s.addDeclarations(kShadowFS, "uniform vec4 constColor0;\n");
            s.addBody(kShadowFS, "dropShadow *= constColor0;\n");
        }
    }
    // How the effect meets the object.
    const bool bevel = coversObject();
    // Every path below sets a text, so addBody never receives null.
    const char* combine = nullptr;
    if (r.knockout && !r.inner) {
        combine = bevel && r.full ? "cur_color = dropShadow;\n" : "cur_color = dropShadow * vec4(1.0-cur_color.a);\n";
    } else if (!r.inner) {
        if (bevel) {
            // A full effect is laid over the object; otherwise it shows only through the object's
            // transparent part, by 1 minus its alpha.
            combine = r.full ? "cur_color = cur_color*vec4(1.0-dropShadow.a) + dropShadow;\n"
                             : "cur_color = cur_color + dropShadow*vec4(1.0-cur_color.a);\n";
        } else {
            combine = r.compositeSource ? "cur_color = cur_color +dropShadow*vec4(1.0-cur_color.a);\n"
                                        : "cur_color = dropShadow;\n";
        }
    } else if (r.compositeSource && !r.knockout) {
        // Blending happens in straight colour and is multiplied by the object's alpha again, so
        // the effect stays inside the object and its alpha is unchanged.
        combine = "cur_color.rgb = cur_color.rgb * vec3(1.0/cur_color.a);\nif( cur_color.a == 0.0 ) cur_color.rgb = vec3(0.0);\n"
                  "cur_color.rgb = cur_color.rgb*vec3(1.0-dropShadow.a) + dropShadow.rgb;\ncur_color.rgb *= vec3(cur_color.a);\n";
    } else {
        combine = "cur_color = dropShadow * vec4(cur_color.a);\n";
    }
    s.addBody(kShadowFS, combine);
}

void GPUDropShadowEffect::setUniforms(int32_t index, const FilterPass&, GLShaderProgram& program, float texelX,
                                      float texelY) {
    const ShadowRecord& r = filter_.record();
    if (index == passTotal_ - 3 || index == passTotal_ - 2) {
        const bool horizontal = index == passTotal_ - 3;
        return setBlurAxisUniforms(horizontal ? axes_.x : axes_.y, horizontal, r.quality == 1, texelX, texelY, program);
    }
    if (index != passTotal_ - 1) return;
    // The sampling point moves against the shadow: a shift of 6 pixels right at a factor of 2
    // reads 3 mask texels to the left.
    program.setUniform2f("dropShadowOffset", texelX * -offsetX_ / axes_.x.factor, texelY * -offsetY_ / axes_.y.factor);
    program.setUniform2f("minDropShadowBounds", maskBounds_.xmin * texelX, maskBounds_.ymin * texelY);
    program.setUniform2f("maxDropShadowBounds", maskBounds_.xmax * texelX, maskBounds_.ymax * texelY);
    program.setUniform1f("strength", static_cast<float>(r.strength) / 256.0f);
    // The gradient's shader declares no constant colours, so nothing further is set for it.
    if (isGradient()) return bindRamp();
    const auto colour0 = premultipliedColour(r.color);
    program.setUniform4fv("constColor0", colour0.data(), 1);
    if (r.twoSided) {
        const auto colour1 = premultipliedColour(r.color2);
        program.setUniform4fv("constColor1", colour1.data(), 1);
    }
}

}  // namespace lumio
