#include <vector>

#include "platform/host/HostTextEditor.h"
#include "platform/host/NotificationCenter.h"
#include "shell/ios/FieldEditorOverlay.h"
#include "tests/shell/ios/ShellPlayerFixture.h"

namespace ios::testing {
namespace {

class StageViewTest : public ShellPlayerFixture {};

TEST_F(StageViewTest, TheClockStartsAtCreationAndOnlyARestartChangesIt) {
    using Clock = CTStageView::Clock;
    struct Case {
        bool displayLinkSupported;
        Clock atCreation;
        size_t timersAtCreation;
    };
    for (const Case& c : {Case{true, Clock::displayLink, 0}, Case{false, Clock::fastTimer, 1}}) {
        CTStageView& view = makeView(c.displayLinkSupported);
        EXPECT_EQ(view.clock(), c.atCreation);
        EXPECT_EQ(loop_.pendingTimers(), c.timersAtCreation);
        // A running clock is never replaced by a start.
        view.startAnimation(true);
        EXPECT_EQ(view.clock(), c.atCreation);
        view.restartAnimation(true);
        EXPECT_EQ(view.clock(), Clock::slowTimer);
        EXPECT_EQ(loop_.pendingTimers(), 1u);
        view.restartAnimation(false);
        EXPECT_EQ(view.clock(), c.atCreation);
        view.stopAnimation();
        EXPECT_EQ(view.clock(), Clock::none);
        EXPECT_EQ(loop_.pendingTimers(), 0u);
        views_.clear();
    }
}

TEST_F(StageViewTest, TheFirstTickMakesThePlayerAndUnloadingDropsIt) {
    CTStageView& view = makeView();
    EXPECT_EQ(view.existingPlayer(), nullptr);
    runFrame();
    ASSERT_NE(view.existingPlayer(), nullptr);
    EXPECT_EQ(factoryCalls, 1);
    CTPlayer& player = *view.existingPlayer();
    EXPECT_EQ(player.stageView(), &view);
    EXPECT_EQ(player.runLoop(), &loop_);
    EXPECT_EQ(player.hostString(), std::optional<std::string>(""));
    runFrame();
    EXPECT_EQ(factoryCalls, 1);
    view.unloadMovie();
    EXPECT_EQ(view.existingPlayer(), nullptr);
    runFrame();
    EXPECT_EQ(factoryCalls, 2);
}

TEST_F(StageViewTest, ThePlayerReportsItsFirstFrameOnceAndSizesTheContent) {
    int posts = 0;
    const auto observer =
        host::NotificationCenter::defaultCenter().observe(CTStageView::kDidLoadNotification, [&] { ++posts; });
    CTStageView& view = makeView();
    // A player without a movie runs no frame and reports nothing.
    runFrame();
    EXPECT_EQ(posts, 0);
    ASSERT_TRUE(view.loadMovieWithUrl("app:/Main.lmv"));
    for (int frame = 0; frame < 5; ++frame) runFrame();
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(view.existingPlayer()->didLoadSent());
    // The first frame lays the view out: the content takes the size the view shows, so that the
    // player's pixels are the view's.
    EXPECT_EQ(view.contentSize(), (ViewSize{640, 480}));
    // Each report by the view posts again.
    view.didLoad();
    EXPECT_EQ(posts, 2);
    host::NotificationCenter::defaultCenter().stopObserving(observer);
}

TEST_F(StageViewTest, TheLayerHoldsTheContentCentredAndScaledToTheView) {
    struct Case {
        ViewSize content;
        bool autoScales;
        ViewSize scale;
    };
    for (const Case& c : {Case{{640, 480}, true, {1, 1}}, Case{{320, 240}, true, {2, 2}}, Case{{1280, 240}, true, {0.5, 2}},
                          Case{{320, 240}, false, {1, 1}}}) {
        CTStageView& view = makeView();
        view.setAutoScalesContent(c.autoScales);
        view.setContentSize(c.content);
        EXPECT_EQ(view.layerBounds(), c.content);
        EXPECT_EQ(view.layerPosition(), (ViewSize{320, 240}));
        EXPECT_EQ(view.layerScale(), c.scale) << c.content.width << "x" << c.content.height;
        views_.clear();
    }
}

// A controller that keeps the chain's state, as the standalone view controller does.
class RecordingController final : public CTResponder {
public:
    [[nodiscard]] int64_t orientation() const override { return orientation_; }
    void setOrientation(int64_t orientation) override { orientation_ = orientation; }
    [[nodiscard]] int32_t aspectRatio() const override { return kAspectRatioLandscape; }
    [[nodiscard]] bool isFullScreen() const override { return fullScreen_; }
    void setFullScreen(bool fullScreen) override { fullScreen_ = fullScreen; }

private:
    int64_t orientation_ = 1;
    bool fullScreen_ = false;
};

TEST_F(StageViewTest, OrientationAndFullScreenComeFromTheResponderChain) {
    CTStageView& view = makeView();
    // Without a controller the view is the top of its chain: defaults, and setters do nothing.
    view.setFullScreen(true);
    view.setOrientation(3);
    EXPECT_FALSE(view.isFullScreen());
    EXPECT_EQ(view.orientation(), 0);
    EXPECT_EQ(view.aspectRatio(), kAspectRatioAny);
    EXPECT_FALSE(view.autoOrients());
    EXPECT_FALSE(view.isReorienting());
    // Through a middle responder to the controller.
    RecordingController controller;
    CTResponder middle(&controller);
    view.setNextResponder(&middle);
    view.setFullScreen(true);
    view.setOrientation(4);
    EXPECT_TRUE(view.isFullScreen());
    EXPECT_EQ(view.orientation(), 4);
    EXPECT_EQ(view.aspectRatio(), kAspectRatioLandscape);
    runFrame();
    EXPECT_TRUE(view.existingPlayer()->isFullScreen());
    view.setNextResponder(nullptr);
}

TEST_F(StageViewTest, AFieldEditorOverlayDrawsOverItsWholePlaceWhenTheStageIsScaledMoreAcross) {
    CTPlayer& player = makePlayer();
    host::HostTextEditor editor(false);
    editor.setText(u"WWWWWWWWWWWW");
    editor.setStyle({"Verdana", false, false, 16, 0xFF000000, host::HostTextEditor::Alignment::kLeft});
    FieldEditorOverlay overlay(player);
    overlay.show(editor, 0, 0, 40, 24, nullptr);
    // Twice as many device pixels across as down: a place of 80 x 24 at a vertical scale of 1.
    constexpr int32_t kWidth = 80, kHeight = 24;
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight, 0);
    overlay.drawOverlay(pixels.data(), kWidth, kHeight, kWidth, 0, 0, kWidth, kHeight, 1);
    int32_t rightmostInk = -1;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            if ((pixels[static_cast<size_t>(y) * kWidth + x] >> 24) != 0) rightmostInk = std::max(rightmostInk, x);
        }
    }
    EXPECT_GT(rightmostInk, 70);  // the text runs on past 40 pixels, to the place's right edge
    overlay.hide();
}

}  // namespace
}  // namespace ios::testing
