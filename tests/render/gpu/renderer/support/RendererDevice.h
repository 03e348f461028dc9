#pragma once

// A "gpu" display context on the headless host with its GL render interface, and an offscreen
// target the tests draw into and read back (rows top first, 0xAARRGGBB). The device draws edges as
// its targets' samples give them: a test of edges the shaders anti-alias turns
// GLCapabilities::shadedEdgeCoverage on.
#include "../../gl/support/TestDevices.h"
#include "render/gpu/renderer/GLRenderInterface.h"
#include "render/gpu/renderer/GLRenderTargets.h"

#include <memory>
#include <vector>

namespace lumio::test {

struct RendererDevice {
    RendererDevice(int32_t width, int32_t height) : device(width, height) {
        if (!device.host.usable() || !device.context->initialize()) return;
        device.context->platformContext()->caps().shadedEdgeCoverage = false;
        renderer = std::make_unique<GLRenderInterface>(*device.context);
        renderer->initialise();
        renderer->setRenderScale(1);
        target = std::make_unique<GLTextureTarget>(*device.context, width, height);
    }
    ~RendererDevice() {
        target.reset();
        renderer.reset();
    }
    [[nodiscard]] bool usable() const { return renderer != nullptr; }

    // The target's pixels as ARGB, top row first.
    [[nodiscard]] std::vector<uint32_t> readBack() {
        const int32_t w = target->width();
        const int32_t h = target->height();
        std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4));
        (void)target->begin(true);
        gl().ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<uint32_t> argb(static_cast<size_t>(w * h));
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                const uint8_t* p = &rgba[static_cast<size_t>(((h - 1 - y) * w + x) * 4)];
                argb[static_cast<size_t>(y * w + x)] =
                    uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | uint32_t{p[2]};
            }
        }
        return argb;
    }

    GpuDevice device;
    std::unique_ptr<GLRenderInterface> renderer;
    std::unique_ptr<GLTextureTarget> target;
};

#define LUMIO_REQUIRE_RENDERER(device)                                   \
    do {                                                                 \
        if (!(device).usable()) GTEST_SKIP() << "no headless OpenGL ES"; \
    } while (false)

}  // namespace lumio::test
