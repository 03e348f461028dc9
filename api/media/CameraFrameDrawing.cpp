#include "api/media/CameraFrameDrawing.h"

#include "render/bitmap/BitmapTransfers.h"
#include "render/bitmap/NativeBitmapData.h"

namespace lumio::media {

void drawCameraFrame(const CameraFrameView& frame, NativeBitmapData& bitmap, const SRECT& clip,
                     std::vector<uint32_t>& words) {
    words.resize(static_cast<size_t>(clip.xmax) * static_cast<size_t>(clip.ymax));
    (void)copyRectToPixels(frame, {0, clip.xmax, 0, clip.ymax}, words.data());
    (void)writePixelWords(bitmap, clip, words);
    bitmap.invalidateRect(clip, true);
}

}  // namespace lumio::media
