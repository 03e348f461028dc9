// The GPU effect of each bitmap filter kind, and the renderer's text and filter objects made on
// first use.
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
#include "render/gpu/renderer/GlyphAtlas.h"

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
