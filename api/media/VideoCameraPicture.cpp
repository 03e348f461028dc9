// What a Video shows of an attached camera: each consumed frame copied into the picture of its video
// character, the camera's frame size, and the link to the camera instance it leaves when it goes.
#include <memory>
#include <vector>

#include "display/list/SObject.h"
#include "display/list/SObjectFlags.h"
#include "api/media/CameraFrameDrawing.h"
#include "media/video/VideoCharacterPicture.h"
#include "api/media/VideoObject.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/video/VideoNodePicture.h"
#include "render/bitmap/BitmapRef.h"
#include "render/bitmap/NativeBitmapData.h"

namespace vexcore {

VideoObject::~VideoObject() {
    // Garbage collection runs no frame: the camera stops on its next frame when this was its last display.
    if (camera_ != nullptr) camera_->forgetDisplay(*this);
    if (stream_ != nullptr) stream_->detachTarget(*this);
}

bool VideoObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) attachedSource_.trace(gc);
    return DisplayObjectObject::trace(gc, cursor);
}

void VideoObject::showCamera(lumio::media::CameraInstance* camera, int32_t nowMs) {
    if (camera == camera_) return;
    if (camera != nullptr) showStream(nullptr);
    if (camera_ != nullptr) {
        lumio::media::CameraInstance* left = camera_;
        camera_ = nullptr;
        left->detachDisplay(*this, nowMs);
    }
    camera_ = camera;
    if (camera_ != nullptr) camera_->attachDisplay(*this);
}

void VideoObject::attachCamera(ScriptObject* source, lumio::media::CameraInstance* camera, int32_t nowMs) {
    attachedSource_ = source;
    if (!showsSources()) return;
    if (camera != nullptr) {
        showCamera(camera, nowMs);
    } else if (source == nullptr) {
        showNothing(nowMs);
    }
}

void VideoObject::showCameraFrame(const lumio::media::CameraFrameView& frame) {
    lumio::CharacterRecord* character = videoCharacter();
    lumio::SObject* shownBy = node();
    if (character == nullptr || shownBy == nullptr || frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0) return;
    lumio::NativeBitmapData* picture =
        lumio::videoCharacterBitmap(*character, shownBy->lmvVersion(), frame.width, frame.height);
    if (picture == nullptr) return;
    // The frame's buffer is the camera's (or, with loopback on, the loopback's decoded picture): it is
    // valid only during this call, so its pixels are copied now.
    lumio::media::drawCameraFrame(frame, *picture, {0, frame.width, 0, frame.height}, frameWords_);
    frameWidth_ = frame.width;
    frameHeight_ = frame.height;
    redraw();
}

void VideoObject::clearPicture() {
    lumio::CharacterRecord* character = videoCharacter();
    lumio::SObject* shownBy = node();
    // A timeline's video node shows its own decoded frame: that goes too.
    bool cleared = shownBy != nullptr && lumio::dropNodeVideoPicture(*shownBy);
    if (character != nullptr && character->bitmap != nullptr) {
        character->bitmap.reset();
        cleared = true;
    }
    if (cleared) redraw();
}

void VideoObject::redraw() {
    if (lumio::SObject* shownBy = node()) shownBy->invalidate(lumio::bits(lumio::SObjectFlag::Dirty));
}

}  // namespace vexcore
