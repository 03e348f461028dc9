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
#include "render/gpu/renderer/GLRenderTargets.h"
#include "render/gpu/renderer/GlyphAtlas.h"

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

void GLRenderInterface::endGlyphFrame() {
    if (glyphAtlas_) glyphAtlas_->endFrame();
}

bool GLRenderInterface::applyFilters(const std::vector<GPUFilterEffect*>& effects, GPUTextureSource& source,
                                     const SRECT& sourceRect, float scaleX, float scaleY, int32_t x, int32_t y,
                                     const GPURenderRecord* record, uint8_t blend) {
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
