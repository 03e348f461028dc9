// Video planes: the screen and source rectangles under each placement flag, the full-screen fit,
// zoom and pan, colour-space codes, and the frame ring.
#include "render/stage3d/FrameRingPlane.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumio {

// The ring handles frames through pointers, so an empty class is enough. It stands outside the
// unnamed namespace because the overrides below must return the same lumio type that the base
// class declares.
class VideoFrameSurface {};

namespace {

// Answers from plain fields. The plane keeps a pointer to the view, so a test can change a field
// after building the plane and the next computation sees it.
struct FakeView final : IVideoPlaneView {
    // An SRECT lists left, right, top, bottom, not two corners: this one is 1024 wide and 768
    // high. The two numbers before it are the view's horizontal and vertical offset.
    PlaneArea area{0, 0, SRECT{0, 1024, 0, 768}};
    SRECT windowed{0, 1024, 0, 768};
    bool fullScreen = false;
    // kEmpty in the first member marks a rectangle as empty; with such a stage, fitToStage()
    // refuses.
    SRECT stage{SRECT::kEmpty, 0, 0, 0};
    bool gpu = true;

    PlaneArea planeArea() const override { return area; }
    SRECT windowedBounds() const override { return windowed; }
    bool isFullScreen() const override { return fullScreen; }
    SRECT fullScreenStageRect() const override { return stage; }
    bool rendersOnGpu() const override { return gpu; }
};

// Supplies the virtual methods with settable fields and logs what the base class asks for:
// `applied` counts applied rectangles, and `events` gets one letter for each frame created,
// refreshed or destroyed.
class TestPlane final : public FrameRingPlane {
public:
    explicit TestPlane(FakeView* view) : view_(view) {}
    bool isActive() override { return true; }
    bool presentsDirectly() const override { return false; }
    IVideoPlaneView* view() const override { return view_; }
    uint32_t placementFlags() const override { return flags; }
    std::array<int32_t, 4> insets() const override { return planeInsets; }
    void applyRectangles() override { ++applied; }

