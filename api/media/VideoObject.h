#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "media/capture/CameraInstance.h"
#include "media/video/StreamCameraDisplay.h"
#include "media/video/StreamVideoSource.h"
#include "platform/gc/GCMember.h"
#include "api/display/DisplayObjectObject.h"

namespace lumio {
struct CharacterRecord;
}

namespace vexcore {

// The native object behind lumio.media::Video: the size it was made with and the video character
// (kind 10) its node shows, whose flags byte holds how frames are drawn (VideoCharacterFlags.h). A
// camera attached to it hands it each new frame, and a stream's decoder draws each decoded frame into
// it as its target: either becomes the picture of that character (the bitmap its node draws stretched
// over the video's frame). One source shows at a time.
class VideoObject final : public DisplayObjectObject,
                          private lumio::StreamCameraDisplay,
                          private lumio::StreamVideoTarget {
public:
    VideoObject(DispatchTable* vtable, ScriptObject* delegate) : DisplayObjectObject(vtable, delegate) {}
    ~VideoObject() override;
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] lumio::CharacterRecord* videoCharacter() const { return character_; }
    void setVideoCharacter(lumio::CharacterRecord* character) { character_ = character; }
    void setSize(int32_t width, int32_t height) {
        width_ = width;
        height_ = height;
    }
    [[nodiscard]] int32_t width() const { return width_; }
    [[nodiscard]] int32_t height() const { return height_; }

    // Keeps source (whatever it is, null too) as the attached object; with a node, shows camera's
    // frames in place of what was shown, or nothing when source is null. A source without a camera
    // (an object that is no Camera, a Camera of no player camera) leaves what is shown as it is.
    // nowMs is the interval clock.
    void attachCamera(ScriptObject* source, lumio::media::CameraInstance* camera, int32_t nowMs);
    // Keeps source as the attached object; with a node, shows the frames of its video in place of
    // what was shown, or nothing when source is null. A source without video (an object that is no
    // stream, a stream without video) leaves what is shown as it is.
    void attachNetStream(ScriptObject* source, lumio::StreamVideoSource* video, int32_t nowMs);
    // Shows camera's frames from the next player frame on, in place of the camera shown before; null
    // stops showing one. nowMs is the interval clock, for the activity of the camera left.
    void showCamera(lumio::media::CameraInstance* camera, int32_t nowMs);
    [[nodiscard]] lumio::media::CameraInstance* shownCamera() const { return camera_; }
    // Shows the stream's decoded frames in place of the source shown before; null stops showing one.
    void showStream(lumio::StreamVideoSource* stream);
    [[nodiscard]] lumio::StreamVideoSource* shownStream() const { return stream_; }
    // The size of the last frame shown; 0 before one.
    [[nodiscard]] int32_t frameWidth() const { return frameWidth_; }
    [[nodiscard]] int32_t frameHeight() const { return frameHeight_; }
    // Drops the picture shown until the next frame arrives.
    void clearPicture();
    // Asks for the node to be drawn again.
    void redraw();

private:
    void showCameraFrame(const lumio::media::CameraFrameView& frame) override;
    void cameraGone() override { camera_ = nullptr; }

    // The stream's side: frames go to the character's picture (the view makes no surfaces for a
    // Video), and a Video reports no render state.
    [[nodiscard]] lumio::ArgbRows preparePixels(int32_t width, int32_t height) override;
    void pixelsChanged(int32_t width, int32_t height) override;
    void releasePixels() override;
    void reportRenderState(lumio::VideoRenderStatus, int32_t) override {}
    [[nodiscard]] uint8_t videoFlags() const override;
    void streamVideoTaken() override { stream_ = nullptr; }
    void streamVideoGone() override { stream_ = nullptr; }
    // Whether the object has the node and character that show a source.
    [[nodiscard]] bool showsSources() const;
    // Nothing is shown: the camera or the stream shown is let go.
    void showNothing(int32_t nowMs);

    // Owned by its movie's dictionary, which outlives every node of the movie.
    lumio::CharacterRecord* character_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    // The source last attached (kept alive while attached), or null.
    pelgc::GCMember<ScriptObject> attachedSource_;
    lumio::media::CameraInstance* camera_ = nullptr;
    lumio::StreamVideoSource* stream_ = nullptr;
    // The words of the last frame shown, kept so that each frame copies without allocating.
    std::vector<uint32_t> frameWords_;
    int32_t frameWidth_ = 0;
    int32_t frameHeight_ = 0;
};

// The video of an object that is a net stream (what shows a stream attaches to it as a target); none
// for null, an object that is no net stream and a stream that carries no video.
[[nodiscard]] lumio::StreamVideoSource* netStreamVideoSource(ScriptObject* object);

}  // namespace vexcore
