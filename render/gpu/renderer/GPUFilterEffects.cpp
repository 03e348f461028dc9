// The GPU effect of each bitmap filter kind, the renderer's text and filter objects made on first
// use, and the text run caches drawing through it.
#include "render/filters/NativeBlurFilter.h"
#include "render/filters/NativeColorMatrixFilter.h"
#include "render/filters/NativeConvolutionFilter.h"
#include "render/filters/NativeDisplacementMapFilter.h"
#include "render/filters/NativeDropShadowFilter.h"
#include "render/gpu/renderer/GLRenderInterface.h"
#include "render/gpu/renderer/GPUBlurEffect.h"
#include "render/gpu/renderer/GPUColorMatrixEffect.h"
#include "render/gpu/renderer/GPUConvolutionEffect.h"
#include "render/gpu/renderer/GPUDisplacementMapEffect.h"
#include "render/gpu/renderer/GPUDropShadowEffect.h"
#include "render/gpu/renderer/GLPictureTexture.h"
#include "render/gpu/renderer/GLRenderTargets.h"
#include "render/gpu/renderer/GlyphAtlas.h"
#include "render/gpu/BitmapSurface.h"
#include "render/gpu/gl/GLTextureRef.h"

#include <algorithm>
#include <cmath>

namespace lumio {

GPUFilterPasses& GLRenderInterface::filterPasses() {
    if (!filterPasses_) filterPasses_ = std::make_unique<GPUFilterPasses>(*this);
    return *filterPasses_;
}

GlyphAtlas& GLRenderInterface::glyphAtlas(GlyphImageOwner& images) {
    if (!glyphAtlas_) glyphAtlas_ = std::make_unique<GlyphAtlas>(*this, images);
    return *glyphAtlas_;
}

GPUGlyphQuads* GLRenderInterface::glyphQuads(GlyphImageOwner& images) {
    GlyphAtlas& atlas = glyphAtlas(images);
    // Glyph boxes are in target pixels, drawn at the frame's scale into world units.
    atlas.setAntialiasScale(renderScale());
    return &atlas;
}

void GLRenderInterface::endGlyphFrame() {
    if (glyphAtlas_) glyphAtlas_->endFrame();
}

bool GLRenderInterface::applyFilters(const std::vector<GPUFilterEffect*>& effects, GPUTextureSource& source,
                                     const SRECT& sourceRect, float scaleX, float scaleY, int32_t x, int32_t y,
                                     const GPURenderRecord* record, uint8_t blend) {
    flushBatches();
    if (targets_.empty() || effects.empty()) return false;
    // Each effect reads the previous one's output; the position is that of the output's row-0
    // corner relative to the source region's.
    GPUTextureSource* current = &source;
    SRECT rect = sourceRect;
    std::array<float, 2> position{0.0f, 0.0f};
    for (GPUFilterEffect* effect : effects) {
        SRECT output;
        GLTextureTarget* drawn = effect->apply(*current, rect, scaleX, scaleY, position, output);
        if (drawn == nullptr) return false;
        current = drawn;
        rect = output;
    }
    const int32_t dx = static_cast<int32_t>(std::lround(position[0]));
    const int32_t dy = static_cast<int32_t>(std::lround(position[1]));
    const int32_t w = rect.xmax - rect.xmin;
    const int32_t h = rect.ymax - rect.ymin;
    SRECT dest{x + dx, x + dx + w, y + dy, y + dy + h};
    SRECT texels = rect;
    if (upsideDown_) {
        // Rows run down: the output's row 0 is its bottom edge, and the copy takes rows from the
        // texture's top.
        const int32_t bottom = y + (sourceRect.ymax - sourceRect.ymin) - dy;
        dest.ymin = bottom - h;
        dest.ymax = bottom;
        const int32_t th = current->height();
        texels.ymin = th - rect.ymax;
        texels.ymax = th - rect.ymin;
    }
    // The passes drew into their own targets.
    bindTopTarget();
    if (drawTexture(*current, dest, texels, record, blend)) (void)drawUnitQuad();
    return true;
}

bool GLRenderInterface::filterEffectsOf(const std::vector<const BitmapFilter*>& filters,
                                        std::vector<std::unique_ptr<GPUFilterEffect>>& owned,
                                        std::vector<GPUFilterEffect*>& effects) {
    for (const BitmapFilter* filter : filters) {
        const auto* native = dynamic_cast<const NativeBitmapFilter*>(filter);
        std::unique_ptr<GPUFilterEffect> effect = native != nullptr ? createFilterEffect(*native) : nullptr;
        if (effect == nullptr) return false;
        effects.push_back(effect.get());
        owned.push_back(std::move(effect));
    }
    return true;
}

bool GLRenderInterface::filterPicture(const std::vector<const BitmapFilter*>& filters, GPUTextureSource& source,
                                      const SRECT& sourceRect, GPUPictureTexture& destination, int32_t reachX,
                                      int32_t reachY, const ColorTransform& transform) {
    flushBatches();
    auto* output = dynamic_cast<GLPictureTexture*>(&destination);
    if (output == nullptr || !output->isValid() || filters.empty() || targets_.empty() || !upsideDown_ ||
        drawingMask_ || sourceRect.isEmpty()) {
        return false;
    }
    std::vector<std::unique_ptr<GPUFilterEffect>> owned;
    std::vector<GPUFilterEffect*> effects;
    if (!filterEffectsOf(filters, owned, effects)) return false;
    // The passes work in pixels, whatever the factor of the frame around them.
    const int32_t frameScale = renderScale();
    applyRenderScale(1);
    bool drawn = false;
    const bool entered = drawIntoTexture(output->name(), output->width(), output->height(), [&] {
        applyScissorTop();
        targets_.back().enabledClears |= GLTargetState::kColourBit;
        requestColourClear(nullptr, 0);
        GPURenderRecord record;
        record.colorTransform = transform;
        // The region lies the chain's reach in from the output's corner.
        drawn = applyFilters(effects, source, sourceRect, 1.0f, 1.0f, reachX, reachY, &record, 1);
    });
    applyRenderScale(frameScale);
    return entered && drawn;
}

bool GLRenderInterface::filterSurface(const std::vector<const BitmapFilter*>& filters, BitmapSurface& source,
                                      const SRECT& sourceRect, BitmapSurface& destination, const SRECT& destinationRect,
                                      int32_t reachX, int32_t reachY) {
    flushBatches();
    const int32_t sw = sourceRect.xmax - sourceRect.xmin, sh = sourceRect.ymax - sourceRect.ymin;
    const int32_t dw = destinationRect.xmax - destinationRect.xmin, dh = destinationRect.ymax - destinationRect.ymin;
    if (filters.empty() || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || source.format() != 2 || destination.format() != 2 ||
        source.lockedBits() == nullptr || destination.lockedBits() == nullptr) {
        return false;
    }
    // A region or output past the device's largest texture is left to the CPU.
    if (maxTextureSize_ > 0 && std::max({sw, sh, dw, dh}) > maxTextureSize_) return false;
    std::vector<std::unique_ptr<GPUFilterEffect>> owned;
    std::vector<GPUFilterEffect*> effects;
    if (!filterEffectsOf(filters, owned, effects)) return false;
    // The region as RGBA texels, bottom row first as the effects read an object's image.
    std::vector<uint8_t> texels(static_cast<size_t>(sw) * static_cast<size_t>(sh) * 4);
    for (int32_t y = 0; y < sh; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(source.lockedBits() +
                                                            static_cast<ptrdiff_t>(sourceRect.ymin + y) * source.rowBytes());
        uint8_t* out = &texels[static_cast<size_t>(sh - 1 - y) * static_cast<size_t>(sw) * 4];
        for (int32_t x = 0; x < sw; ++x) {
            const uint32_t p = row[sourceRect.xmin + x];
            out[4 * x] = static_cast<uint8_t>(p >> 16);
            out[4 * x + 1] = static_cast<uint8_t>(p >> 8);
            out[4 * x + 2] = static_cast<uint8_t>(p);
            out[4 * x + 3] = static_cast<uint8_t>(p >> 24);
        }
    }
    GLDispatch& api = gl();
    GLuint texture = 0;
    api.GenTextures(1, &texture);
    api.BindTexture(GL_TEXTURE_2D, texture);
    api.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, sw, sh, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // Clamped on both axes: a repeating texture of any size is incomplete on OpenGL ES 2.
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    api.BindTexture(GL_TEXTURE_2D, 0);
    // A refused upload would filter garbage: the CPU takes the chain instead.
    if (drainGLErrors() != GL_NO_ERROR) {
        api.DeleteTextures(1, &texture);
        return false;
    }
    GLTextureRef image(texture, sw, sh, 0);
    // The passes work in pixels, whatever the factor of the frame around them.
    const int32_t frameScale = renderScale();
    applyRenderScale(1);
    std::unique_ptr<GLTextureTarget> output = takeLayerTarget(dw, dh);
    const SRECT whole{0, dw, 0, dh};
    // Begun as a texture of its own, not as the frame: the frame's stencil level count stands.
    bool drawn = beginTargetWith(*output, &whole, 1, false, true, 0);
    if (drawn) {
        // The region lies the chain's reach in from the output's corner, which is the destination's.
        drawn = applyFilters(effects, image, SRECT{0, sw, 0, sh}, 1.0f, 1.0f, reachX, reachY, nullptr, 1);
        if (drawn) {
            api.PixelStorei(GL_PACK_ALIGNMENT, 4);
            texels.resize(static_cast<size_t>(dw) * static_cast<size_t>(dh) * 4);
            api.ReadPixels(0, 0, dw, dh, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        }
        endTarget();
    }
    layerPool_.push_back(std::move(output));
    applyRenderScale(frameScale);
    api.DeleteTextures(1, &texture);
    if (!drawn) return false;
    for (int32_t y = 0; y < dh; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(destination.lockedBits() +
                                                static_cast<ptrdiff_t>(destinationRect.ymin + y) * destination.rowBytes());
        const uint8_t* in = &texels[static_cast<size_t>(dh - 1 - y) * static_cast<size_t>(dw) * 4];
        for (int32_t x = 0; x < dw; ++x) {
            row[destinationRect.xmin + x] = uint32_t{in[4 * x + 3]} << 24 | uint32_t{in[4 * x]} << 16 |
                                            uint32_t{in[4 * x + 1]} << 8 | in[4 * x + 2];
        }
    }
    return true;
}

std::unique_ptr<GPUFilterEffect> GLRenderInterface::createFilterEffect(const NativeBitmapFilter& filter) {
    GPUFilterPasses& passes = filterPasses();
    switch (filter.kind()) {
        case FilterKind::DropShadow:
        case FilterKind::Glow:
        case FilterKind::Bevel:
        case FilterKind::GradientGlow:
        case FilterKind::GradientBevel:
            return std::make_unique<GPUDropShadowEffect>(passes, static_cast<const NativeDropShadowFilter&>(filter));
        case FilterKind::Blur:
            return std::make_unique<GPUBlurEffect>(passes, static_cast<const NativeBlurFilter&>(filter));
        case FilterKind::ColorMatrix:
            return std::make_unique<GPUColorMatrixEffect>(passes, static_cast<const NativeColorMatrixFilter&>(filter));
        case FilterKind::Convolution: {
            const auto& convolution = static_cast<const NativeConvolutionFilter&>(filter);
            if (!GPUConvolutionEffect::supports(convolution)) return nullptr;
            return std::make_unique<GPUConvolutionEffect>(passes, convolution);
        }
        case FilterKind::DisplacementMap:
            return std::make_unique<GPUDisplacementMapEffect>(passes, static_cast<const NativeDisplacementMapFilter&>(filter));
        // The shader filter runs on the kernel interpreter of the CPU filters.
        case FilterKind::Shader:
            return nullptr;
    }
    return nullptr;
}

}  // namespace lumio
