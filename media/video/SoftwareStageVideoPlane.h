#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "media/video/StageVideoPlaneBackend.h"
#include "render/bitmap/SoftwarePlane.h"

namespace lumio {

class SBitmapCore;

// A stage-video plane drawn in software: a decoder's frames are written into surface 0 of the view's
// software plane, and each finished frame becomes the plane's presented store, which the view's
// display shows at the place the view's layout gives the plane (under the stage). There is no
// platform view, so the plane has no picture size of its own and nothing to crop.
class SoftwareStageVideoPlane final : public StageVideoPlaneBackend {
public:
    // The plane index whose surface a decoder's frames are written into.
    static constexpr int32_t kFrameSurface = 0;

    // redraw asks the view to draw again: when the plane's geometry changes and when a new frame was
    // presented.
    SoftwareStageVideoPlane(std::unique_ptr<SoftwarePlane> plane, std::function<void()> redraw);

    [[nodiscard]] VideoPictureSize pictureSize() override { return {}; }
    [[nodiscard]] bool hasPlatformView() const override { return false; }
    [[nodiscard]] int32_t pipelineMode() const override { return 0; }
    void showPicture(const StageVideoCrop& /*crop*/, const SRECT& /*destination*/) override {}
    [[nodiscard]] bool colorSpaceAt(int32_t index, int32_t& code) const override;
    [[nodiscard]] std::unique_ptr<VideoSurface> createSurface(int32_t width, int32_t height,
                                                              uint32_t textureFlags) override;
    void redraw() override { redraw_(); }

    // The store of the last finished frame; null before one.
    [[nodiscard]] SBitmapCore* presentedStore() { return plane_->presentedSurface(); }
    [[nodiscard]] SoftwarePlane& plane() { return *plane_; }
    // Where the picture is shown, in device pixels (empty: nowhere).
    void setPlace(const SRECT& place) { place_ = place; }
    [[nodiscard]] const SRECT& place() const { return place_; }
    // The part of the screen the picture may cover, in device pixels (empty: none): what of the place
    // lies outside shows nothing of the picture.
    void setClip(const SRECT& clip) { clip_ = clip; }
    [[nodiscard]] const SRECT& clip() const { return clip_; }
    // A frame was presented: its number is counted and the view draws again.
    void framePresented() {
        ++presentedFrames_;
        redraw_();
    }
    // How many frames were presented, for those that show a copy of the picture.
    [[nodiscard]] uint64_t presentedFrames() const { return presentedFrames_; }

private:
    std::unique_ptr<SoftwarePlane> plane_;
    std::function<void()> redraw_;
    SRECT place_;
    SRECT clip_;
    uint64_t presentedFrames_ = 0;
};

}  // namespace lumio
