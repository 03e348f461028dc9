// A player's camera instances over the host's synthetic cameras: lookup by index text and default,
// reuse per camera, default flag and security domain, the default camera from the setting or the
// names, capture only while a display is attached, frames reaching the displays (with loopback on, as
// coded and decoded again), "activity" at motion levels 50 and 100, and rescans keeping, replacing and
// removing cameras (a removed camera that goes while it captures starts the one it suspended).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <thread>
#include <tuple>
#include <vector>

#include "media/camera/CoreCamera.h"
#include "media/capture/CameraInstance.h"
#include "media/capture/CameraInstanceManager.h"
#include "media/capture/HostPlatformCamera.h"
#include "media/capture/PlatformCameraManager.h"
#include "media/video/StreamCameraDisplay.h"
#include "platform/os/ClockSource.h"
#include "platform/os/Clocks.h"

namespace lumio::media {
namespace {

class InstanceSteppedClock final : public platform::ClockSource {
public:
    InstanceSteppedClock() { platform::installClockSource(this); }
    ~InstanceSteppedClock() override { platform::installClockSource(nullptr); }
    [[nodiscard]] uint64_t monotonicNanos() const override { return nanos.load(); }
    [[nodiscard]] uint64_t wallClockNanos() const override { return nanos.load(); }
    std::atomic<uint64_t> nanos{9'000'000'000};
};

class MapCameraSettings final : public CameraSettingsStore {
public:
    [[nodiscard]] std::string cameraSetting(std::string_view key) const override {
        const auto found = values.find(std::string(key));
        return found != values.end() ? found->second : std::string();
    }
    void setCameraSetting(std::string_view key, std::string_view value) override { values[std::string(key)] = value; }
    std::map<std::string, std::string> values;
};

struct RecordingDisplay final : CameraDisplay {
    void showCameraFrame(const CameraFrameView& frame) override { sizes.emplace_back(frame.width, frame.height); }
    void cameraGone() override { gone = true; }
    std::vector<std::pair<int32_t, int32_t>> sizes;
    bool gone = false;
};

struct RecordingListener final : CameraInstanceListener {
    [[nodiscard]] bool wantsActivity() const override { return true; }
    void cameraActivity(bool activating) override { activity.push_back(activating); }
    void cameraVideoFrame() override { ++videoFrames; }
    std::vector<bool> activity;
    int32_t videoFrames = 0;
};

// A display of stream pictures: it decodes the loopback, and measures each frame it is shown against the
// camera's front buffer (the frame captured), which stays held while the displays are shown a frame.
struct DecodingDisplay final : StreamCameraDisplay {
    explicit DecodingDisplay(CoreCamera& shown) : camera(shown) {}
    void showCameraFrame(const CameraFrameView& frame) override {
        const CameraFrameView source = camera.frontView();
        ASSERT_EQ(frame.width, source.width);
        ASSERT_EQ(frame.height, source.height);
        sameBuffer.push_back(frame.pixels == source.pixels);
        // Peak signal to noise over the colour channels.
        double squared = 0;
        const size_t bytes = static_cast<size_t>(frame.width) * frame.height * 4;
        for (size_t i = 0; i < bytes; ++i) {
            if (i % 4 == 3) continue;
            const double d = double(frame.pixels[i]) - double(source.pixels[i]);
            squared += d * d;
        }
        const double mean = squared / (double(bytes) * 3 / 4);
        psnr.push_back(mean == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mean));
    }
    CoreCamera& camera;
    std::vector<bool> sameBuffer;
    std::vector<double> psnr;
};

host::DeviceProfile cameraProfile(const char* cameras) {
    host::DeviceProfile profile;
    profile.cameras = cameras;
    return profile;
}

TEST(CameraInstances, LookupAndReuse) {
    PlatformCameraManager cameras(cameraProfile("Back Camera:back;Front Camera:front"));
    MapCameraSettings settings;
    CameraInstanceManager manager(cameras, settings);
    EXPECT_EQ(manager.names(), (std::vector<std::optional<std::string>>{"Back Camera", "Front Camera"}));

    CameraInstance* first = manager.getCamera(std::nullopt, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isDefault());
    EXPECT_EQ(first->camera().name(), "0");
    EXPECT_EQ(manager.getCamera(std::nullopt, 1), first);
    // A named call for the same camera, or another security domain, makes an instance of its own.
    CameraInstance* named = manager.getCamera("0", 1);
    EXPECT_NE(named, first);
    EXPECT_EQ(&named->camera(), &first->camera());
    EXPECT_NE(manager.getCamera(std::nullopt, 2), first);
    EXPECT_EQ(manager.getCamera("1", 1)->camera().name(), "1");
    EXPECT_EQ(manager.getCamera("5", 1), nullptr);
    EXPECT_TRUE(manager.owns(named));
    EXPECT_FALSE(manager.owns(nullptr));
}

TEST(CameraInstances, TheDefaultCamera) {
    struct Case {
        const char* cameras;
        const char* setting;
        const char* wantIndex;
        const char* wantSetting;
    };
    const Case cases[] = {
        {"ATI Capture:back;Logitech:front", "", "1", "Logitech"},
        {"VfW Driver:back;Ati:front;Third:unknown", "", "2", "Third"},
        {"A:back;B:front", "B", "1", "B"},
        // A setting that names no camera, and nothing but drivers: camera 0, the setting kept.
        {"A:back;B:front", "Gone", "0", "Gone"},
        {"vfw:back;ati:front", "", "0", ""},
        {"", "", "0", ""},
    };
    for (const Case& c : cases) {
        PlatformCameraManager cameras(cameraProfile(c.cameras));
        MapCameraSettings settings;
        settings.values["defaultcamera"] = c.setting;
        CameraInstanceManager manager(cameras, settings);
        EXPECT_EQ(manager.defaultCameraIndex(), c.wantIndex) << c.cameras;
        EXPECT_EQ(settings.values["defaultcamera"], c.wantSetting) << c.cameras;
    }
}

// Ticks the player frames of a 30 fps run until `frames` frames were shown (at most `ticks` ticks).
void runFrames(InstanceSteppedClock& clock, CameraInstance& instance, int32_t frames, int32_t ticks = 200) {
    for (int32_t tick = 0, shown = 0; shown < frames && tick < ticks; ++tick) {
        clock.nanos += 33'333'334;
        // The worker draws the due frame on its own thread: give it the time to announce it.
        for (int32_t wait = 0; wait < 200 && instance.camera().latestFrameTime() == 0; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (instance.tick(platform::getTimerMillis())) ++shown;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

TEST(CameraInstances, DisplaysStartTheCaptureAndReceiveFrames) {
    InstanceSteppedClock clock;
    PlatformCameraManager cameras(cameraProfile("Back Camera:back"));
    MapCameraSettings settings;
    CameraInstanceManager manager(cameras, settings);
    CameraInstance* instance = manager.getCamera(std::nullopt, 1);
    ASSERT_NE(instance, nullptr);
    instance->camera().setMode(320, 240, 30, true);

    // No display: nothing captures.
    EXPECT_FALSE(manager.tickAll(platform::getTimerMillis()));
    EXPECT_FALSE(cameras.cameraAt(0)->device().capturing());

    RecordingDisplay display;
    RecordingListener listener;
    instance->setListener(&listener);
    instance->attachDisplay(display);
    runFrames(clock, *instance, 3);
    ASSERT_EQ(display.sizes.size(), 3u);
    EXPECT_EQ(display.sizes[0], std::make_pair(192, 144));
    EXPECT_EQ(listener.videoFrames, 3);
    EXPECT_TRUE(cameras.cameraAt(0)->device().capturing());
    EXPECT_GT(instance->currentFps(), 0);

    instance->detachDisplay(display, platform::getTimerMillis());
    EXPECT_FALSE(instance->running());
    EXPECT_FALSE(cameras.cameraAt(0)->device().capturing());

    // A display forgotten (one going away) runs no frame; the next frame stops the capture. A display
    // still attached when the instances go is told so.
    instance->attachDisplay(display);
    runFrames(clock, *instance, 1);
    instance->forgetDisplay(display);
    EXPECT_TRUE(instance->running());
    EXPECT_FALSE(manager.tickAll(platform::getTimerMillis()));
    EXPECT_FALSE(instance->running());
    instance->attachDisplay(display);
    manager.destroyAll();
    EXPECT_TRUE(display.gone);
}

TEST(CameraInstances, ActivityAtMotionLevels) {
    struct Case {
        int32_t motionLevel;
        std::vector<bool> wantActivity;
        int32_t wantLevel;
    };
    // The block moves 20 pixels a frame at 640 x 480, so every frame after the first changes whole
    // blocks: activity 100. Level 100 switches the measure off.
    const Case cases[] = {{50, {true, false}, 100}, {100, {}, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.motionLevel);
        InstanceSteppedClock clock;
        PlatformCameraManager cameras(cameraProfile("Back Camera:back"));
        MapCameraSettings settings;
        CameraInstanceManager manager(cameras, settings);
        CameraInstance* instance = manager.getCamera(std::nullopt, 1);
        instance->camera().setMode(640, 480, 30, true);
        instance->camera().setMotionLevel(c.motionLevel, 2000);
        RecordingDisplay display;
        RecordingListener listener;
        instance->setListener(&listener);
        instance->attachDisplay(display);
        runFrames(clock, *instance, 4);
        ASSERT_EQ(display.sizes.size(), 4u);
        EXPECT_EQ(instance->activityLevel(), c.wantLevel);
        // Detaching the last display ends the active state at once.
        instance->detachDisplay(display, platform::getTimerMillis());
        EXPECT_EQ(listener.activity, c.wantActivity);
    }
}

// With loopback on, the displays are shown each frame as the stream codec codes and decodes it: a
// picture of its own, close to the captured frame but not equal to it (the moving pattern's hard edges
// cost the most); with loopback off they are shown the camera's buffer itself. Loopback switched off
// and on again mid-run codes again from then on. A frame the coder drops (above the bandwidth), or any
// loopback frame with no display that can decode, is consumed and shown to nobody.
TEST(CameraInstances, LoopbackShowsTheFramesThroughTheCodec) {
    struct Case {
        // The loopback switch of each run of player frames, which lasts until `frames` frames are shown
        // or `ticks` player frames went by.
        std::vector<bool> runs;
        bool decodingDisplay;
        int32_t bandwidth, quality;
        int32_t frames, ticks;
        // Frames shown in each run.
        size_t minShown, maxShown;
        double minPsnr;
    };
    const Case cases[] = {
        {{false}, true, 16384, 0, 4, 200, 4, 4, 0},
        {{true}, true, 0, 90, 4, 200, 4, 4, 35},
        {{true}, true, 16384, 0, 4, 200, 4, 4, 30},
        {{true}, false, 0, 90, 4, 200, 0, 0, 0},
        {{true, false, true}, true, 0, 90, 4, 200, 4, 4, 35},
        // The first frame is sent; then the bytes sent stay above 500 a second for most of the run.
        {{true}, true, 500, 90, 20, 20, 1, 4, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "runs " << c.runs.size() << " loopback " << c.runs[0] << " decoding "
                                          << c.decodingDisplay << " bandwidth " << c.bandwidth << " quality " << c.quality);
        InstanceSteppedClock clock;
        PlatformCameraManager cameras(cameraProfile("Back Camera:back"));
        MapCameraSettings settings;
        CameraInstanceManager manager(cameras, settings);
        CameraInstance* instance = manager.getCamera(std::nullopt, 1);
        CoreCamera& camera = instance->camera();
        camera.setMode(320, 240, 30, true);
        camera.setQuality(c.bandwidth, c.quality);
        DecodingDisplay decoding(camera);
        RecordingDisplay plain;
        if (c.decodingDisplay) {
            instance->attachDisplay(decoding);
        } else {
            instance->attachDisplay(plain);
        }
        for (const bool loopback : c.runs) {
            SCOPED_TRACE(::testing::Message() << "run with loopback " << loopback);
            camera.setLoopback(loopback);
            const size_t before = decoding.psnr.size() + plain.sizes.size();
            runFrames(clock, *instance, c.frames, c.ticks);
            const size_t shown = decoding.psnr.size() + plain.sizes.size() - before;
            EXPECT_GE(shown, c.minShown);
            EXPECT_LE(shown, c.maxShown);
            for (size_t frame = before; frame < decoding.psnr.size(); ++frame) {
                EXPECT_EQ(decoding.sameBuffer[frame], !loopback) << frame;
                EXPECT_EQ(std::isfinite(decoding.psnr[frame]), loopback) << frame;
                if (loopback) {
                    EXPECT_GE(decoding.psnr[frame], c.minPsnr) << frame;
                }
            }
        }
        manager.destroyAll();
    }
}

// A rescan keeps a camera listed again by its display name (it takes its new index text), makes the
// newly listed ones and removes the others: a removed camera an instance of some player still uses stays
// at the end of the list as "-1" (and is never taken for a new camera of the same name), one nobody uses
// goes.
TEST(CameraInstances, RescanKeepsReplacesAndRemovesCameras) {
    std::vector<host::DeviceProfile::Camera> listed{{"A", "back"}, {"B", "front"}, {"C", "unknown"}};
    PlatformCameraManager cameras(host::DeviceProfile{}, [&] { return listed; });
    MapCameraSettings settings;
    CameraInstanceManager player(cameras, settings);
    CameraInstanceManager otherPlayer(cameras, settings);
    CoreCamera* a = &otherPlayer.getCamera("0", 1)->camera();
    CoreCamera* b = &player.getCamera("1", 1)->camera();
    CoreCamera* c = &player.getCamera("2", 1)->camera();

    struct Step {
        std::vector<host::DeviceProfile::Camera> listed;
        // The list after the rescan: display name, index text, and the old camera it is (none: new).
        std::vector<std::tuple<std::string, std::string, CoreCamera*>> cameras;
    };
    const Step steps[] = {
        {{{"C", "unknown"}, {"D", "back"}, {"A", "back"}}, {{"C", "0", c}, {"D", "1", nullptr}, {"A", "2", a}, {"B", "-1", b}}},
        {{{"D", "back"}}, {{"D", "0", nullptr}, {"C", "-1", c}, {"A", "-1", a}, {"B", "-1", b}}},
        {{{"D", "back"}, {"B", "front"}}, {{"D", "0", nullptr}, {"B", "1", nullptr}, {"C", "-1", c}, {"A", "-1", a}, {"B", "-1", b}}},
    };
    for (size_t step = 0; step < std::size(steps); ++step) {
        SCOPED_TRACE(::testing::Message() << "rescan " << step);
        listed = steps[step].listed;
        player.scanHardware();
        ASSERT_EQ(cameras.count(), steps[step].cameras.size());
        for (size_t i = 0; i < cameras.count(); ++i) {
            const auto& [name, index, old] = steps[step].cameras[i];
            HostPlatformCamera* camera = cameras.cameraAt(i);
            EXPECT_EQ(camera->name(), name) << i;
            EXPECT_EQ(camera->core().name(), index) << i;
            if (old != nullptr) {
                EXPECT_EQ(&camera->core(), old) << i;
            } else {
                EXPECT_TRUE(&camera->core() != a && &camera->core() != b && &camera->core() != c) << i;
            }
        }
        EXPECT_EQ(cameras.findByName("-1"), nullptr);
    }
    EXPECT_EQ(player.names(), (std::vector<std::optional<std::string>>{"D", "B"}));
    // The removed cameras go once nobody uses them.
    otherPlayer.destroyAll();
    player.destroyAll();
    player.scanHardware();
    EXPECT_EQ(cameras.count(), 2u);
}

// A removed camera nobody's instance holds goes at the rescan; one that captured (and so suspended the
// camera capturing before it) starts that camera again as it goes. One an instance holds stays, still
// capturing, and the other stays suspended.
TEST(CameraInstances, ARemovedCameraThatGoesStartsTheSuspendedOne) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "held " << held);
        InstanceSteppedClock clock;
        std::vector<host::DeviceProfile::Camera> listed{{"Front", "front"}, {"Back", "back"}};
        PlatformCameraManager cameras(host::DeviceProfile{}, [&] { return listed; });
        MapCameraSettings settings;
        CameraInstanceManager player(cameras, settings);
        HostPlatformCamera* front = cameras.cameraAt(0);
        CoreCamera& back = cameras.cameraAt(1)->core();
        if (held) {
            ASSERT_NE(player.getCamera("1", 1), nullptr);
        }
        front->core().addUse(1);
        back.addUse(1);
        ASSERT_TRUE(front->suspended());

        listed = {{"Front", "front"}};
        player.scanHardware();
        EXPECT_EQ(cameras.count(), held ? 2u : 1u);
        EXPECT_EQ(front->capturing(), !held);
        EXPECT_EQ(front->suspended(), held);
        EXPECT_EQ(front->device().capturing(), !held);
        if (held) back.addUse(-1);
        EXPECT_TRUE(front->capturing());
        front->core().addUse(-1);
    }
}

}  // namespace
}  // namespace lumio::media
