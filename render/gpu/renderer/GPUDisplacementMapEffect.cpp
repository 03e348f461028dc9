#include "render/gpu/renderer/GPUDisplacementMapEffect.h"

#include "base/geom/ColorTransform.h"
#include "render/bitmap/LockedSurfaceWords.h"
#include "render/gpu/BitmapSurface.h"
#include "render/gpu/gl/GLShaderProgram.h"
#include "render/gpu/gl/ShaderSource.h"

#include <cmath>
#include <string>

namespace lumio {

namespace {

constexpr int32_t kDisplacementUnit = 2;

// The texture letter of a channel code (1 red, 2 green, 4 blue, 8 alpha), red and blue traded
// for a map stored blue first; 0 for none.
char channelLetter(uint32_t component, bool swapped) {
    switch (component) {
        case 1: return swapped ? 'b' : 'r';
        case 2: return 'g';
        case 4: return swapped ? 'r' : 'b';
        case 8: return 'a';
        default: return 0;
    }
}

}  // namespace

GPUDisplacementMapEffect::~GPUDisplacementMapEffect() {
    if (mapTexture_ != 0) gl().DeleteTextures(1, &mapTexture_);
}

bool GPUDisplacementMapEffect::enabled() const {
    return mapTexture_ != 0 && (channelLetter(filter_.componentX(), true) != 0 || channelLetter(filter_.componentY(), true) != 0);
}

bool GPUDisplacementMapEffect::uploadMap() {
    if (mapTexture_ != 0) return true;
    const auto& map = filter_.mapBitmap();
    BitmapSurface* surface = map ? map->surface() : nullptr;
    if (surface == nullptr) return false;
    // The largest deviations from 128 of the two channels, as the filter measures them for its bounds.
    if (!filter_.maxDisplacementValid()) filter_.computeMaxDisplacement();
    const SPOINT deviation = filter_.maxDisplacement();
    deviationX_ = deviation.x;
    deviationY_ = deviation.y;
    // Maps are read as 32-bit words, as the CPU filter reads them: a 16-bit map is never ready, so
    // gives no texture (the effect copies its source) rather than rows read past their end.
    const SRECT whole{0, surface->width(), 0, surface->height()};
    LockedSurfaceWords locked(*surface, whole);
    if (!locked.ready()) return false;
    const bool premultiplied = !isOpaqueWordSurface(*surface);
    mapWidth_ = surface->width();
    mapHeight_ = surface->height();
    // Rows top first, each word's bytes (blue, green, red, alpha) as they are, the channels of a
    // premultiplied map divided by their alpha first.
    std::vector<uint32_t> words(static_cast<size_t>(mapWidth_) * static_cast<size_t>(mapHeight_));
    for (int32_t y = 0; y < mapHeight_; ++y) {
        for (int32_t x = 0; x < mapWidth_; ++x) {
            words[static_cast<size_t>(y * mapWidth_ + x)] = premultiplied ? argbUnpremultiply(locked.at(x, y)) : locked.at(x, y);
        }
    }
    GLDispatch& api = gl();
    api.GenTextures(1, &mapTexture_);
    api.BindTexture(GL_TEXTURE_2D, mapTexture_);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    api.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, mapWidth_, mapHeight_, 0, GL_RGBA, GL_UNSIGNED_BYTE, words.data());
    api.BindTexture(GL_TEXTURE_2D, 0);
    return mapTexture_ != 0;
}

int32_t GPUDisplacementMapEffect::passCount(const SRECT& sourceRect) {
    if (sourceRect.xmax <= sourceRect.xmin || sourceRect.ymax <= sourceRect.ymin) return 0;
    (void)uploadMap();
    return 1;
}

void GPUDisplacementMapEffect::setupPass(int32_t, const FilterRectF& rect, FilterPass& pass) {
    marginX_ = marginY_ = 0.0f;
    pass.destRect = {0.0f, 0.0f, rect.width(), rect.height()};
    if (!enabled()) {
        pass.key = FilterPass::kPlainKey;
        pass.roundDest();
        sourceRect_ = rect;
        return;
    }
    // Four bits a channel and three for the mode, apart: channels other than the four give no
    // letter and count as none, a mode outside the four emits no edge rule.
    const auto keyChannel = [](uint32_t component) { return channelLetter(component, true) != 0 ? component : 0u; };
    const auto mode = static_cast<uint32_t>(filter_.mode());
    pass.key = kPassKey | keyChannel(filter_.componentX()) << 19 | keyChannel(filter_.componentY()) << 23 |
               (mode <= 3 ? mode : 4u) << 27 | kSwappedMapKey;
    pass.filtered = true;
    if (filter_.mode() == DisplacementMode::Color) {
        // The output grows by the farthest displacement, filled with the colour where it falls
        // outside the image.
        marginX_ = std::abs(std::trunc(filter_.scaleX() * scaleX() * static_cast<float>(deviationX_) / 256.0f));
        marginY_ = std::abs(std::trunc(filter_.scaleY() * scaleY() * static_cast<float>(deviationY_) / 256.0f));
        pass.sourceRect = {rect.xmin - marginX_, rect.ymin - marginY_, rect.xmax + marginX_, rect.ymax + marginY_};
        pass.destRect.xmax += 2.0f * marginX_;
        pass.destRect.ymax += 2.0f * marginY_;
        pass.offsetX = -marginX_;
        pass.offsetY = -marginY_;
    }
    sourceRect_ = pass.sourceRect;
    pass.roundDest();
}

