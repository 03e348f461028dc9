// The stage's layout in its view: the stage size and resize events by scale mode and API level, and the
// zoom commands. The cases are the player's own rules (no independent oracle).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "player/view/View.h"
#include "player/view/ViewClient.h"
#include "player/view/ViewLayout.h"
#include "player/view/ViewStage.h"
#include "render/window/DisplayList.h"
#include "render/window/StageScaling.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

// A view of the size a test sets.
class LayoutTestClient final : public ViewClient {
public:
    void getViewRect(SRECT& out) const override { out = bounds; }
    [[nodiscard]] bool isFullScreen() const override { return fullScreen; }
    SRECT bounds{0, 400, 0, 300};
    bool fullScreen = false;
};

// Counts the resize events.
class LayoutTestStage final : public ViewStage {
public:
    [[nodiscard]] bool hasScriptStage() const override { return false; }
    void dispatchRenderEvent() override {}
    void dispatchStageVideoAvailability(const char*, const char*, const char*) override {}
    void setVSyncAvailability(bool) override {}
    void updateViewLayout(int32_t) override {}
    void dispatchResize() override { ++resizes; }
    int32_t resizes = 0;
};

class ViewLayoutTest : public PlayerFixture {
protected:
    // A 550 x 400 movie in a view of 400 x 300 pixels.
    struct Layout {
        explicit Layout(CorePlayer& player) : window(nullptr), view(player, window, stage) {
            auto owned = std::make_unique<LayoutTestClient>();
            client = owned.get();
            view.setViewClient(std::move(owned));
            layout = std::make_unique<ViewLayout>(player, window, view, stage, frame);
        }
        SRECT frame{0, 11000, 0, 8000};
        DisplayList window;
        LayoutTestStage stage;
        View view;
        LayoutTestClient* client = nullptr;
        std::unique_ptr<ViewLayout> layout;
    };
};

TEST_F(ViewLayoutTest, TheStageFollowsTheViewOnlyInNoScaleModeOrForOldContent) {
    struct Case {
        int32_t apiVersion;
        uint32_t scaleMode;
        int32_t width, height;  // the stage after the view became 320 x 240
        int32_t resizes;        // events: the first layout, then the change
    };
    const Case cases[] = {
        {9, 0, 550, 400, 0},  // default mode: the movie's frame size, no events
        {9, 3, 320, 240, 2},
        {8, 0, 320, 240, 2},
        {1, 2, 320, 240, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.apiVersion) + " mode " + std::to_string(c.scaleMode));
        TestPlayer& player = makePlayer();
        player.apiVersion = c.apiVersion;
        Layout l(player);
        l.layout->setScaleMode(c.scaleMode);
        l.layout->updateViewLayout(ViewLayout::kLayoutPlain);
        l.client->bounds = SRECT{0, 320, 0, 240};
        l.layout->updateViewLayout(ViewLayout::kLayoutPlain);
        // The same size again sends nothing.
        l.layout->updateViewLayout(ViewLayout::kLayoutPlain);
        EXPECT_EQ(l.layout->stageWidth(), c.width);
        EXPECT_EQ(l.layout->stageHeight(), c.height);
        EXPECT_EQ(l.stage.resizes, c.resizes);
    }
}

TEST_F(ViewLayoutTest, ScriptFlagsLayTheStageOutOnlyWhenTheyChange) {
    TestPlayer& player = makePlayer();
    player.apiVersion = 9;
    Layout l(player);
    l.layout->updateViewLayout(ViewLayout::kLayoutPlain);
    EXPECT_EQ(l.layout->stageWidth(), 550);
    // No scale, aligned top left: the stage takes the view's size at once, with one event.
    const uint32_t noScaleTopLeft = ViewLayout::kNoScaleMode | kAlignTop | kAlignLeft;
    l.layout->setStageFlags(noScaleTopLeft);
    EXPECT_EQ(l.layout->stageFlags(), noScaleTopLeft);
    EXPECT_EQ(l.layout->stageWidth(), 400);
    EXPECT_EQ(l.stage.resizes, 1);
    // The same flags lay nothing out: the view's new size is not seen.
    l.client->bounds = SRECT{0, 320, 0, 240};
    l.layout->setStageFlags(noScaleTopLeft);
    EXPECT_EQ(l.layout->stageWidth(), 400);
    // Back to the default mode: the movie's frame size, without an event.
    l.layout->setStageFlags(kAlignTop);
    EXPECT_EQ(l.layout->scaleMode(), 0u);
    EXPECT_EQ(l.layout->stageWidth(), 550);
    EXPECT_EQ(l.stage.resizes, 1);
}