    uint32_t flags = 0;
    std::array<int32_t, 4> planeInsets{0, 0, 0, 0};
    int applied = 0;
    std::vector<char> events;

protected:
    VideoFrameSurface* createFrame(int32_t slot, int32_t, int32_t) override {
        events.push_back('c');
        // The address identifies the slot and does not change when the slot is refreshed, so tests
        // can compare pointers to learn which slot they were given.
        return &surfaces_[static_cast<std::size_t>(slot)];
    }
    VideoFrameSurface* refreshFrame(int32_t slot, int32_t, int32_t) override {
        events.push_back('r');
        return &surfaces_[static_cast<std::size_t>(slot)];
    }
    void destroyFrame(int32_t) override { events.push_back('d'); }

private:
    FakeView* view_;
    // Sized for the largest ring, so the slot numbers up to kMaximumSlots - 1 index it directly.
    std::array<VideoFrameSurface, kMaximumSlots> surfaces_{};
};

TEST(VideoPlaneTest, RectanglesByPlacement) {
    struct PlacementCase {
        const char* name;
        uint32_t flags;
        bool fullScreen;
        bool gpu;
        SRECT requested;
        std::array<double, 4> zoomAndPan;
        bool mapBothCorners;
        bool expectedResult;
        SRECT expectedScreen;
        // Compared only when expectedResult is true; the refused cases fill it in just to complete
        // the row.
        SRECT expectedSource;
    };
    // The software fit gives 240 + 100 x 1.40625 = 380.6, cut to 380, and 240 + 200 x 1.40625 =
    // 521.25, cut to 521. With one corner mapped, the stage size is added instead: 380 + 1024 =
    // 1404. Zoom 2 shows 320 x 240 of the 640 x 480 frame, and a pan of 1 moves it to the right
    // edge. Zoom 8 shows 80 x 60, centred. Clipping keeps 200 of 400 columns, so half the source
    // width stays. Flipping turns 10 to 110 into 768 - 110 to 768 - 10.
    const PlacementCase cases[] = {
        {"windowed, as requested", 0, false, true, {10, 330, 20, 260}, {1, 1, 0, 0}, true, true, {10, 330, 20, 260}, {0, 640, 0, 480}},
        // 4:3 stage on a 16:9 screen in software rendering: pillarboxed, the plane scaled by 1080/768 and
        // shifted by the 240-pixel side bar.
        {"full screen fit, software", 0, true, false, {100, 200, 100, 200}, {1, 1, 0, 0}, true, true, {380, 521, 140, 281}, {0, 640, 0, 480}},
        {"full screen on the GPU is not fitted", 0, true, true, {100, 200, 100, 200}, {1, 1, 0, 0}, true, true, {100, 200, 100, 200}, {0, 640, 0, 480}},
        {"fit maps the size only", IVideoPlane::MapSizeOnly, true, false, {100, 200, 100, 200}, {1, 1, 0, 0}, true, true, {100, 200, 100, 200}, {0, 640, 0, 480}},
        {"one corner mapped, the stage size added", 0, true, false, {100, 200, 100, 200}, {1, 1, 0, 0}, false, true, {380, 1404, 140, 908}, {0, 640, 0, 480}},
        {"zoom 2 with pan right", 0, false, true, {0, 100, 0, 100}, {2, 2, 1, 0}, true, true, {0, 100, 0, 100}, {320, 640, 120, 360}},
        {"zoom beyond 8 stops at 8", 0, false, true, {0, 100, 0, 100}, {16, 16, 0, 0}, true, true, {0, 100, 0, 100}, {280, 360, 210, 270}},
        {"clip and crop the right edge", IVideoPlane::ClipAndCrop, false, true, {824, 1224, 0, 300}, {1, 1, 0, 0}, true, true, {824, 1024, 0, 300}, {0, 320, 0, 480}},
        {"flip vertically", IVideoPlane::FlipVertically, false, true, {0, 100, 10, 110}, {1, 1, 0, 0}, true, true, {0, 100, 658, 758}, {0, 640, 0, 480}},
        {"wholly right of the bounds", 0, false, true, {1100, 1200, 0, 100}, {1, 1, 0, 0}, true, false, {1100, 1200, 0, 100}, {0, 640, 0, 480}},
        {"wholly above the bounds", 0, false, true, {0, 100, -100, 0}, {1, 1, 0, 0}, true, false, {0, 100, -100, 0}, {0, 640, 0, 480}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeView view;
        view.fullScreen = c.fullScreen;
        view.gpu = c.gpu;
        // Full-screen cases get a 16:9 area and a 4:3 stage, so the fit has bars to add; windowed
        // cases keep the 1024 x 768 defaults.
        if (c.fullScreen) {
            view.area = {0, 0, SRECT{0, 1920, 0, 1080}};
            view.stage = SRECT{0, 1024, 0, 768};
        }
        TestPlane plane(&view);
        plane.flags = c.flags;
        // Sets the frame size, from which the uncropped source rectangle 0 to 640 by 0 to 480
        // follows.
        plane.resizeFrames(640, 480);
        plane.setRequestedRect(c.requested);
        plane.setZoomAndPan(c.zoomAndPan[0], c.zoomAndPan[1], c.zoomAndPan[2], c.zoomAndPan[3]);
        SRECT screen{0, 0, 0, 0};
        SRECT source{0, 0, 0, 0};
        EXPECT_EQ(plane.computeRectangles(screen, source, c.mapBothCorners), c.expectedResult);
        // Checked for refused cases too: a rectangle wholly outside the bounds is still reported
        // as requested.
        EXPECT_EQ(screen, c.expectedScreen);
        if (c.expectedResult) {
            EXPECT_EQ(source, c.expectedSource);
        }
    }
}

TEST(VideoPlaneTest, FullScreenFitAndOffsets) {
    FakeView view;
    view.fullScreen = true;
    view.stage = SRECT{0, 1024, 0, 768};
    TestPlane plane(&view);
    struct FitCase {
        SRECT bounds;
        SRECT expected;
    };
    // The stage is 4:3. On 1920 x 1080 the height limits it: 1080 x 4 / 3 = 1440 columns, leaving
    // bars of (1920 - 1440) / 2 = 240. On 1024 x 1024 the width limits it: 768 rows, with bars of
    // 128.
    const FitCase cases[] = {
        {{0, 1920, 0, 1080}, {240, 1680, 0, 1080}},  // pillarbox
        {{0, 1024, 0, 1024}, {0, 1024, 128, 896}},   // letterbox
        {{0, 2048, 0, 1536}, {0, 2048, 0, 1536}},    // same shape: height-limited, no bars
    };
    for (const FitCase& c : cases) {
        SRECT fitted{0, 0, 0, 0};
        EXPECT_TRUE(plane.fitToStage(c.bounds, fitted));
        EXPECT_EQ(fitted, c.expected);
    }
    view.stage = SRECT{SRECT::kEmpty, 0, 0, 0};
    SRECT unused{0, 0, 0, 0};
    EXPECT_FALSE(plane.fitToStage(SRECT{0, 10, 0, 10}, unused));

    // In full screen the offset is taken relative to the bounds' origin; a plane that keeps the
    // view's offset adds it as reported.
    view.area = {50, 60, SRECT{40, 1064, 30, 798}};
    plane.resizeFrames(16, 16);
    plane.setRequestedRect(SRECT{50, 60, 40, 50});
    SRECT screen{0, 0, 0, 0};
    SRECT source{0, 0, 0, 0};
    ASSERT_TRUE(plane.computeRectangles(screen, source, true));
    // The offset is 50 - 40 = 10 across and 60 - 30 = 30 down, so 50 becomes 60 and 40 becomes 70.
    EXPECT_EQ(screen, (SRECT{60, 70, 70, 80}));
    // The bounds are moved to the origin and keep their size: 1064 - 40 = 1024 by 798 - 30 = 768.
    EXPECT_EQ(plane.bounds(), (SRECT{0, 1024, 0, 768}));
    plane.flags = IVideoPlane::KeepViewOffset;
    ASSERT_TRUE(plane.computeRectangles(screen, source, true));
    // Now the full offset of 50 and 60 is added: 50 + 50 = 100 across, 40 + 60 = 100 down.
    EXPECT_EQ(screen, (SRECT{100, 110, 100, 110}));
}

TEST(VideoPlaneTest, UpdateAppliesOnlyChanges) {
    FakeView view;
    TestPlane plane(&view);
    plane.resizeFrames(64, 64);
    plane.setRequestedRect(SRECT{0, 64, 0, 64});
    plane.update(false, true);
    EXPECT_EQ(plane.applied, 1);
    EXPECT_TRUE(plane.lastResult());
    // Nothing has changed since the last call, so the count stays at 1; the next call passes true
    // first, which applies the rectangles regardless.
    plane.update(false, true);
    EXPECT_EQ(plane.applied, 1);
    plane.update(true, true);
    EXPECT_EQ(plane.applied, 2);
    plane.detach();
    // After detaching, the result turns from true to false. That counts as a change, so it is
    // applied without being forced.
    plane.update(false, true);
    EXPECT_EQ(plane.applied, 3);
    EXPECT_FALSE(plane.lastResult());
    TestPlane viewless(nullptr);
    SRECT screen{0, 0, 0, 0};
    SRECT source{0, 0, 0, 0};
    EXPECT_FALSE(viewless.computeRectangles(screen, source, true));
}

TEST(VideoPlaneTest, ColorSpace) {
    int32_t code = 0;
    // Even positions give half the position, odd ones 16 more than that half: position 5 gives 16
    // + 2 = 18.
    const int32_t expected[] = {0, 16, 1, 17, 2, 18, 3, 19};
    for (int32_t position = 0; position < 8; ++position) {
        EXPECT_TRUE(IVideoPlane::colorSpaceCode(code, position));
        EXPECT_EQ(code, expected[position]);
    }
    EXPECT_FALSE(IVideoPlane::colorSpaceCode(code, 8));
    EXPECT_FALSE(IVideoPlane::colorSpaceCode(code, -1));

    TestPlane plane(nullptr);
    bool fullRange = false;
    struct SpaceCase {
        int32_t index;
        float blackLevel;
        int32_t code;
        bool fullRange;
    };
    // Indices 2 and 3 come back unchanged, while 4 and 19 give -1 although colorSpace() still
    // returns true. The range follows the black level: 0 is full range, 16 is not. One plane
    // serves all cases, so each call must replace the earlier setting.
    for (const SpaceCase& c : {SpaceCase{2, 0.0f, 2, true}, SpaceCase{3, 16.0f, 3, false}, SpaceCase{4, 0.0f, -1, true},
                               SpaceCase{19, 0.0f, -1, true}}) {
        plane.setColorSpace(nullptr, 0, c.index, c.blackLevel);
        EXPECT_TRUE(plane.colorSpace(code, fullRange));
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(fullRange, c.fullRange);
    }
}

TEST(VideoPlaneTest, FrameRing) {
    // The ring works without a view; only the rectangles need one.
    TestPlane plane(nullptr);
    // Two slots at first; each further simultaneous request grows the ring, up to 24.
    std::vector<VideoFrameSurface*> frames;
    // Nothing is given back in this loop, so an acquired frame must count as in use at once, and
    // frames[i] ends up being the surface of slot i.
    for (int request = 0; request < FrameRingPlane::kMaximumSlots; ++request) {
        VideoFrameSurface* frame = plane.acquireFrame(8, 8);
        ASSERT_NE(frame, nullptr) << request;
        frames.push_back(frame);
    }
    EXPECT_EQ(plane.slotCount(), 24);
    EXPECT_EQ(plane.acquireFrame(8, 8), nullptr);
    // A freed slot is found again, starting after the last shown, and refreshed, not created.
    plane.setInUse(5, false);
    // The search begins at slot 4, which is in use, and then finds slot 5.
    plane.setLastSlot(3);
    plane.events.clear();
    EXPECT_EQ(plane.acquireFrame(8, 8), frames[5]);
    EXPECT_EQ(plane.events, std::vector<char>{'r'});
    // An index of -1 asks for the slot after the last shown, here 3 + 1 = 4. Once resizing has
    // forgotten the last shown, the same call gives slot 0.
    EXPECT_EQ(plane.frameAt(-1), frames[4]);
    EXPECT_EQ(plane.frameAt(24), nullptr);
    EXPECT_EQ(plane.frameAt(-2), nullptr);
    // Resizing refreshes every slot and forgets the last shown.
    plane.events.clear();
    EXPECT_TRUE(plane.resizeFrames(16, 16));
    EXPECT_EQ(plane.events.size(), 24u);
    EXPECT_EQ(plane.frameAt(-1), frames[0]);
    // Only unused slots are destroyed.
    for (int slot = 0; slot < 20; ++slot) plane.setInUse(slot, false);
    plane.events.clear();
    plane.releaseUnusedFrames();
    // Slots 0 to 19 were freed above; 20 to 23 are still in use, so they keep their frames and
    // slot 21 can still be fetched.
    EXPECT_EQ(plane.events.size(), 20u);
    EXPECT_EQ(plane.frameAt(0), nullptr);
    EXPECT_EQ(plane.frameAt(21), frames[21]);
}

}  // namespace
}  // namespace lumio
