// The view's display without the host: display creation by render mode, the rendering pass and its
// frame bracket, surfaces, mouse lock, the stage-video plane count, video planes and the stage-video
// device rectangle, with a recording client and display context. The cases are the view's own rules
// (no independent oracle for these sequences).
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "media/video/SoftwareStageVideoPlane.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/GCWeakRef.h"
#include "api/media/StageVideoObject.h"
#include "media/video/VideoDecoder.h"
#include "player/core/ApiClassTable.h"
#include "player/core/ProcessGlobals.h"
#include "player/view/CpuViewDisplayContext.h"
#include "player/view/GLViewDisplayContext.h"
#include "player/view/View.h"
#include "player/view/ViewClient.h"
#include "player/view/ViewStage.h"
#include "player/vm/PlayerToplevel.h"
#include "render/bitmap/SBitmapCore.h"
#include "render/bitmap/SoftwarePlane.h"
#include "render/bitmap/YuvToRgb.h"
#include "render/gpu/BitmapSurface.h"
#include "render/gpu/GPURenderParams.h"
#include "render/gpu/IGPURenderInterface.h"
#include "platform/gl/GLDispatch.h"
#include "render/gpu/gl/OpenGLDisplayContext.h"
#include "render/gpu/gl/VideoPlaneSlots.h"
#include "render/software/RColor.h"
#include "render/software/REdgeList.h"
#include "render/software/Rasterizer.h"
#include "render/window/DisplayList.h"
#include "render/window/StageScaling.h"
#include "render/window/StageTree.h"
#include "tests/media/video/VideoDoubles.h"
#include "tests/player/vm/PlayerVmFixture.h"
#include "tests/render/gpu/gl/support/GLTestHost.h"
#include "tests/support/player/TestPlayer.h"
#include "vm/core/ClassClosure.h"

namespace lumio::testing {
namespace {

using ViewLog = std::vector<std::string>;

// The GPU render calls of a GPU display context: the end of a glyph frame goes to the log.
class DisplayTestGpu final : public GpuRenderInterface {
public:
    explicit DisplayTestGpu(ViewLog& log) : log_(log) {}
    bool beginDrawing(BitmapSurface&, const SRECT*, int32_t, uint32_t, int32_t) override { return true; }
    void endDrawing(BitmapSurface&) override {}
    void endGlyphFrame() override { log_.push_back("end glyph frame"); }

private:
    ViewLog& log_;
};

// A display context whose window surface is memory and whose calls go to the log.
class DisplayTestContext final : public ViewDisplayContext, private DisplayContext {
public:
    DisplayTestContext(ViewLog& log, bool gpu, int32_t width, int32_t height)
        : log_(log), gpu_(gpu), surface_(MemoryBitmapSurface::create(width, height, 2)), gpuCalls_(log) {}
    ~DisplayTestContext() override { log_.push_back("display destroyed"); }

    [[nodiscard]] DisplayContext& windowContext() override { return *this; }
    [[nodiscard]] bool isGpu() const override { return gpu_; }
    [[nodiscard]] uint32_t drawMode() const override { return gpu_ ? 3 : 1; }
    [[nodiscard]] bool surfaceValid() const override { return true; }
    [[nodiscard]] SRECT surfaceRect() const override { return SRECT{0, surface_->width(), 0, surface_->height()}; }
    [[nodiscard]] bool needsResize(int32_t width, int32_t height) const override {
        return width != surface_->width() || height != surface_->height();
    }
    [[nodiscard]] bool resize(int32_t width, int32_t height) override {
        log_.push_back("resize " + std::to_string(width) + "x" + std::to_string(height));
        surface_ = MemoryBitmapSurface::create(width, height, 2);
        return true;
    }
    [[nodiscard]] bool hasFrameToOpen() const override { return frameToOpen; }
    void openFrame(int32_t reason) override { log_.push_back("begin frame " + std::to_string(reason)); }
    void closeFrame() override { log_.push_back("end frame"); }
    void drawRect(DisplayList&, const SRECT& r) override {
        log_.push_back("draw " + std::to_string(r.xmin) + "," + std::to_string(r.xmax) + "," + std::to_string(r.ymin) +
                       "," + std::to_string(r.ymax));
    }
    void present() override { log_.push_back("present"); }
    [[nodiscard]] std::unique_ptr<BitmapSurface> createSurface(int32_t width, int32_t height, uint32_t format,
                                                               int32_t) override {
        log_.push_back("display surface");
        return MemoryBitmapSurface::create(width, height, format);
    }

    [[nodiscard]] int32_t planeCount() const override { return planes; }
    [[nodiscard]] std::unique_ptr<VideoSurface> createVideoTexture(int32_t width, int32_t height,
                                                                  uint32_t flags) override {
        log_.push_back("display video texture");
        return makesVideoTextures ? std::make_unique<SurfaceDouble>(width, height, flags) : nullptr;
    }

    bool frameToOpen = false;
    int32_t planes = 0;
    bool makesVideoTextures = false;

private:
    [[nodiscard]] BitmapSurface* windowSurface() override { return surface_.get(); }
    [[nodiscard]] GpuRenderInterface* renderInterface() override { return gpu_ ? &gpuCalls_ : nullptr; }

    ViewLog& log_;
    bool gpu_;
    std::unique_ptr<MemoryBitmapSurface> surface_;
    DisplayTestGpu gpuCalls_;
};

// The shell's side: a drawable of the size given, GPU contexts refused unless allowed.
class DisplayTestClient final : public ViewClient {
public:
    explicit DisplayTestClient(ViewLog& log) : log_(log) {}

