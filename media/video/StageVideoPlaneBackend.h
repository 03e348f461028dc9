#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/geom/SRECT.h"
#include "media/video/VideoFrameTarget.h"

namespace lumio {

// The part of the video picture a stage-video plane shows, in picture pixels.
struct StageVideoCrop {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    friend constexpr bool operator==(const StageVideoCrop&, const StageVideoCrop&) = default;
};

struct VideoPictureSize {
    int32_t width = 0;
    int32_t height = 0;
};

// The view's side of a stage-video plane, as the StageVideo natives and decoders ask it: the stream
// pipeline that plays into it and its platform view (the platform's media player drawing behind the
// display list). The geometry the window renderer reads of a plane is WindowView's StageVideoPlane.
class StageVideoPlaneBackend {
public:
    // The pipeline mode in which the platform view is placed by the plane's natives.
    static constexpr int32_t kPlacedByStage = 1;

    virtual ~StageVideoPlaneBackend() = default;
    // The picture size of the stream playing into the plane, else of its platform view; 0 x 0 when
    // neither knows one.
    [[nodiscard]] virtual VideoPictureSize pictureSize() = 0;
    // Whether a stream pipeline with a platform view plays into the plane (else there is nothing to crop).
    [[nodiscard]] virtual bool hasPlatformView() const = 0;
    [[nodiscard]] virtual int32_t pipelineMode() const = 0;
    // Hands the platform view the part of the picture to show and where, in stage twips.
    virtual void showPicture(const StageVideoCrop& crop, const SRECT& destination) = 0;
    // The colour-space code at index of those the plane shows; false past the last.
    [[nodiscard]] virtual bool colorSpaceAt(int32_t index, int32_t& code) const = 0;
    // A surface of the plane that a decoder's frames are drawn into; null when it makes none.
    [[nodiscard]] virtual std::unique_ptr<VideoSurface> createSurface(int32_t width, int32_t height,
                                                                      uint32_t textureFlags) = 0;
    // The plane's geometry changed: the view draws again.
    virtual void redraw() = 0;
};

// The names of the plane's colour spaces in the plane's order; codes without a name are left out.
[[nodiscard]] std::vector<const char*> stageVideoColorSpaceNames(const StageVideoPlaneBackend& plane);

// The part of a width x height picture a plane shows when a fraction (fx, fy) of its placed rectangle
// is visible, zoomed by (zoomX, zoomY) and panned by (panX, panY) from the centre: the crop keeps its
// integer steps (each truncated), so that a 640-pixel picture at zoom 2 spans 160 to 480.
[[nodiscard]] StageVideoCrop stageVideoCrop(int32_t width, int32_t height, double fx, double fy, double panX,
                                            double panY, double zoomX, double zoomY);

}  // namespace lumio