TEST_F(ViewLayoutTest, ZoomCommands) {
    struct Case {
        const char* name;
        bool paused;
        void (*command)(ViewLayout&);
        SRECT zoom;
        uint32_t scaleMode;
    };
    const Case cases[] = {
        // Zooming out by 2 around the centre of the frame covers all of it: no zoom.
        {"zoom out", false, [](ViewLayout& l) { l.zoomBy(ViewLayout::kZoomOutFactor, nullptr); }, SRECT{}, 0},
        // Zooming in by a half around the centre.
        {"zoom in", false, [](ViewLayout& l) { l.zoomBy(ViewLayout::kZoomInFactor, nullptr); }, SRECT{2750, 8250, 2000, 6000}, 0},
        // Near a corner the rectangle is shifted inside the frame.
        {"zoom in at a corner", false, [](ViewLayout& l) { l.zoomTo(2000, 1000, SPOINT{100, 7900}); },
         SRECT{0, 2000, 7000, 8000}, 0},
        {"actual size", false, [](ViewLayout& l) { l.zoomToActualSize(true); }, SRECT{0, 8000, 0, 6000}, 0},
        {"actual size without full size", false, [](ViewLayout& l) { l.zoomToActualSize(false); }, SRECT{}, 3},
        {"paused", true, [](ViewLayout& l) { l.zoomBy(ViewLayout::kZoomInFactor, nullptr); }, SRECT{}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPlayer& player = makePlayer();
        Layout l(player);
        // Every command but the refused one leaves the no-scale mode.
        l.layout->setScaleMode(ViewLayout::kNoScaleMode);
        player.setPaused(c.paused);
        c.command(*l.layout);
        EXPECT_EQ(l.layout->zoomRect(), c.zoom);
        EXPECT_EQ(l.layout->scaleMode(), c.scaleMode);
    }
}

TEST_F(ViewLayoutTest, FullScreenSourceSidesAreCutAt2880) {
    TestPlayer& player = makePlayer();
    Layout l(player);
    struct Case {
        SRECT given, stored;
    };
    const Case cases[] = {
        {SRECT{0, 4000, 0, 300}, SRECT{0, 2880, 0, 300}},
        {SRECT{-100, 2780, 10, 3000}, SRECT{-100, 2780, 10, 2890}},
        {SRECT{0, 2879, 0, 2879}, SRECT{0, 2879, 0, 2879}},
    };
    for (const Case& c : cases) {
        l.layout->setFullScreenSourceRect(c.given.xmin, c.given.xmax, c.given.ymin, c.given.ymax);
        EXPECT_EQ(l.layout->fullScreenSourceRect(), c.stored);
    }
}

// In full screen a source rectangle replaces the view: the stage is drawn unscaled (20 twips a pixel,
// times the anti-aliasing factor of 4) with the rectangle's top left corner at the origin. Out of full
// screen, or without a rectangle, the stage is laid out in the view as before (shown whole: 400 / 550).
TEST_F(ViewLayoutTest, AFullScreenSourceRectangleTakesTheViewsPlace) {
    struct Case {
        bool fullScreen;
        SRECT source;
        bool inSource;
    };
    const Case cases[] = {
        {false, SRECT{100, 500, 50, 350}, false},
        {true, SRECT{}, false},
        {true, SRECT{100, 500, 50, 350}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fullScreen << " " << c.source.xmin);
        TestPlayer& player = makePlayer();
        Layout l(player);
        l.layout->updateViewLayout(0);
        const MATRIX inView = l.window.stageMatrix();
        l.client->fullScreen = c.fullScreen;
        l.layout->setFullScreenSourceRect(c.source.xmin, c.source.xmax, c.source.ymin, c.source.ymax);
        l.layout->updateViewLayout(0);
        const MATRIX& m = l.window.stageMatrix();
        EXPECT_NEAR(m.linearAsFloat().a, c.inSource ? 4.0f / 20 : 4.0f * 400 / 11000, 1e-4);
        EXPECT_NEAR(m.linearAsFloat().d, m.linearAsFloat().a, 1e-6);
        EXPECT_EQ(m.tx, c.inSource ? -400 : inView.tx);
        EXPECT_EQ(m.ty, c.inSource ? -200 : inView.ty);
    }
}

}  // namespace
}  // namespace lumio::testing