    [[nodiscard]] bool isFullScreen() const override { return fullScreen; }
    void getViewRect(SRECT& out) const override { out = drawable; }
    void getDrawableRect(SRECT& out) const override { out = drawable; }
    [[nodiscard]] std::unique_ptr<ViewDisplayContext> createDisplayContext(bool useGpu, uint32_t renderMode,
                                                                           int32_t& width, int32_t& height) override {
        log_.push_back(std::string(useGpu ? "gpu" : "cpu") + " context in mode " + std::to_string(renderMode));
        if (refuseDisplays || (useGpu && !gpuAvailable)) return nullptr;
        auto made = std::make_unique<DisplayTestContext>(log_, useGpu, width, height);
        lastDisplay = made.get();
        return made;
    }
    [[nodiscard]] std::unique_ptr<BitmapSurface> createSurface(int32_t width, int32_t height, uint32_t format,
                                                               int32_t) override {
        log_.push_back("client surface");
        return MemoryBitmapSurface::create(width, height, format);
    }
    [[nodiscard]] std::unique_ptr<VideoSurface> createVideoTexture(int32_t width, int32_t height,
                                                                  uint32_t flags) override {
        log_.push_back("client video texture");
        return std::make_unique<SurfaceDouble>(width, height, flags);
    }
    [[nodiscard]] bool canDraw() override { return true; }
    [[nodiscard]] bool finishDraw() override { return true; }
    void fillBackground(uint32_t rgb) override { log_.push_back("fill " + std::to_string(rgb)); }

    bool fullScreen = false;
    bool gpuAvailable = false;
    bool refuseDisplays = false;
    SRECT drawable{0, 40, 0, 30};
    DisplayTestContext* lastDisplay = nullptr;

private:
    ViewLog& log_;
};

class DisplayTestStage final : public ViewStage {
public:
    explicit DisplayTestStage(ViewLog& log) : log_(log) {}
    [[nodiscard]] bool hasScriptStage() const override { return scripts; }
    void dispatchRenderEvent() override { log_.push_back("render event"); }
    void dispatchStageVideoAvailability(const char* availability, const char* reason, const char* driver) override {
        log_.push_back(std::string("stage video ") + availability + " " + reason + " " + driver);
    }
    void setVSyncAvailability(bool) override {}
    void updateViewLayout(int32_t reason) override { log_.push_back("layout " + std::to_string(reason)); }
    void noteTelemetry(std::string_view metric, std::string_view value) override {
        if (metric == ".rend.display.mode") modeNames.emplace_back(value);
    }
    void dispatchFullScreen(bool fullScreen, bool interactive) override {
        log_.push_back(std::string("fullScreen ") + (fullScreen ? "on" : "off") + (interactive ? " interactive" : ""));
    }
    bool dispatchOrientationChanging(const char* before, const char* after) override {
        log_.push_back(std::string("orientationChanging ") + before + " " + after);
        return preventRotation;
    }
    void dispatchOrientationChange(const char* before, const char* after) override {
        log_.push_back(std::string("orientationChange ") + before + " " + after);
    }

    bool scripts = false;
    bool preventRotation = false;
    std::vector<std::string> modeNames;

private:
    ViewLog& log_;
};

// Sets "DisableHWVideoPlanes" for a scope and restores it after, also when an assertion ends a test early.
class HardwarePlanesSetting {
public:
    HardwarePlanesSetting(ProcessGlobals& globals, bool disabled)
        : setting_(globals.settings().hwVideoPlanesDisabled), saved_(setting_) {
        setting_ = disabled;
    }
    ~HardwarePlanesSetting() { setting_ = saved_; }
    HardwarePlanesSetting(const HardwarePlanesSetting&) = delete;
    HardwarePlanesSetting& operator=(const HardwarePlanesSetting&) = delete;

private:
    bool& setting_;
    bool saved_;
};

class ViewDisplayTest : public PlayerFixture {
protected:
    // A view of a stage window of player, with a recording client and stage.
    struct ViewUnderTest {
        ViewUnderTest(CorePlayer& player, ViewLog& log) : window(nullptr), stage(log), view(player, window, stage) {
            auto owned = std::make_unique<DisplayTestClient>(log);
            client = owned.get();
            view.setViewClient(std::move(owned));
        }
        DisplayList window;
        DisplayTestStage stage;
        View view;
        DisplayTestClient* client = nullptr;
    };

