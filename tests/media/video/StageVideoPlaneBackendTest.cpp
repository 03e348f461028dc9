// What a stage-video plane shows: the crop of the picture for the visible part, zoom and pan, and the
// names of the plane's colour spaces.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "media/video/StageVideoPlaneBackend.h"
#include "render/window/WindowView.h"

namespace lumio {
namespace {

// The view's plane interface and the window's plane geometry live side by side in one program.
static_assert(!std::is_same_v<StageVideoPlaneBackend, StageVideoPlane>);

TEST(StageVideoPlaneBackendTest, CropOfVisiblePartZoomAndPan) {
    const struct {
        int32_t width;
        int32_t height;
        double fx, fy, panX, panY, zoomX, zoomY;
        StageVideoCrop crop;
    } cases[] = {
        {640, 480, 1, 1, 0, 0, 1, 1, {0, 0, 640, 480}},
        {640, 480, 1, 1, 0, 0, 2, 2, {160, 120, 480, 360}},
        {640, 480, 1, 1, 1, 0, 2, 2, {320, 120, 640, 360}},
        {640, 480, 1, 1, -1, 0, 2, 2, {0, 120, 320, 360}},
        {640, 480, 1, 1, 0.5, -0.5, 2, 4, {240, 90, 560, 210}},
        // Half the viewport visible shows half the picture; each step truncates.
        {640, 480, 0.5, 1, 0, 0, 1, 1, {160, 0, 480, 480}},
        {101, 51, 1, 1, 0, 0, 3, 16, {34, 24, 67, 27}},
        {640, 480, 0, 0, 0, 0, 1, 1, {320, 240, 320, 240}},
    };
    for (const auto& c : cases) {
        const StageVideoCrop crop = stageVideoCrop(c.width, c.height, c.fx, c.fy, c.panX, c.panY, c.zoomX, c.zoomY);
        EXPECT_EQ(crop, c.crop) << c.width << "x" << c.height << " zoom " << c.zoomX << " pan " << c.panX << ": "
                                << crop.left << " " << crop.top << " " << crop.right << " " << crop.bottom;
    }
}

// A plane that lists colour-space codes.
class ListedPlane final : public StageVideoPlaneBackend {
public:
    explicit ListedPlane(std::vector<int32_t> codes) : codes_(std::move(codes)) {}
    VideoPictureSize pictureSize() override { return {}; }
    [[nodiscard]] bool hasPlatformView() const override { return false; }
    [[nodiscard]] int32_t pipelineMode() const override { return 0; }
    void showPicture(const StageVideoCrop& /*crop*/, const SRECT& /*destination*/) override {}
    bool colorSpaceAt(int32_t index, int32_t& code) const override {
        if (index >= static_cast<int32_t>(codes_.size())) return false;
        code = codes_[static_cast<size_t>(index)];
        return true;
    }
    std::unique_ptr<VideoSurface> createSurface(int32_t, int32_t, uint32_t) override { return nullptr; }
    void redraw() override {}

private:
    std::vector<int32_t> codes_;
};

TEST(StageVideoPlaneBackendTest, ColourSpaceNamesSkipTheUnnamed) {
    const struct {
        std::vector<int32_t> codes;
        std::vector<std::string> names;
    } cases[] = {
        {{1, 21}, {"BT.709"}},
        {{}, {}},
        {{0, 16, 21, 6, 30}, {"BT.601", "BT.601 full range", "RGB", "Unknown"}},
    };
    for (const auto& c : cases) {
        const std::vector<const char*> names = stageVideoColorSpaceNames(ListedPlane(c.codes));
        EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()), c.names);
    }
}

}  // namespace
}  // namespace lumio
