/*
 * Copies the back buffer straight into a bitmap's pixels, holding the bitmap's lock for the read
 * and releasing it whatever the result.
 */
#include "render/stage3d/gles/Stage3DHost.h"

#include "render/gpu/BitmapSurface.h"
#include "render/stage3d/gles/FramebufferGL.h"

namespace lumio {

bool Stage3DHost::readBack(FramebufferGL& backBuffer, BitmapSurface& bitmap) {
    if (!bitmap.lock()) return false;
    const bool read = backBuffer.readPixels(bitmap.lockedBits(), bitmap.width(), bitmap.height(), bitmap.rowBytes(), false);
    bitmap.unlock();
    return read;
}

}  // namespace lumio