    ViewLog log;
};

TEST_F(ViewDisplayTest, DisplayCreationTriesGpuByModeAndNamesTheMode) {
    struct Case {
        uint32_t mode;
        bool fullScreen;
        bool hardwareDisabled;
        ViewLog asked;
        const char* modeName;
    };
    const std::vector<Case> cases{
        {0, false, false, {"cpu context in mode 0"}, "auto"},
        {0, true, false, {"gpu context in mode 0", "cpu context in mode 0"}, "fullscreen"},
        {1, false, false, {"cpu context in mode 1"}, "cpu"},
        // The client is asked for the mode itself: "gpu" and "direct" make different contexts.
        {2, false, false, {"gpu context in mode 2", "cpu context in mode 2"}, "gpu"},
        {3, false, false, {"gpu context in mode 3", "cpu context in mode 3"}, "direct"},
        {3, false, true, {"cpu context in mode 3"}, "direct"},
        {4, false, false, {"cpu context in mode 4"}, "windowless"},
        {9, false, false, {"cpu context in mode 9"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.fullScreen ? " full screen" : ""));
        globals_.settings().hardwareAccelerationDisabled = c.hardwareDisabled;
        TestPlayer& player = makePlayer();
        ViewUnderTest v(player, log);
        v.view.setRenderMode(c.mode);
        v.client->fullScreen = c.fullScreen;
        log.clear();
        const std::unique_ptr<ViewDisplayContext> made = v.view.createDisplayContext(v.client->drawable);
        ASSERT_NE(made, nullptr);
        EXPECT_FALSE(made->isGpu());
        EXPECT_EQ(log, c.asked);
        EXPECT_EQ(v.stage.modeNames, std::vector<std::string>{c.modeName});
        EXPECT_EQ(v.view.hardwareAllowed(), !c.hardwareDisabled);
    }
}

TEST_F(ViewDisplayTest, AnEmptyOrZeroWidthDrawableMakesNoDisplay) {
    TestPlayer& player = makePlayer();
    ViewUnderTest v(player, log);
    EXPECT_EQ(v.view.createDisplayContext(SRECT{}), nullptr);
    EXPECT_EQ(v.view.createDisplayContext(SRECT{5, 5, 0, 30}), nullptr);
    EXPECT_TRUE(log.empty());
    // With a display made, a drawable of zero width answers false and leaves the display alone.
    ASSERT_TRUE(v.view.updateDisplay(false));
    ViewDisplayContext* display = v.view.displayContext();
    log.clear();
    v.client->drawable = SRECT{0, 0, 0, 30};
    EXPECT_FALSE(v.view.updateDisplay(false));
    EXPECT_EQ(v.view.displayContext(), display);
    EXPECT_TRUE(log.empty());
    // A new size resizes it in place and lays the stage out again.
    v.client->drawable = SRECT{0, 50, 0, 20};
    EXPECT_TRUE(v.view.updateDisplay(false));
    EXPECT_EQ(v.view.displayContext(), display);
    EXPECT_EQ(log, (ViewLog{"resize 50x20", "layout 0"}));
}

TEST_F(ViewDisplayTest, AFailedModeSwitchFallsBackOnceToTheDisplaysOwnMode) {
    TestPlayer& player = makePlayer();
    ViewUnderTest v(player, log);
    ASSERT_TRUE(v.view.updateDisplay(false));  // a CPU display in mode auto
    // The view now wants "direct": the CPU display cannot switch, so it is dropped.
    v.view.setRenderMode(3);
    log.clear();
    (void)v.view.updateDisplay(false);
    // The host makes no GPU display: the CPU one made again is kept, and the next pass adopts its mode.
    ASSERT_NE(v.view.displayContext(), nullptr);
    EXPECT_FALSE(v.view.displayContext()->isGpu());
    EXPECT_TRUE(v.view.updateDisplay(false));
    EXPECT_EQ(v.view.renderMode(), 1u);
    EXPECT_EQ(log, (ViewLog{"display destroyed", "gpu context in mode 3", "cpu context in mode 3", "layout 0"}));
}

TEST_F(ViewDisplayTest, TheRenderingPassDrawsTheDirtyRectanglesAndPresentsOnce) {
    TestPlayer& player = makePlayer();
    ViewUnderTest v(player, log);
    v.stage.scripts = true;
    v.view.render();
    // The first pass makes the display (the whole surface is dirty), then draws and presents it.
    EXPECT_EQ(log, (ViewLog{"render event", "cpu context in mode 0", "layout 0",
                            "stage video unavailable wModeIncompatible unknown", "draw 0,40,0,30", "begin frame 4",
                            "present", "end frame"}));
    log.clear();
    // Nothing changed: the render event only.
    v.view.render();
    EXPECT_EQ(log, (ViewLog{"render event"}));
    log.clear();
    // A change in supersampled pixels is drawn in device pixels, grown by two for the anti-aliased fringe.
    const int32_t f = v.window.antialiasScale();
    v.window.invalidateRect(SRECT{f * 4, f * 10, f * 2, f * 6});
    v.view.render();
    EXPECT_EQ(log, (ViewLog{"render event", "draw 2,12,0,8", "begin frame 4", "present", "end frame"}));
}

// On a GPU display the frame presented ends the glyph frame (the glyph atlas's pages drawn in it
// take new glyphs again), once a pass however many rectangles it drew.
TEST_F(ViewDisplayTest, AGpuPassEndsItsGlyphFrameOnceWhenItPresents) {
    TestPlayer& player = makePlayer();
    ViewUnderTest v(player, log);
    v.stage.scripts = true;
    v.client->gpuAvailable = true;
    v.view.setRenderMode(2);
    v.view.render();
    ASSERT_NE(v.client->lastDisplay, nullptr);
    ASSERT_TRUE(v.client->lastDisplay->isGpu());
    const auto present = std::find(log.begin(), log.end(), "present");
    ASSERT_NE(present, log.end());
    EXPECT_EQ(ViewLog(present, log.end()), (ViewLog{"present", "end glyph frame", "end frame"}));
    log.clear();
    const int32_t f = v.window.antialiasScale();
    v.window.invalidateRect(SRECT{0, f * 4, 0, f * 4});
    v.window.invalidateRect(SRECT{f * 30, f * 36, f * 20, f * 26});
    v.view.render();
    EXPECT_EQ(std::count(log.begin(), log.end(), "end glyph frame"), 1) << ::testing::PrintToString(log);
}

TEST_F(ViewDisplayTest, APassWhoseDisplayCannotBeMadeAsksTheClientOnce) {
    TestPlayer& player = makePlayer();
    ViewUnderTest v(player, log);
    v.client->refuseDisplays = true;
    v.view.render();
    EXPECT_EQ(log, (ViewLog{"cpu context in mode 0"}));
}

TEST_F(ViewDisplayTest, NothingIsDrawnWhileALifecycleBitIsSetButAPendingFrameIsOpened) {
    struct Case {
        const char* name;
        void (CorePlayer::*set)(bool);
    };
    for (const Case& c : {Case{"off screen", &CorePlayer::setOffscreen}, Case{"background", &CorePlayer::setInBackground},
                          Case{"forced pause", &CorePlayer::setForcedPause}}) {
        SCOPED_TRACE(c.name);
        TestPlayer& player = makePlayer();
        ViewUnderTest v(player, log);
        ASSERT_TRUE(v.view.updateDisplay(false));
        v.client->lastDisplay->frameToOpen = true;
        (player.*c.set)(true);
        v.window.invalidateAll();
        log.clear();
        v.view.render();
        EXPECT_EQ(log, (ViewLog{"begin frame 20", "end frame"}));
    }
}

TEST_F(ViewDisplayTest, HostNewsReachesTheStagesScriptsOnly) {
    TestPlayer& player = makePlayer();
    ViewUnderTest v(player, log);
    // Without the stage's scripts nothing is dispatched and nothing is prevented.
    v.stage.preventRotation = true;
    EXPECT_FALSE(v.view.dispatchOrientationChanging("default", "rotatedLeft"));
    v.view.onFullScreen(true, false);
    EXPECT_TRUE(log.empty());
    v.stage.scripts = true;
    EXPECT_TRUE(v.view.dispatchOrientationChanging("default", "rotatedLeft"));
    v.stage.preventRotation = false;
    EXPECT_FALSE(v.view.dispatchOrientationChanging("default", "rotatedRight"));
    v.view.dispatchOrientationChange("default", "rotatedRight");
    v.view.onFullScreen(true, true);
    EXPECT_EQ(log, (ViewLog{"orientationChanging default rotatedLeft", "orientationChanging default rotatedRight",
                            "orientationChange default rotatedRight", "fullScreen on interactive"}));
}

TEST_F(ViewDisplayTest, SurfacesComeFromTheDisplayOrWithTheFlagFromTheClient) {
    TestPlayer& player = makePlayer();
    ViewUnderTest v(player, log);
    EXPECT_EQ(v.view.createSurface(8, 8, 2, 0), nullptr);
    EXPECT_NE(v.view.createSurface(8, 8, 2, View::kClientSurfaceFlag), nullptr);
    EXPECT_EQ(log, (ViewLog{"client surface"}));
    ASSERT_TRUE(v.view.updateDisplay(false));
    log.clear();
    EXPECT_NE(v.view.createSurface(8, 8, 2, 0), nullptr);
    EXPECT_EQ(log, (ViewLog{"display surface"}));
}

// Mouse-lock hooks recorded by a player.
class MouseLockPlayer final : public CorePlayer {
public:
    MouseLockPlayer(ProcessGlobals& globals, pelgc::GC& gc) : CorePlayer(globals, gc, nullptr) {}
    void mouseLockChanged(bool locked) override { changes.push_back(locked); }
    std::vector<bool> changes;
};

TEST_F(ViewDisplayTest, MouseLockHoldsOnlyInFullScreenOutsideModalPauses) {
    struct Case {
        bool fullScreen;
        int32_t modalPauses;
        bool wanted;
        bool locked;
        std::vector<bool> changes;
    };
    const Case cases[] = {
        {true, 0, true, true, {true}},
        {false, 0, true, false, {}},  // not full screen: no lock and no platform call
        {true, 1, true, false, {}},
        {true, 0, false, false, {}},
    };
    for (const Case& c : cases) {
        auto player = std::make_unique<MouseLockPlayer>(globals_, gc());
        ViewUnderTest v(*player, log);
        v.client->fullScreen = c.fullScreen;
        for (int32_t i = 0; i < c.modalPauses; ++i) player->beginModalPause();
        v.view.setMouseLock(c.wanted);
        EXPECT_EQ(v.view.isMouseLocked(), c.locked);
        EXPECT_EQ(player->changes, c.changes);
    }
    // Leaving full screen releases a lock at the next question.
    auto player = std::make_unique<MouseLockPlayer>(globals_, gc());
    ViewUnderTest v(*player, log);
    v.client->fullScreen = true;
    v.view.setMouseLock(true);
    v.client->fullScreen = false;
    EXPECT_FALSE(v.view.isMouseLocked());
    EXPECT_EQ(player->changes, (std::vector<bool>{true, false}));
}

TEST_F(ViewDisplayTest, StageVideoDeviceRectanglesRoundAndSaturate) {
    TestPlayer& player = makePlayer();
    ViewUnderTest v(player, log);
    // The stage of 40 x 30 pixels shown at five times its size (exactly, in float) in a 200 x 150 view.
    v.window.setStageMatrix(SRECT{0, 800, 0, 600}, SRECT{0, 200, 0, 150}, 2, kScaleModeShowAll);
    constexpr double kEmptyEdge = SRECT::kEmpty;
    constexpr double kHuge = 1e300;
    struct Case {
        double rect[4];  // xmin, ymin, xmax, ymax in stage pixels
        bool enabled;
        SRECT expected;
    };
    const Case cases[] = {
        {{1, 2, 11, 7}, true, SRECT{5, 55, 10, 35}},
        {{0.5, 0, 1.5, 1}, true, SRECT{2, 8, 0, 5}},  // 2.5 rounds to 2 (ties to even), 7.5 to 8
        {{3, 3, 3, 9}, true, SRECT{0, 0, 0, 0}},        // width 0
        {{1, 2, 11, 7}, false, SRECT{0, 0, 0, 0}},
        {{kEmptyEdge, 0, 10, 10}, true, SRECT{}},
        {{-kHuge, 0, kHuge, 10}, true, SRECT{INT32_MIN, INT32_MAX, 0, 50}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(v.view.stageVideoDeviceRect(c.rect, c.enabled), c.expected) << c.rect[0] << " " << c.rect[2];
    }
}

// The stage's StageVideos get the display's hardware planes while "DisableHWVideoPlanes" is off and it
// has some; otherwise one software plane when the setting is on or the content is above version 25.
TEST_F(ViewDisplayTest, StageVideoPlaneCountFollowsTheDisplayTheSettingAndTheVersion) {
    struct Case {
        bool display;
        int32_t displayPlanes;
        bool hardwareDisabled;
        int32_t version;
        int32_t expected;
    };
    // A negative count from the display gives none.
    const Case cases[] = {
        {false, 0, false, 25, 0}, {false, 0, false, 26, 1}, {false, 0, true, 10, 1},  {true, 0, false, 25, 0},
        {true, 2, false, 10, 2},  {true, 2, true, 10, 1},   {true, -1, false, 30, 0}, {true, 0, false, 26, 1},
    };
    for (const Case& c : cases) {
        const HardwarePlanesSetting setting(globals_, c.hardwareDisabled);
        TestPlayer& player = makePlayer();
        auto content = std::make_unique<TestContent>();
        content->version = c.version;
        player.setContent(std::move(content));
        ViewUnderTest v(player, log);
        if (c.display) {
            auto display = std::make_unique<DisplayTestContext>(log, false, 40, 30);
            display->planes = c.displayPlanes;
            v.view.attachDisplayContext(std::move(display));
        }
        EXPECT_EQ(v.view.stageVideoPlaneCountAvailable(), c.expected)
            << c.display << " " << c.displayPlanes << " " << c.hardwareDisabled << " " << c.version;
        // The plane made for a video draws its diagnostic markers exactly under the setting.
        const std::unique_ptr<SoftwarePlane> plane = v.view.acquireVideoPlane();
        ASSERT_NE(plane, nullptr);
        plane->setFrameSize(16, 8);
        int32_t rowBytes = 0;
        ASSERT_NE(plane->lockFrameBuffer(0, 0, rowBytes), nullptr);
        plane->markFrame();
        EXPECT_EQ(plane->frame()->markersDrawn(), c.hardwareDisabled);
    }
}

// A video decoder's texture comes from the display context, else (unless the caller takes no fallback)
// from the client; with hardware planes disabled, a caller that takes no fallback asks neither.
TEST_F(ViewDisplayTest, VideoTexturesComeFromTheDisplayThenTheClient) {
    struct Case {
        bool display;
        bool displayMakes;
        bool hardwareDisabled;
        bool noFallback;
        ViewLog asked;
        bool made;
    };
    const Case cases[] = {
        {true, true, false, false, {"display video texture"}, true},
        {true, true, false, true, {"display video texture"}, true},
        {true, true, true, false, {"display video texture"}, true},
        {true, true, true, true, {}, false},
        {true, false, false, true, {"display video texture"}, false},
        {true, false, false, false, {"display video texture", "client video texture"}, true},
        {false, false, false, false, {"client video texture"}, true},
        {false, false, false, true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.display) + std::to_string(c.displayMakes) + std::to_string(c.hardwareDisabled) +
                     std::to_string(c.noFallback));
        const HardwarePlanesSetting setting(globals_, c.hardwareDisabled);
        ViewUnderTest v(makePlayer(), log);
        if (c.display) {
            auto display = std::make_unique<DisplayTestContext>(log, true, 40, 30);
            display->makesVideoTextures = c.displayMakes;
            v.view.attachDisplayContext(std::move(display));
        }
        log.clear();
        const std::unique_ptr<VideoSurface> texture =
            v.view.createVideoTexture(16, 8, VideoFrameTarget::kSoftwareSurfaceFlags, c.noFallback);
        EXPECT_EQ(log, c.asked);
        ASSERT_EQ(texture != nullptr, c.made);
        if (texture != nullptr) {
            EXPECT_EQ(texture->width(), 16);
            EXPECT_EQ(static_cast<SurfaceDouble&>(*texture).flags, VideoFrameTarget::kSoftwareSurfaceFlags);
        }
    }
}

class ViewStageVideoTest : public PlayerVmFixture {
protected:
    ProcessGlobals globals;
    VirtualClock clock;
};

// A StageVideo can outlive its view (the player closing, the root movie reloading): the view takes its
// plane back when it clears the stage's videos or goes, and the video then answers without one.
TEST_F(ViewStageVideoTest, AStageVideoWhoseViewGoesAnswersWithoutItsPlane) {
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  const HardwarePlanesSetting setting(globals, true);
                  const auto player = std::make_unique<TestPlayer>(globals, gc(), clock);
                  vexcore::ClassClosure* stageVideoClass = core.apiClasses().get(ApiClass::StageVideo);
                  for (const bool clearedFirst : {false, true}) {
                      vexcore::Atom receiver[] = {stageVideoClass->toAtom()};
                      auto* video = static_cast<vexcore::StageVideoObject*>(
                          vexcore::atomObject(stageVideoClass->construct(0, receiver)));
                      {
                          ViewLog log;
                          DisplayList window(nullptr);
                          DisplayTestStage stage(log);
                          View view(*player, window, stage);
                          view.attachStageVideo(0, video);
                          EXPECT_NE(video->plane(), nullptr);
                          EXPECT_EQ(view.stageVideoCount(), 1);
                          if (clearedFirst) {
                              view.clearStageVideos();
                              EXPECT_EQ(view.stageVideoCount(), 0);
                          }
                      }
                      EXPECT_EQ(video->plane(), nullptr) << clearedFirst;
                      EXPECT_FALSE(video->hasStageVideoPlane());
                      EXPECT_EQ(video->videoSize().width, 0);
                  }
              }),
              "");
}