void GPUDisplacementMapEffect::emitShader(int32_t, const FilterPass&, ShaderSource& s) {
    if (!enabled()) return;
    const int32_t vs = ShaderSource::kVertexStage;
    const int32_t fs = ShaderSource::kFragmentStage;
    s.addDeclarations(vs, "varying vec2 v_texCoord2;\nuniform mat4 u_textureMatrix2;\n");
    s.addBody(vs, "v_texCoord2 = (u_textureMatrix2 * vec4(a_position,0.0,1.0) ).xy;\n");
    s.addDeclarations(fs,
                      "varying vec2 v_texCoord2;\nuniform sampler2D u_displacement;\nuniform vec4 u_imageBounds;\n"
                      "uniform vec4 u_boundsScale;\nuniform vec2 u_scale;\n");
    s.addSampler(kDisplacementUnit, "u_displacement", 0);
    std::string body =
        "vec4 rawdisp = texture2D(u_displacement,v_texCoord2);\nvec2 disp;\nvec2 scale = u_scale;\n"
        "if( v_texCoord2.x>=1.0 ||  v_texCoord2.x<=0.0 || v_texCoord2.y>=1.0 ||  v_texCoord2.y<=0.0) \n"
        "  scale=vec2(0.0,0.0);\n";
    const char x = channelLetter(filter_.componentX(), true);
    const char y = channelLetter(filter_.componentY(), true);
    body += x != 0 ? std::string("disp.x = v_texCoord.x + ((rawdisp.") + x + "-0.5) * scale.x);\n" : "disp.x = v_texCoord.x;\n";
    body += y != 0 ? std::string("disp.y = v_texCoord.y + ((rawdisp.") + y + "-0.5) * scale.y);\n" : "disp.y = v_texCoord.y;\n";
    switch (filter_.mode()) {
        case DisplacementMode::Wrap:
            body +=
                "disp.xy = disp.xy-u_imageBounds.xy;\ndisp.xy *= u_boundsScale.xy;\ndisp.xy = disp.xy-floor(disp.xy);\n"
                "disp.xy = disp.xy*u_boundsScale.zw ;\ndisp.xy += u_imageBounds.xy;\n"
                "cur_color = texture2D(u_texture,disp.xy);\n";
            break;
        case DisplacementMode::Clamp:
            body += "disp.xy = clamp(disp.xy,u_imageBounds.xy,u_imageBounds.zw);\ncur_color = texture2D(u_texture,disp.xy);\n";
            break;
        case DisplacementMode::Ignore:
            body +=
                "if( disp.x>=u_imageBounds.z ||  disp.x<u_imageBounds.x ||    disp.y>=u_imageBounds.w ||  "
                "disp.y<u_imageBounds.y) \n  disp.xy=v_texCoord.xy;\ncur_color = texture2D(u_texture,disp.xy);\n";
            break;
        case DisplacementMode::Color:
            s.addDeclarations(fs, "uniform vec4 u_constColor;\n");
            body +=
                "cur_color = texture2D(u_texture,disp.xy);\nif( disp.x>=u_imageBounds.z ||  disp.x<u_imageBounds.x ||    "
                "disp.y>=u_imageBounds.w ||  disp.y<u_imageBounds.y) \n  cur_color=u_constColor;\n";
            break;
    }
    s.addBody(fs, body.c_str());
}

void GPUDisplacementMapEffect::setUniforms(int32_t, const FilterPass&, GLShaderProgram& program, float texelX,
                                           float texelY) {
    if (!enabled()) return;
    GLDispatch& api = gl();
    api.ActiveTexture(GL_TEXTURE0 + kDisplacementUnit);
    api.BindTexture(GL_TEXTURE_2D, mapTexture_);
    api.ActiveTexture(GL_TEXTURE0);
    // Map coordinates of the quad: x from the image's left edge less the map point, y from the
    // image's top edge (the source is stored bottom row first, the map top row first).
    const FilterRectF& r = sourceRect_;
    const float mw = scaleX() * static_cast<float>(mapWidth_);
    const float mh = scaleY() * static_cast<float>(mapHeight_);
    const float mapX = scaleX() * static_cast<float>(filter_.mapPointX());
    const float mapY = scaleY() * static_cast<float>(filter_.mapPointY());
    const std::array<float, 16> mapMatrix{r.width() / mw, 0, 0, 0, 0, -r.height() / mh, 0, 0, 0, 0, 1, 0,
                                          -(marginX_ + mapX) / mw, (r.height() - marginY_ - mapY) / mh, 0, 1};
    program.setUniformMatrix4fv("u_textureMatrix2", mapMatrix.data(), 1);
    // Displacements go down the image, which is towards row 0 here.
    program.setUniform2f("u_scale", filter_.scaleX() * scaleX() * texelX, -filter_.scaleY() * scaleY() * texelY);
    const float x0 = (r.xmin + marginX_) * texelX, y0 = (r.ymin + marginY_) * texelY;
    const float x1 = (r.xmax - marginX_) * texelX, y1 = (r.ymax - marginY_) * texelY;
    program.setUniform4fv("u_imageBounds", std::array<float, 4>{x0, y0, x1, y1}.data(), 1);
    program.setUniform4fv("u_boundsScale", std::array<float, 4>{1.0f / (x1 - x0), 1.0f / (y1 - y0), x1 - x0, y1 - y0}.data(), 1);
    if (filter_.mode() == DisplacementMode::Color) {
        program.setUniform4fv("u_constColor", premultipliedColour(filter_.color()).data(), 1);
    }
}

void GPUDisplacementMapEffect::endPass(int32_t) {
    if (!enabled()) return;
    gl().ActiveTexture(GL_TEXTURE0 + kDisplacementUnit);
    gl().BindTexture(GL_TEXTURE_2D, 0);
    gl().ActiveTexture(GL_TEXTURE0);
}

}  // namespace lumio
