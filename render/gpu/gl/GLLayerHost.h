#pragma once

#include "render/gpu/gl/GLSurfaceConfig.h"
#include "platform/gl/GLDispatch.h"

#include <cstdint>
#include <memory>
#include <span>

#include "render/stage3d/UploadWorkerContext.h"

namespace lumio {

// What the host's view offers its GL layer: the GL context to make current, the description of the
// surface, and where presented frames go. The headless host hands frames to its sinks (read-back,
// PNG); a windowed host shows them.
class GLLayerHost {
public:
    virtual ~GLLayerHost() = default;
    [[nodiscard]] virtual bool makeCurrent() = 0;
    [[nodiscard]] virtual bool describeSurface(SurfaceDescription& description) = 0;
    // A presented frame: RGBA bytes, no padding, bottom row first as GL reads them (a PNG writer
    // or a window upload takes the rows in either order at no cost; the device copies nothing).
    virtual void showFrame(int32_t width, int32_t height, std::span<const uint8_t> rgba) = 0;
    // A presented frame left on the GPU: the colour of a framebuffer of the layer's context (RGBA8; its
    // bottom row at GL row 0, or its top row with topRowFirst), shown without a read-back, the framebuffer
    // left bound. False when the host only takes pixels: the frame is then read back and handed to
    // showFrame.
    [[nodiscard]] virtual bool showFramebuffer(GLuint /*framebuffer*/, int32_t /*width*/, int32_t /*height*/,
                                               bool /*topRowFirst*/) {
        return false;
    }
    // A context in the share group of the layer's, for a thread of its own; null when the host has none.
    [[nodiscard]] virtual std::unique_ptr<UploadWorkerContext> createWorkerContext() { return nullptr; }
};

}  // namespace lumio