// The script objects a view refers to (an attached StageVideo, the IME client, the soft keyboard's
// owner) stay with it through a reap that finds them on no stack, the script holding none (a root alone
// does not keep a counted object from a reap), and go with the first reap after the view lets them go.
TEST_F(ViewStageVideoTest, TheViewsScriptObjectsOutliveAReapThatFindsThemOnNoStack) {
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  const HardwarePlanesSetting setting(globals, true);
                  const auto player = std::make_unique<TestPlayer>(globals, gc(), clock);
                  vexcore::ClassClosure* stageVideoClass = core.apiClasses().get(ApiClass::StageVideo);
                  vexcore::Atom receiver[] = {stageVideoClass->toAtom()};
                  vexcore::ScriptObject* video = vexcore::atomObject(stageVideoClass->construct(0, receiver));
                  vexcore::ScriptObject* imeClient = core.engineToplevel()->newArray(nullptr, 0);
                  vexcore::ScriptObject* keyboardOwner = core.engineToplevel()->newArray(nullptr, 0);
                  pelgc::GCWeakRef* watches[] = {gc().getWeakRef(video), gc().getWeakRef(imeClient),
                                                 gc().getWeakRef(keyboardOwner)};
                  const pelgc::GCRoot watchRoot(&gc(), watches, sizeof(watches));
                  ViewLog log;
                  DisplayList window(nullptr);
                  DisplayTestStage stage(log);
                  View view(*player, window, stage);
                  view.attachStageVideo(0, video);
                  view.setIMEClient(imeClient);
                  view.setSoftKeyboardOwner(keyboardOwner);
                  gc().reap(false);
                  for (const pelgc::GCWeakRef* watch : watches) EXPECT_FALSE(watch->isNull());
                  view.clearStageVideos();
                  view.setIMEClient(nullptr);
                  view.setSoftKeyboardOwner(nullptr);
                  gc().reap(false);
                  for (const pelgc::GCWeakRef* watch : watches) EXPECT_TRUE(watch->isNull());
              }),
              "");
}

