/*
 * Supplies the bitmap a video's frames are drawn into, and describes its memory as an image for
 * the codecs. The bitmap is reused while the size stays the same, so its last frame remains until
 * it is drawn over.
 */
#include "media/video/VideoCharacterPicture.h"

#include "player/movie/CharacterRecord.h"
#include "player/movie/video/VideoCharacterFlags.h"
#include "render/bitmap/BitmapRef.h"
#include "render/bitmap/NativeBitmapData.h"

namespace lumio {

namespace {

constexpr uint32_t kUndrawnPicture = 0xFF000000u;

}  // namespace

NativeBitmapData* videoPictureBitmap(std::shared_ptr<BitmapRef>& picture, uint8_t videoFlags, int32_t contentVersion,
                                     int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return nullptr;
    if (picture == nullptr || picture->bitmap().width() != width || picture->bitmap().height() != height) {
        auto pixels = std::make_shared<NativeBitmapData>(contentVersion, width, height, false, kUndrawnPicture);
        // Returning before the assignment leaves the previous picture in place when the new bitmap
        // fails.
        if (!pixels->isValid()) return nullptr;
        picture = std::make_shared<BitmapRef>(std::move(pixels), nullptr);
    }
    // Set on each successful call, since the flags can change while the size does not.
    picture->smoothing = videoSmoothing(videoFlags);
    // A frame drawn into a cleared picture shows it again.
    picture->cleared = false;
    return &picture->bitmap();
}

NativeBitmapData* videoCharacterBitmap(CharacterRecord& character, int32_t contentVersion, int32_t width,
                                       int32_t height) {
    return videoPictureBitmap(character.bitmap, character.video.flags, contentVersion, width, height);
}

VideoImage bitmapImageOf(const NativeBitmapData& bitmap) {
    VideoImage image;
    image.format = VideoImage::kArgb32;
    image.width = bitmap.width();
    image.height = bitmap.height();
    // The distance between two rows gives the true stride, padding included. A single row has no
    // neighbour to measure from, so its stride is four bytes a pixel.
    if (bitmap.height() > 1 && bitmap.row(0) != nullptr) {
        image.stride = static_cast<int32_t>(reinterpret_cast<const uint8_t*>(bitmap.row(1)) -
                                            reinterpret_cast<const uint8_t*>(bitmap.row(0)));
    } else {
        image.stride = bitmap.width() * 4;
    }
    image.pixels = reinterpret_cast<uint8_t*>(bitmap.row(0));
    return image;
}

}  // namespace lumio
