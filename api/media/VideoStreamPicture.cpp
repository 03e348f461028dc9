// What a Video shows of an attached stream: the stream's decoder draws each frame into the picture of
// the video character, as a decoder's target; the attach rule of streams, and showing nothing.
#include <utility>

#include "base/geom/SRECT.h"
#include "display/list/SObject.h"
#include "media/video/VideoCharacterPicture.h"
#include "api/media/VideoObject.h"
#include "platform/os/Clocks.h"
#include "player/movie/CharacterRecord.h"
#include "render/bitmap/BitmapRef.h"
#include "render/bitmap/NativeBitmapData.h"

namespace vexcore {

namespace {

// The rows of a picture's bitmap, top row first, as the decoder writes them.
lumio::ArgbRows rowsOf(const lumio::VideoImage& image) {
    if (image.pixels == nullptr) return {};
    if (!image.bottomUp) return {image.pixels, image.stride};
    return {image.pixels + static_cast<ptrdiff_t>(image.height - 1) * image.stride, -static_cast<ptrdiff_t>(image.stride)};
}

}  // namespace

bool VideoObject::showsSources() const { return node() != nullptr && videoCharacter() != nullptr; }

void VideoObject::attachNetStream(ScriptObject* source, lumio::StreamVideoSource* video, int32_t nowMs) {
    attachedSource_ = source;
    if (!showsSources()) return;
    if (video != nullptr) {
        showStream(video);
    } else if (source == nullptr) {
        showNothing(nowMs);
    }
}

void VideoObject::showNothing(int32_t nowMs) {
    showStream(nullptr);
    showCamera(nullptr, nowMs);
}

void VideoObject::showStream(lumio::StreamVideoSource* stream) {
    if (stream == stream_) return;
    if (stream_ != nullptr) std::exchange(stream_, nullptr)->detachTarget(*this);
    if (stream == nullptr) return;
    showCamera(nullptr, platform::getTimerMillis());
    stream_ = stream;
    stream_->attachTarget(*this);
}

lumio::ArgbRows VideoObject::preparePixels(int32_t width, int32_t height) {
    lumio::CharacterRecord* character = videoCharacter();
    const lumio::SObject* shownBy = node();
    if (character == nullptr || shownBy == nullptr) return {};
    lumio::NativeBitmapData* picture = lumio::videoCharacterBitmap(*character, shownBy->lmvVersion(), width, height);
    if (picture == nullptr || !picture->hasSurface()) return {};
    return rowsOf(lumio::bitmapImageOf(*picture));
}

void VideoObject::pixelsChanged(int32_t width, int32_t height) {
    lumio::CharacterRecord* character = videoCharacter();
    if (character != nullptr && character->bitmap != nullptr) {
        character->bitmap->bitmap().invalidateRect(lumio::SRECT{0, width, 0, height}, true);
    }
    frameWidth_ = width;
    frameHeight_ = height;
    redraw();
}

void VideoObject::releasePixels() {
    lumio::CharacterRecord* character = videoCharacter();
    if (character == nullptr || character->bitmap == nullptr) return;
    character->bitmap.reset();
    redraw();
}

uint8_t VideoObject::videoFlags() const {
    const lumio::CharacterRecord* character = videoCharacter();
    return character != nullptr ? character->video.flags : 0;
}

}  // namespace vexcore
