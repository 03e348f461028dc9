#pragma once

#include "render/gpu/gl/LayerGPUContext.h"
#include "render/gpu/gl/OpenGLDirectDisplayContext.h"
#include "render/gpu/gl/OpenGLGPUDisplayContext.h"
#include "GLTestHost.h"

#include <functional>
#include <memory>

namespace lumio::test {

// A "direct" display context on a headless layer of the given size. `beforeInit` runs once the
// host's context is current and before the platform context detects capabilities (to inject
// driver strings).
struct DirectDevice {
    DirectDevice(int32_t width, int32_t height, bool retained = false, const std::function<void()>& beforeInit = {})
        : host(width, height), view(width, height) {
        host.description.retainedAllowed = retained;
        if (!host.usable()) return;
        if (beforeInit) beforeInit();
        context = std::make_unique<OpenGLDirectDisplayContext>(view, std::make_unique<LayerGPUContext>(host), width,
                                                               height);
    }
    GLTestHost host;
    GLTestView view;
    std::unique_ptr<OpenGLDirectDisplayContext> context;
};

// A "gpu" display context on a headless layer of the given size.
struct GpuDevice {
    GpuDevice(int32_t width, int32_t height, bool retained = false) : host(width, height), view(width, height) {
        host.description.retainedAllowed = retained;
        if (!host.usable()) return;
        context =
            std::make_unique<OpenGLGPUDisplayContext>(view, std::make_unique<LayerGPUContext>(host), width, height);
    }
    GLTestHost host;
    GLTestView view;
    std::unique_ptr<OpenGLGPUDisplayContext> context;
};

}  // namespace lumio::test