// The planes of attached StageVideos (paused: no new frame asks for a layout) are placed and clipped
// again after the display is resized.
TEST_F(ViewStageVideoTest, AResizePlacesThePausedStageVideosPlanesAgain) {
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  const HardwarePlanesSetting setting(globals, true);
                  const auto player = std::make_unique<TestPlayer>(globals, gc(), clock);
                  vexcore::ClassClosure* stageVideoClass = core.apiClasses().get(ApiClass::StageVideo);
                  vexcore::Atom receiver[] = {stageVideoClass->toAtom()};
                  auto* video = static_cast<vexcore::StageVideoObject*>(
                      vexcore::atomObject(stageVideoClass->construct(0, receiver)));
                  ViewLog log;
                  DisplayList window(nullptr);
                  DisplayTestStage stage(log);
                  View view(*player, window, stage);
                  auto owned = std::make_unique<DisplayTestClient>(log);
                  DisplayTestClient* client = owned.get();
                  view.setViewClient(std::move(owned));
                  view.attachStageVideo(0, video);
                  view.render();
                  EXPECT_FALSE(view.stageVideoDirty());
                  // The same size lays nothing out again; a new one does.
                  EXPECT_TRUE(view.updateDisplay(false));
                  EXPECT_FALSE(view.stageVideoDirty());
                  client->drawable = SRECT{0, 50, 0, 20};
                  EXPECT_TRUE(view.updateDisplay(false));
                  EXPECT_TRUE(view.stageVideoDirty());
                  view.render();
                  EXPECT_FALSE(view.stageVideoDirty());
                  view.clearStageVideos();
              }),
              "");
}

