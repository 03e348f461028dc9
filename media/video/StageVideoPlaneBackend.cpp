/*
 * Works out which pixels of a video picture a stage-video plane shows, one axis at a time, and
 * lists the plane's colour spaces by name.
 */
#include "media/video/StageVideoPlaneBackend.h"

#include <cmath>

#include "media/video/VideoColorMatrix.h"

namespace lumio {

namespace {

struct CropSpan {
    int32_t start;
    int32_t end;
};

CropSpan cropSpan(int32_t size, double fraction, double pan, double zoom) {
    const double visible = std::trunc(fraction * size);
    const auto span = static_cast<int32_t>(std::trunc(visible / zoom));
    int32_t start = (size - span) / 2;
    // Pan is a share of the centred margin. Size 640, fraction 1 and zoom 2 give span 320 and
    // start 160; pan -1 moves start to 0, pan 1 to 320, where the crop ends at 640.
    start += static_cast<int32_t>(std::trunc(pan * start));
    return {start, start + span};
}

}  // namespace

std::vector<const char*> stageVideoColorSpaceNames(const StageVideoPlaneBackend& plane) {
    std::vector<const char*> names;
    int32_t code = 0;
    for (int32_t index = 0; plane.colorSpaceAt(index, code); ++index) {
        if (const char* name = videoColorSpaceName(code)) names.push_back(name);
    }
    return names;
}

StageVideoCrop stageVideoCrop(int32_t width, int32_t height, double fx, double fy, double panX, double panY,
                              double zoomX, double zoomY) {
    const CropSpan x = cropSpan(width, fx, panX, zoomX);
    const CropSpan y = cropSpan(height, fy, panY, zoomY);
    return {x.start, y.start, x.end, y.end};
}

}  // namespace lumio
