/*
 * Gives a GPU benchmark a surface and a view without a window. The host opens a headless EGL
 * display and context and describes a surface of the size it was built with, while the view
 * reports one full rectangle as both its content and its visible area. Frames handed to the host
 * are discarded.
 */
#pragma once

// The headless OpenGL ES host and view the GPU benchmarks draw through: an EGL context of the
// engine's kind and a fixed-size view with no dirty rectangles.
#include "render/gpu/gl/GLDisplayView.h"
#include "render/gpu/gl/GLLayerHost.h"
#include "platform/host/EglContext.h"

#include <memory>

namespace lumio {

class GpuBenchHost final : public GLLayerHost {
public:
    // Failure to open the display or the context is not reported here; makeCurrent returns false
    // instead, so call it before drawing.
    GpuBenchHost(int32_t width, int32_t height) {
        display_ = host::EglDisplay::openHeadless().display;
        if (display_ != nullptr) context_ = host::EglContext::createForEngine(*display_, 3);
        description_.width = width;
        description_.height = height;
        description_.hasWindowSurface = true;
        description_.redBits = description_.greenBits = description_.blueBits = description_.alphaBits = 8;
    }
    [[nodiscard]] bool makeCurrent() override { return context_ != nullptr && context_->makeCurrent(); }
    [[nodiscard]] bool describeSurface(SurfaceDescription& out) override {
        out = description_;
        return true;
    }
    void showFrame(int32_t, int32_t, std::span<const uint8_t>) override {}

private:
    // Destroyed after context_, which was created on it, because members go in reverse order.
    std::unique_ptr<host::EglDisplay> display_;
    std::unique_ptr<host::EglContext> context_;
    SurfaceDescription description_;
};

class GpuBenchView final : public GLDisplayView {
public:
    GpuBenchView(int32_t width, int32_t height) : rect_{0, width, 0, height} {}
    [[nodiscard]] std::optional<uint32_t> backgroundColour() const override { return 0x000000; }
    [[nodiscard]] SRECT contentRect() const override { return rect_; }
    [[nodiscard]] SRECT viewRect() const override { return rect_; }
    [[nodiscard]] std::span<const SRECT> dirtyRects() const override { return {}; }
    void reportGPUOutOfMemory() override {}

private:
    SRECT rect_;
};

}  // namespace lumio