// The shell's side for a display the test makes: a fixed drawable and view area, every context from
// the factory.
class PlaneDisplayClient final : public ViewClient {
public:
    using Factory = std::function<std::unique_ptr<ViewDisplayContext>()>;
    PlaneDisplayClient(SRECT drawable, SRECT area, Factory factory)
        : drawable_(drawable), area_(area), factory_(std::move(factory)) {}
    [[nodiscard]] bool isFullScreen() const override { return false; }
    void getViewRect(SRECT& out) const override { out = area_; }
    void getDrawableRect(SRECT& out) const override { out = drawable_; }
    [[nodiscard]] std::unique_ptr<ViewDisplayContext> createDisplayContext(bool, uint32_t, int32_t&,
                                                                           int32_t&) override {
        return factory_();
    }
    [[nodiscard]] std::unique_ptr<BitmapSurface> createSurface(int32_t, int32_t, uint32_t, int32_t) override {
        return nullptr;
    }
    [[nodiscard]] bool canDraw() override { return true; }
    [[nodiscard]] bool finishDraw() override { return true; }

private:
    SRECT drawable_;
    SRECT area_;
    Factory factory_;
};

// A stage with one solid rectangle (stage pixels, colour ARGB) over its colour, or nothing when the
// rectangle is empty, drawn alike by the rasteriser and by the GPU. The GPU pass leaves out the
// stage matrix: the stages it is used with are unscaled and unmoved, stage pixels being the
// window's.
class RectStageTree final : public StageTree {
public:
    RectStageTree(const SRECT& rect, uint32_t argb) : rect_(rect), argb_(argb) {}
    void boundsPass(DisplayList&, const MATRIX&) override {}
    void drawPass(DisplayList&, Rasterizer& raster, const MATRIX& stage, const SRECT*, bool) override {
        if (rect_.isEmpty()) return;
        fill_.setSolid(nullptr, static_cast<uint8_t>(argb_ >> 16), static_cast<uint8_t>(argb_ >> 8),
                       static_cast<uint8_t>(argb_), static_cast<uint8_t>(argb_ >> 24));
        fill_.order = 1;
        fill_.prepare(&raster);
        edges_.clear();
        const auto at = [&](int32_t x, int32_t y) { return stage.transformPoint(SPOINT{x * 20, y * 20}); };
        edges_.addLine(at(rect_.xmin, rect_.ymin), at(rect_.xmin, rect_.ymax), &fill_);
        edges_.addLine(at(rect_.xmax, rect_.ymin), at(rect_.xmax, rect_.ymax), &fill_);
        raster.addShapeEdges(edges_.head(), &fill_);
    }
    [[nodiscard]] bool drawsOnGpu(int32_t) override { return true; }
    void gpuDrawPass(DisplayList&, IGPURenderInterface& renderer, const MATRIX&, const SRECT&) override {
        if (rect_.isEmpty()) return;
        GPURenderParams colour;
        colour.setColor(argb_);
        const auto scale = static_cast<float>(renderer.renderScale());
        if (renderer.setupFill(GPURenderRecord{}, nullptr, 0, colour, nullptr, 0, nullptr)) {
            (void)renderer.drawQuad(static_cast<float>(rect_.xmin) * scale, static_cast<float>(rect_.ymin) * scale,
                                    static_cast<float>(rect_.xmax) * scale, static_cast<float>(rect_.ymax) * scale);
        }
    }

private:
    SRECT rect_;
    uint32_t argb_;
    RColor fill_;
    REdgeList edges_;
};

