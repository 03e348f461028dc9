// The displays of a view report to their player's telemetry, looked up at each report so a telemetry
// installed later hears them too: a GL display its device's metrics when it starts and its present's
// spans, the CPU display the span of its present.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <memory>
#include <string>
#include <vector>

#include "player/core/MediaComponentManager.h"
#include "player/view/CpuViewDisplayContext.h"
#include "player/view/GLViewDisplayContext.h"
#include "player/view/View.h"
#include "player/view/ViewStage.h"
#include "render/gpu/BitmapSurface.h"
#include "render/gpu/gl/OpenGLDisplayContext.h"
#include "render/window/DisplayList.h"
#include "tests/render/gpu/gl/support/GLTestHost.h"
#include "tests/support/player/RecordingTelemetry.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

using DisplayTelemetryTest = PlayerFixture;

TEST_F(DisplayTelemetryTest, GLMetricsAndPresentSpansReachThePlayersTelemetry) {
    test::GLTestHost host(64, 48);
    LUMIO_REQUIRE_GL(host);
    TestPlayer& player = makePlayer();
    std::vector<std::string> log;
    player.setTelemetry(std::make_unique<RecordingTelemetry>(log));
    DisplayList window(nullptr);
    std::unique_ptr<GLViewDisplayContext> display =
        GLViewDisplayContext::create(GLViewDisplayContext::Kind::Direct, player, window, host, 64, 48);
    ASSERT_NE(display, nullptr);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), ".platform.gpu.kind=opengles2");
    const auto written = [&](const std::string& prefix) {
        return std::count_if(log.begin(), log.end(),
                             [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    };
    for (const char* metric : {".platform.gpu.vendor=", ".platform.gpu.renderer=", ".platform.gpu.version=",
                               ".platform.gpu.shadinglanguageversion="}) {
        EXPECT_EQ(written(metric), 1) << metric;
    }

    log.clear();
    display->present();
    EXPECT_EQ(log, (std::vector<std::string>{"begin .rend.screen", "begin .rend.gl.swap", "end .rend.gl.swap",
                                             "end .rend.screen"}));
    EXPECT_EQ(host.frames, 1);

    // Without telemetry the present still shows its frame; a telemetry installed afterwards hears
    // the next one.
    player.setTelemetry(nullptr);
    display->present();
    EXPECT_EQ(host.frames, 2);
    std::vector<std::string> later;
    player.setTelemetry(std::make_unique<RecordingTelemetry>(later));
    display->present();
    EXPECT_EQ(later.size(), 4u);
    EXPECT_EQ(later.front(), "begin .rend.screen");
}

// A media component counting what it hears of the GPU context, appended to the player's components
// for as long as it lives.
class GpuListeningComponent final : public MediaComponent {
public:
    explicit GpuListeningComponent(MediaComponentManager& components) : components_(components) {
        components_.append(*this);
    }
    ~GpuListeningComponent() override { components_.remove(*this); }
    GpuListeningComponent(const GpuListeningComponent&) = delete;
    GpuListeningComponent& operator=(const GpuListeningComponent&) = delete;
    bool doWork() override { return false; }
    void gpuLost() override { ++lost; }
    void gpuRestored() override { ++restored; }
    int lost = 0;
    int restored = 0;

private:
    MediaComponentManager& components_;
};

// Once announced (as a view announces the display it takes), a GPU display of either kind tells the
// player's media components that its resources exist, then of their loss and return, but not of
// the release its own making runs through, nor of a restore once the view released it; a loss the
// display does not come back from is told once, not again as the display goes.
TEST_F(DisplayTelemetryTest, MediaComponentsHearOfTheDisplaysContextLossAndReturn) {
    test::GLTestHost host(32, 32);
    LUMIO_REQUIRE_GL(host);
    TestPlayer& player = makePlayer();
    GpuListeningComponent component(player.mediaComponents());
    DisplayList window(nullptr);
    for (const auto kind : {GLViewDisplayContext::Kind::Gpu, GLViewDisplayContext::Kind::Direct}) {
        component.lost = component.restored = 0;
        std::unique_ptr<GLViewDisplayContext> display = GLViewDisplayContext::create(kind, player, window, host, 32, 32);
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(component.lost + component.restored, 0) << "made: nothing was lost";
        display->announceMediaGpuResources();
        EXPECT_EQ(component.restored, 1) << "announced";
        ASSERT_TRUE(display->glDisplay()->loseAndRestoreContext([&] { return host.replaceContext(); }));
        EXPECT_EQ(component.lost, 1);
        EXPECT_EQ(component.restored, 2);
        display->releaseMediaGpuResources();
        EXPECT_EQ(component.lost, 2) << "the display goes";
        // Released, the display's device restores unheard; taken again, its resources are told once.
        ASSERT_TRUE(display->glDisplay()->loseAndRestoreContext([&] { return host.replaceContext(); }));
        EXPECT_EQ(component.lost, 2);
        EXPECT_EQ(component.restored, 2) << "no view holds the display";
        display->announceMediaGpuResources();
        EXPECT_EQ(component.restored, 3) << "taken again";
        display->releaseMediaGpuResources();
        EXPECT_EQ(component.lost, 3);
        display = GLViewDisplayContext::create(kind, player, window, host, 32, 32);
        ASSERT_NE(display, nullptr);
        display->announceMediaGpuResources();
        EXPECT_FALSE(display->glDisplay()->loseAndRestoreContext([] { return false; }));
        EXPECT_EQ(component.lost, 4) << "lost, not back";
        display->releaseMediaGpuResources();
        EXPECT_EQ(component.lost, 4) << "told once: not again as the display goes";
        EXPECT_EQ(component.restored, 4);
    }
}

// A stage without script, whose layout nobody watches.
class UnwatchedViewStage final : public ViewStage {
public:
    [[nodiscard]] bool hasScriptStage() const override { return false; }
    void dispatchRenderEvent() override {}
    void dispatchStageVideoAvailability(const char*, const char*, const char*) override {}
    void setVSyncAvailability(bool) override {}
    void updateViewLayout(int32_t) override {}
};

// Through a view, the display alone tells the media components, each change once: its resources
// exist as the view takes it, are lost and back while it shows it, and go with it; a loss and return
// before a view took it are not told.
TEST_F(DisplayTelemetryTest, AViewsDisplayTellsOfItsResourcesOnceEach) {
    test::GLTestHost host(32, 32);
    LUMIO_REQUIRE_GL(host);
    TestPlayer& player = makePlayer();
    GpuListeningComponent component(player.mediaComponents());
    DisplayList window(nullptr);
    UnwatchedViewStage stage;
    View view(player, window, stage);
    for (const bool lostBeforeTaken : {false, true}) {
        SCOPED_TRACE(lostBeforeTaken ? "lost and back before the view took it" : "taken as made");
        component.lost = component.restored = 0;
        std::unique_ptr<GLViewDisplayContext> display =
            GLViewDisplayContext::create(GLViewDisplayContext::Kind::Direct, player, window, host, 32, 32);
        ASSERT_NE(display, nullptr);
        if (lostBeforeTaken) {
            ASSERT_TRUE(display->glDisplay()->loseAndRestoreContext([&] { return host.replaceContext(); }));
            EXPECT_EQ(component.lost + component.restored, 0) << "told before a view took it";
        }
        view.attachDisplayContext(std::move(display));
        EXPECT_EQ(component.restored, 1);
        // A loss and return while the view shows it are told.
        ASSERT_TRUE(view.displayContext()->glDisplay()->loseAndRestoreContext([&] { return host.replaceContext(); }));
        EXPECT_EQ(component.lost, 1);
        EXPECT_EQ(component.restored, 2);
        view.releaseDisplayContext();
        EXPECT_EQ(component.lost, 2);
        EXPECT_EQ(component.restored, 2);
    }
}

// The span holds the whole hand-over of the frame, whose rows run bottom up in RGBA bytes.
TEST_F(DisplayTelemetryTest, TheCpuPresentIsTheScreenSpan) {
    TestPlayer& player = makePlayer();
    std::vector<std::string> log;
    std::vector<uint8_t> shown;
    std::unique_ptr<CpuViewDisplayContext> display =
        CpuViewDisplayContext::create(player, 2, 2, [&](int32_t, int32_t, std::span<const uint8_t> rgba) {
            log.emplace_back("frame");
            shown.assign(rgba.begin(), rgba.end());
        });
    ASSERT_NE(display, nullptr);
    // Top row: opaque red, half-covering green; bottom row: blue, clear (premultiplied ARGB words).
    const uint32_t pixels[4] = {0xffff0000u, 0x80008000u, 0xff0000ffu, 0x00000000u};
    BitmapSurface& surface = display->surface();
    ASSERT_TRUE(surface.lock());
    for (int32_t y = 0; y < 2; ++y) {
        std::memcpy(surface.lockedBits() + static_cast<ptrdiff_t>(surface.rowBytes()) * y, pixels + 2 * y, 8);
    }
    surface.unlock();

    display->present();
    EXPECT_EQ(log, (std::vector<std::string>{"frame"})) << "no telemetry, the frame all the same";
    log.clear();
    player.setTelemetry(std::make_unique<RecordingTelemetry>(log));
    display->present();
    EXPECT_EQ(log, (std::vector<std::string>{"begin .rend.screen", "frame", "end .rend.screen"}));
    EXPECT_EQ(shown, (std::vector<uint8_t>{0, 0, 255, 255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 128, 0, 128}));
}

}  // namespace
}  // namespace lumio::testing
