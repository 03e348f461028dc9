/*
 * Reads a finished back buffer into memory under the recursive GPU lock; the frame count moves
 * only when the read succeeds.
 */
#include "render/stage3d/gles/OffscreenStage3DHost.h"

#include "render/stage3d/gles/FramebufferGL.h"

#include <mutex>

namespace lumio {

bool OffscreenStage3DHost::presentFrame(FramebufferGL& backBuffer, int32_t) {
    std::lock_guard<std::recursive_mutex> hold(lock_.mutex);
    if (!active || lost || !makeCurrent(false)) return false;
    frameWidth_ = backBuffer.width();
    frameHeight_ = backBuffer.height();
    // Rows are packed at four bytes per pixel: 640 by 480 takes 1228800 bytes.
    frame_.assign(static_cast<std::size_t>(frameWidth_) * static_cast<std::size_t>(frameHeight_) * 4, 0);
    if (!backBuffer.readPixels(frame_.data(), frameWidth_, frameHeight_, frameWidth_ * 4, false)) return false;
    ++framesPresented_;
    return true;
}

}  // namespace lumio