// An 8 x 4 frame of eight colours, decoded into a StageVideo's plane, shows at the
// StageVideo's viewport in the window's pixels, under nothing but a hole the stage leaves in its
// background: drawn in software into the frame of a CPU display or of the "direct" kind with
// hardware planes disabled, and on the GL display's own plane otherwise (under the rasterised stage
// of the "direct" kind, under the GPU-drawn frame of the "gpu" kind, whose software plane of
// hardware planes disabled goes on that plane too). Outside the viewport the stage colour shows; a
// translucent stage rectangle over part of the viewport blends over the picture and the colour.
// Two StageVideos overlap in their depth order, the first of the list above the second: on the GL
// display's planes of two indexes, and in software on the CPU display, which has no slot for
// either (the videos were given planes while a display of two planes was shown). A view whose area
// is smaller than the window clips the pictures to it, in software and on the GL display's planes,
// also on a later frame that redraws one small changed rectangle only (the plane's clip cut to it, the
// stage drawn inside it alone).
TEST_F(ViewStageVideoTest, AFrameShowsAtItsStageVideosViewportInTheWindowsPixels) {
    constexpr int32_t kWidth = 32;
    constexpr int32_t kHeight = 16;
    constexpr uint32_t kStageColour = 0x3366ccu;
    constexpr uint32_t kShapeColour = 0x80ff2000u;
    // Stage pixels: over the viewport's left half and top three rows, and the stage colour beside.
    constexpr SRECT kShape{4, 12, 2, 7};
    // A view area that cuts the first viewport's right and bottom edges.
    constexpr SRECT kWindow{0, kWidth, 0, kHeight};
    constexpr SRECT kClip{0, 14, 0, 7};
    // A rectangle reaching past that area, and a small change over the edge of both.
    constexpr SRECT kWideShape{4, 20, 2, 9};
    constexpr SRECT kChange{12, 16, 5, 8};
    constexpr SRECT kClipAgain{10, 14, 5, 7};
    struct Case {
        const char* name;
        uint32_t renderMode;  // 1 cpu, 2 gpu, 3 direct
        bool hardwareDisabled;
        int32_t scale;  // viewport pixels per frame pixel
        SRECT shape;    // empty: none
        int32_t videos;
        SRECT area;     // the view's area, which clips the pictures
        SRECT changed;  // redrawn alone on a second frame (stage pixels); empty: none
    };
    const Case cases[] = {
        {"cpu display, at twice the frame's size, under a rectangle", 1, false, 2, kShape, 1, kWindow, {}},
        {"direct display, its own plane, under a rectangle", 3, false, 1, kShape, 1, kWindow, {}},
        {"direct display, hardware planes disabled", 3, true, 1, {}, 1, kWindow, {}},
        {"gpu display, its own plane, under a rectangle", 2, false, 1, kShape, 1, kWindow, {}},
        {"gpu display, hardware planes disabled", 2, true, 1, {}, 1, kWindow, {}},
        {"cpu display, two videos in software, under a rectangle", 1, false, 1, kShape, 2, kWindow, {}},
        {"direct display, two planes of its own, under a rectangle", 3, false, 1, kShape, 2, kWindow, {}},
        {"gpu display, two planes of its own", 2, false, 1, {}, 2, kWindow, {}},
        {"cpu display, clipped to the view's area, under a rectangle", 1, false, 2, kShape, 1, kClip, {}},
        {"direct display, two planes of its own clipped to the view's area", 3, false, 1, {}, 2, kClip, {}},
        {"gpu display, its own plane clipped to the view's area", 2, false, 1, {}, 1, kClip, {}},
        {"gpu display, a clipped plane under a rectangle, one change redrawn", 2, false, 1, kWideShape, 1, kClip,
         kChange},
    };
    test::GLTestHost host(kWidth, kHeight);
    EXPECT_EQ(withCore([&](PlayerVmCore& core) {
                  const auto player = std::make_unique<TestPlayer>(globals, gc(), clock);
                  // Content of version 33, whose stage gets a software plane when the display offers none.
                  player->setContent(std::make_unique<TestContent>());
                  vexcore::ClassClosure* stageVideoClass = core.apiClasses().get(ApiClass::StageVideo);
                  for (const Case& c : cases) {
                      SCOPED_TRACE(c.name);
                      if (c.renderMode != 1 && !host.usable()) continue;
                      const HardwarePlanesSetting setting(globals, c.hardwareDisabled);
                      // A frame that redraws part of the window needs the rest kept from the frame before.
                      host.description.retainedAllowed = !c.changed.isEmpty();
                      ViewLog log;
                      DisplayList window(nullptr);
                      DisplayTestStage stage(log);
                      View view(*player, window, stage);
                      view.setRenderMode(c.renderMode);
                      std::vector<uint8_t> cpuFrame;
                      view.setViewClient(std::make_unique<PlaneDisplayClient>(
                          kWindow, c.area, [&]() -> std::unique_ptr<ViewDisplayContext> {
                              if (c.renderMode == 1) {
                                  return CpuViewDisplayContext::create(
                                      *player, kWidth, kHeight,
                                      [&](int32_t, int32_t, std::span<const uint8_t> rgba) {
                                          cpuFrame.assign(rgba.begin(), rgba.end());
                                      });
                              }
                              return GLViewDisplayContext::create(c.renderMode == 2 ? GLViewDisplayContext::Kind::Gpu
                                                                                    : GLViewDisplayContext::Kind::Direct,
                                                                  *player, window, host, kWidth, kHeight);
                          }));
                      RectStageTree tree(c.shape, kShapeColour);
                      window.setTree(&tree);
                      window.setView(&view);
                      window.setBackgroundColor(kStageColour, -1);
                      window.setStageMatrix({0, kWidth * 20, 0, kHeight * 20}, SRECT{0, kWidth, 0, kHeight}, 0,
                                            kScaleModeShowAll);
                      // Several videos get their planes while a display of two planes is shown.
                      if (c.videos > 1) {
                          auto twoPlanes = std::make_unique<DisplayTestContext>(log, false, kWidth, kHeight);
                          twoPlanes->planes = 2;
                          view.attachDisplayContext(std::move(twoPlanes));
                      }
                      // Each video: its viewport (stage pixels), depth and picture (RGB words).
                      struct Shown {
                          vexcore::StageVideoObject* video;
                          int32_t left, top, scale;
                          SBitmapCore* picture;
                          SRECT clip;
                          [[nodiscard]] bool covers(int32_t x, int32_t y) const {
                              return x >= left && (x - left) / scale < 8 && y >= top && (y - top) / scale < 4 &&
                                     x >= clip.xmin && x < clip.xmax && y >= clip.ymin && y < clip.ymax;
                          }
                          [[nodiscard]] uint32_t rgb(int32_t x, int32_t y) const {
                              const uint8_t* p = picture->lockedBits() + (y - top) / scale * picture->rowBytes() +
                                                 (x - left) / scale * 4;
                              return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
                          }
                      };
                      std::vector<Shown> videos;
                      for (int32_t index = 0; index < c.videos; ++index) {
                          vexcore::Atom receiver[] = {stageVideoClass->toAtom()};
                          auto* video = static_cast<vexcore::StageVideoObject*>(
                              vexcore::atomObject(stageVideoClass->construct(0, receiver)));
                          view.attachStageVideo(index, video);
                          ASSERT_NE(video->plane(), nullptr);
                          // The second lies below and to the right of the first, under it by depth.
                          const Shown place{video, 8 + 4 * index, 4 + 2 * index, c.scale, nullptr, c.area};
                          video->viewX = place.left;
                          video->viewY = place.top;
                          video->viewRight = place.left + 8 * c.scale;
                          video->viewBottom = place.top + 4 * c.scale;
                          video->depth = 3 - 2 * index;
                          // A checkerboard of light and dark pixels, each 2 x 2 block of its own hue.
                          std::vector<uint8_t> luma(8 * 4);
                          for (int32_t i = 0; i < 32; ++i) {
                              luma[static_cast<size_t>(i)] = (i % 8 + i / 8) % 2 ? 60 : 180;
                          }
                          std::vector<uint8_t> blueDifference(4 * 2);
                          std::vector<uint8_t> redDifference(4 * 2);
                          for (size_t i = 0; i < blueDifference.size(); ++i) {
                              blueDifference[i] = static_cast<uint8_t>(60 + 20 * i + 50 * index);
                              redDifference[i] = static_cast<uint8_t>(200 - 15 * i - 90 * index);
                          }
                          const YuvPlanes frame{
                              luma.data(), blueDifference.data(), redDifference.data(), 8, 4, 4, 8, 4};
                          auto* decoder = new FramelessDecoder(nullptr, 0);
                          EXPECT_TRUE(decoder->drawFrame(frame, 0, false, *video, nullptr));
                          decoder->release();
                          // The picture the plane presents: what the window must show.
                          SBitmapCore* picture =
                              static_cast<SoftwareStageVideoPlane*>(video->plane())->presentedStore();
                          ASSERT_NE(picture, nullptr);
                          videos.push_back(place);
                          videos.back().picture = picture;
                          ASSERT_NE(videos.back().rgb(place.left, place.top) >> 16,
                                    videos.back().rgb(place.left, place.top) & 0xffu)
                              << "red and blue differ";
                      }
                      if (c.videos > 1) {
                          ASSERT_NE(videos[0].rgb(12, 6), videos[1].rgb(12, 6)) << "the pictures differ";
                          view.releaseDisplayContext();
                      }
                      view.render();
                      const bool ownPlanes = c.renderMode == 2 || (c.renderMode == 3 && !c.hardwareDisabled);
                      EXPECT_EQ(view.softwareVideoPlanes().size(), ownPlanes ? 0u : static_cast<size_t>(c.videos))
                          << "drawn in software or not";
                      if (c.renderMode != 1) {
                          const int32_t slots = view.displayContext()->planeCount();
                          EXPECT_EQ(slots, kVideoPlaneSlots);
                          EXPECT_FALSE(view.displayContext()->attachVideoPlane(
                              slots, static_cast<SoftwareStageVideoPlane*>(videos[0].video->plane())))
                              << "no slot past the count";
                      }
                      // RGB of a shown pixel, y down.
                      const auto shown = [&](int32_t x, int32_t y) -> uint32_t {
                          if (c.renderMode == 1) {
                              const size_t at = (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4;
                              return uint32_t{cpuFrame[at]} << 16 | uint32_t{cpuFrame[at + 1]} << 8 | cpuFrame[at + 2];
                          }
                          const uint32_t abgr = host.pixel(x, y);
                          return (abgr & 0xffu) << 16 | (abgr & 0xff00u) | (abgr >> 16 & 0xffu);
                      };
                      ASSERT_TRUE(c.renderMode != 1 || cpuFrame.size() == size_t{kWidth} * kHeight * 4);
                      ASSERT_TRUE(c.renderMode == 1 || host.frames > 0);
                      // The rectangle's colour over an RGB word, and whether two words differ by at
                      // most the GPU's rounding in each channel.
                      const auto underShape = [&](uint32_t under) {
                          const uint32_t alpha = kShapeColour >> 24;
                          uint32_t out = 0;
                          for (int shift = 0; shift < 24; shift += 8) {
                              const uint32_t blended = ((kShapeColour >> shift & 0xffu) * alpha +
                                                        (under >> shift & 0xffu) * (255 - alpha) + 127) /
                                                       255;
                              out |= blended << shift;
                          }
                          return out;
                      };
                      const auto near = [](uint32_t a, uint32_t b) {
                          for (int shift = 0; shift < 24; shift += 8) {
                              if (std::abs(static_cast<int32_t>(a >> shift & 0xffu) -
                                           static_cast<int32_t>(b >> shift & 0xffu)) > 2) {
                                  return false;
                              }
                          }
                          return true;
                      };
                      const auto wrongPixels = [&] {
                          int32_t wrong = 0;
                          for (int32_t y = 0; y < kHeight; ++y) {
                              for (int32_t x = 0; x < kWidth; ++x) {
                                  // The list's first video lies above the others.
                                  const auto top = std::find_if(videos.begin(), videos.end(),
                                                                [&](const Shown& v) { return v.covers(x, y); });
                                  const uint32_t under = top != videos.end() ? top->rgb(x, y) : kStageColour;
                                  const bool covered = x >= c.shape.xmin && x < c.shape.xmax &&
                                                       y >= c.shape.ymin && y < c.shape.ymax;
                                  if (covered ? !near(shown(x, y), underShape(under)) : shown(x, y) != under) ++wrong;
                              }
                          }
                          return wrong;
                      };
                      EXPECT_EQ(wrongPixels(), 0) << std::hex << shown(8, 4) << " " << shown(8 + c.scale, 4) << " "
                                                  << shown(0, 0) << " " << shown(16, 7);
                      if (!c.changed.isEmpty()) {
                          const int32_t f = window.antialiasScale();
                          window.invalidateRect(
                              SRECT{c.changed.xmin * f, c.changed.xmax * f, c.changed.ymin * f, c.changed.ymax * f});
                          view.render();
                          EXPECT_EQ(wrongPixels(), 0) << "after a frame that redrew the change alone";
                          // A new clip alone cuts the shown picture anew without sending it again.
                          videos[0].clip = kClipAgain;
                          static_cast<SoftwareStageVideoPlane*>(videos[0].video->plane())->setClip(kClipAgain);
                          window.invalidateAll();
                          gl().resetCounts();
                          view.render();
                          EXPECT_EQ(gl().calls(GLCall::TexSubImage2D) + gl().calls(GLCall::TexImage2D), 0u);
                          EXPECT_EQ(wrongPixels(), 0) << "after the clip changed";
                      }
                      // The GL context lost and given back: the next frame shows the pictures again,
                      // though no new frame was presented.
                      if (c.renderMode != 1) {
                          ASSERT_TRUE(view.displayContext()->glDisplay()->loseAndRestoreContext(
                              [&] { return host.replaceContext(); }));
                          window.invalidateAll();
                          view.render();
                          EXPECT_EQ(wrongPixels(), 0) << "after the context came back";
                      }
                      // The planes leave the GL display's slots while another context is current on the
                      // thread: the textures of that context stay.
                      if (c.renderMode != 1) {
                          test::GLTestHost other(4, 4);
                          ASSERT_TRUE(other.makeCurrent());
                          std::array<GLuint, 16> names{};
                          glGenTextures(static_cast<GLsizei>(names.size()), names.data());
                          for (const GLuint name : names) glBindTexture(GL_TEXTURE_2D, name);
                          view.clearStageVideos();
                          ASSERT_TRUE(other.makeCurrent());
                          EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                                  [](GLuint name) { return glIsTexture(name) == GL_TRUE; }),
                                    16);
                          glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
                      }
                      view.clearStageVideos();
                  }
              }),
              "");
}

}  // namespace
}  // namespace lumio::testing
