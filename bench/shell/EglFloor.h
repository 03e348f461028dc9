// The EGL floor of the headless host: what any OpenGL ES frame of it costs before the player does
// anything, shared by the in-process benchmark and the floor process.
#pragma once

#include "platform/gl/GLDispatch.h"
#include "platform/host/EglContext.h"
#include "platform/host/LayerStorage.h"

#include <cstdint>
#include <span>

namespace lumio::bench {

// Clears the bound layer to white and waits for the clear.
inline void clearLayer() {
    lumio::gl().ClearColor(1, 1, 1, 1);
    lumio::gl().Clear(GL_COLOR_BUFFER_BIT);
    lumio::gl().Finish();
}

// A frame sink that keeps nothing.
class DiscardingSink final : public host::FrameSink {
public:
    void writeFrame(uint64_t, int32_t, int32_t, std::span<const uint8_t> rgba) override { lastPixels_ = rgba.data(); }

private:
    const volatile uint8_t* lastPixels_ = nullptr;
};

// A context made current on the display, a 1024x768 layer cleared and read back once; false
// without a context.
inline bool drawEglFloorFrame(host::EglDisplay& display) {
    DiscardingSink sink;
    auto context = host::EglContext::createForEngine(display, 3);
    if (!context || !context->makeCurrent()) return false;
    auto layer = host::LayerStorage::create(1024, 768);
    layer->bind();
    clearLayer();
    layer->present(0, {&sink});
    return true;
}

}  // namespace lumio::bench
