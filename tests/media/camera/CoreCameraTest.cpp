// The camera core: mode matching on a device with the four preset sizes, the setting clamps, the frame
// gate at 15 fps, the adaptive rate, the buffer locks, and capture started and stopped by its users.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "media/camera/CoreCamera.h"
#include "media/camera/PlatformCamera.h"

namespace lumio::media {
namespace {

// A device with the given sizes at the requested rate, counting its starts and stops; its newest frame
// is one colour.
class FakeCameraDevice final : public PlatformCamera {
public:
    explicit FakeCameraDevice(std::vector<CameraMode> sizes) : sizes_(std::move(sizes)) {}
    [[nodiscard]] std::optional<std::string> name() const override { return "Fake"; }
    [[nodiscard]] std::string_view position() const override { return "back"; }
    void start() override { ++starts; running = true; }
    void stop() override {
        if (running) ++stops;
        running = false;
    }
    void updateNativeModes(const CameraMode& requested, std::vector<CameraMode>& modes) override {
        if (modes.empty()) modes = sizes_;
        for (CameraMode& mode : modes) mode.fps = requested.fps;
    }
    bool copyLatestFrame(uint8_t* buffer, size_t bufferBytes, int32_t, int32_t) override {
        std::memset(buffer, fill, bufferBytes);
        return true;
    }
    [[nodiscard]] int32_t load() const override { return deviceLoad; }

    int32_t starts = 0;
    int32_t stops = 0;
    bool running = false;
    uint8_t fill = 0x5A;
    int32_t deviceLoad = 1;

private:
    std::vector<CameraMode> sizes_;
};

std::vector<CameraMode> presetSizes() { return {{194, 144}, {480, 360}, {640, 480}, {1280, 720}}; }

TEST(CoreCamera, SetModeMatchesThePresetSizes) {
    struct Case {
        int32_t width, height;
        double fps;
        bool favorArea;
        int32_t chosenWidth, chosenHeight, deliveredWidth, deliveredHeight;
        double targetFps;
    };
    const Case cases[] = {
        {640, 480, 15, true, 640, 480, 640, 480, 15},
        {800, 600, 15, true, 640, 480, 640, 480, 15},
        {320, 240, 15, true, 194, 144, 192, 144, 15},
        // The 4:3 crop of 194 x 144 is wider than the request: the request itself is delivered.
        {160, 120, 15, true, 194, 144, 160, 120, 15},
        {1920, 1080, 30, false, 1280, 720, 1280, 720, 30},
        // Asked as 1920 x 960.
        {2000, 1000, 15, true, 1280, 720, 1280, 640, 15},
        // Asked as 640 x 1920.
        {1000, 3000, 15, true, 1280, 720, 240, 720, 15},
        // The rate is limited to 60, and a negative one is 0.
        {640, 480, 90, true, 640, 480, 640, 480, 60},
        {640, 480, -5, true, 640, 480, 640, 480, 0},
        // Sides below 2 are 1.
        {0, -3, 15, true, 194, 144, 1, 1, 15},
    };
    for (const Case& c : cases) {
        FakeCameraDevice device(presetSizes());
        CoreCamera camera("0");
        camera.attachPlatformCamera(&device);
        camera.setMode(c.width, c.height, c.fps, c.favorArea);
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << "@" << c.fps);
        EXPECT_EQ(camera.chosenMode().width, c.chosenWidth);
        EXPECT_EQ(camera.chosenMode().height, c.chosenHeight);
        EXPECT_EQ(camera.width(), c.deliveredWidth);
        EXPECT_EQ(camera.height(), c.deliveredHeight);
        EXPECT_EQ(camera.targetFps(), c.targetFps);
    }
}

TEST(CoreCamera, DefaultsAndADeviceWithoutModes) {
    FakeCameraDevice device(presetSizes());
    CoreCamera camera("0");
    camera.attachPlatformCamera(&device);
    EXPECT_EQ(camera.width(), 160);
    EXPECT_EQ(camera.height(), 120);
    EXPECT_EQ(camera.targetFps(), 15);
    EXPECT_EQ(camera.bandwidth(), 16384);
    EXPECT_EQ(camera.quality(), 0);
    EXPECT_EQ(camera.motionLevel(), 50);
    EXPECT_EQ(camera.motionTimeout(), 2000);
    EXPECT_EQ(camera.keyFrameInterval(), 15);
    EXPECT_EQ(camera.nativeModes().size(), 4u);

    FakeCameraDevice empty({});
    CoreCamera modeless("1");
    modeless.attachPlatformCamera(&empty);
    modeless.setMode(640, 480, 30, true);
    EXPECT_EQ(modeless.width(), -1);
    EXPECT_EQ(modeless.targetFps(), -1);
    EXPECT_EQ(modeless.modeChangeCount(), 2u);
    // Such a camera never starts.
    modeless.addUse(1);
    EXPECT_FALSE(modeless.capturing());
    EXPECT_EQ(empty.starts, 0);
}

TEST(CoreCamera, SettingClamps) {
    FakeCameraDevice device(presetSizes());
    CoreCamera camera("0");
    camera.attachPlatformCamera(&device);

    struct Quality { int32_t bandwidth, quality, wantBandwidth, wantQuality; };
    // Applied in order: (0, 0) keeps what the previous call set.
    const Quality qualities[] = {{8000, 40, 8000, 40}, {0, 0, 8000, 40}, {-1, 50, 0, 50}, {100, 150, 100, 100},
                                 {-5, -5, 100, 100}, {5, -5, 5, 0}};
    for (const Quality& q : qualities) {
        camera.setQuality(q.bandwidth, q.quality);
        EXPECT_EQ(camera.bandwidth(), q.wantBandwidth) << q.bandwidth << " " << q.quality;
        EXPECT_EQ(camera.quality(), q.wantQuality) << q.bandwidth << " " << q.quality;
    }

    struct Motion { int32_t level, timeout, wantLevel, wantTimeout; };
    const Motion motions[] = {{150, 2000, 100, 2000}, {-4, 10, 0, 10}, {10, -1, 10, 2000}, {10, -7, 10, 0},
                              {10, INT32_MIN, 10, 0}, {10, INT32_MAX, 10, INT32_MAX}, {100, 0, 100, 0}};
    for (const Motion& m : motions) {
        camera.setMotionLevel(m.level, m.timeout);
        EXPECT_EQ(camera.motionLevel(), m.wantLevel) << m.level << " " << m.timeout;
        EXPECT_EQ(camera.motionTimeout(), m.wantTimeout) << m.level << " " << m.timeout;
    }

    const std::pair<int32_t, int32_t> intervals[] = {{0, 1}, {1, 1}, {2, 2}, {300, 300}, {500, 300}, {INT32_MIN, 1}};
    for (const auto& [interval, want] : intervals) {
        camera.setKeyFrameInterval(interval);
        EXPECT_EQ(camera.keyFrameInterval(), want) << interval;
    }
}

TEST(CoreCamera, TheGateKeepsFramesAtTheTargetRate) {
    FakeCameraDevice device(presetSizes());
    CoreCamera camera("0");
    camera.attachPlatformCamera(&device);
    camera.addUse(1);
    ASSERT_TRUE(camera.capturing());

    // Frames every 33 ms at 15 fps: about every second one passes, and no accepted interval is shorter
    // than two arrivals.
    int32_t accepted = 0;
    int32_t previous = 0;
    for (int32_t i = 1; i <= 300; ++i) {
        const int32_t now = 100000 + i * 33;
        camera.onFrameArrived(false, now);
        if (camera.latestFrameTime() == now) {
            if (previous != 0) {
                EXPECT_GE(now - previous, 66) << i;
            }
            previous = now;
            ++accepted;
        }
    }
    EXPECT_GE(accepted, 145);
    EXPECT_LE(accepted, 152);

    // A camera at 0 fps accepts nothing.
    camera.setMode(640, 480, 0, true);
    camera.addUse(0);
    camera.onFrameArrived(false, 200000);
    EXPECT_EQ(camera.latestFrameTime(), 0);
}

TEST(CoreCamera, TheAdaptiveRateFollowsTheLoad) {
    FakeCameraDevice device(presetSizes());
    CoreCamera camera("0");
    camera.attachPlatformCamera(&device);
    camera.addUse(1);
    device.deviceLoad = 90;
    for (int32_t i = 0; i < 40; ++i) camera.onFrameArrived(true, 1000 + i);
    EXPECT_EQ(camera.currentFps(), 5);
    device.deviceLoad = 50;
    for (int32_t i = 0; i < 40; ++i) camera.onFrameArrived(true, 2000 + i);
    EXPECT_EQ(camera.currentFps(), 15);
    device.deviceLoad = 90;
    camera.onFrameArrived(true, 3000);
    EXPECT_EQ(camera.currentFps(), 14.5);
    // Without the adaptive flag the target applies at once.
    camera.onFrameArrived(false, 3001);
    EXPECT_EQ(camera.currentFps(), 15);
}

TEST(CoreCamera, BufferLocks) {
    FakeCameraDevice device(presetSizes());
    CoreCamera camera("0");
    camera.attachPlatformCamera(&device);
    camera.addUse(1);

    struct Step { bool exclusive; bool wantAcquired; };
    // On one buffer, holding each lock taken: the writer shuts out readers and writers, readers share.
    const std::vector<std::vector<Step>> sequences = {
        {{true, true}, {false, false}, {true, false}},
        {{false, true}, {false, true}, {true, false}},
    };
    for (const auto& sequence : sequences) {
        std::vector<std::unique_ptr<CameraBufferLock>> held;
        for (const Step& step : sequence) {
            held.push_back(std::make_unique<CameraBufferLock>());
            EXPECT_EQ(held.back()->acquire(camera, step.exclusive, 0), step.wantAcquired);
        }
        held.clear();
        CameraBufferLock after;
        EXPECT_TRUE(after.acquire(camera, true, 0));
    }

    // A frame that arrives while the back buffer is held is dropped.
    {
        CameraBufferLock writer;
        ASSERT_TRUE(writer.acquire(camera, true, 1 - camera.frontIndex()));
        camera.onFrameArrived(false, 5000);
        EXPECT_EQ(camera.latestFrameTime(), 0);
    }
    camera.onFrameArrived(false, 5000);
    EXPECT_EQ(camera.latestFrameTime(), 5000);

    // Stopping waits for a reader to let go of its buffer.
    auto reader = std::make_unique<CameraBufferLock>();
    ASSERT_TRUE(reader->acquire(camera, false, camera.frontIndex()));
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        reader.reset();
    });
    camera.addUse(-1);
    releaser.join();
    EXPECT_FALSE(camera.capturing());
    EXPECT_FALSE(camera.hasBuffer(0));
    EXPECT_FALSE(camera.hasBuffer(1));
}

TEST(CoreCamera, UsersStartAndStopCaptureAndFramesFlipTheBuffers) {
    FakeCameraDevice device(presetSizes());
    CoreCamera camera("0");
    camera.attachPlatformCamera(&device);
    EXPECT_FALSE(camera.capturing());
    camera.addUse(1);
    EXPECT_TRUE(camera.capturing());
    EXPECT_EQ(device.starts, 1);
    camera.addUse(1);
    EXPECT_EQ(device.starts, 1);

    // No accepted frame: nothing to take.
    int32_t seen = 0;
    EXPECT_FALSE(camera.takeNewFrame(seen));
    camera.onFrameArrived(false, 7000);
    const uint8_t front = camera.frontIndex();
    ASSERT_TRUE(camera.takeNewFrame(seen));
    EXPECT_EQ(seen, 7000);
    EXPECT_NE(camera.frontIndex(), front);
    const CameraFrameView view = camera.frontView();
    ASSERT_NE(view.pixels, nullptr);
    EXPECT_EQ(view.width, 160);
    EXPECT_EQ(view.bytesPerPixel, 4);
    EXPECT_EQ(view.pixels[view.width * view.height * 4 - 1], 0x5A);
    // The same frame is not taken twice.
    EXPECT_FALSE(camera.takeNewFrame(seen));

    // A mode change stops capture; the users' next look starts it again in the new size.
    camera.setMode(640, 480, 15, true);
    EXPECT_FALSE(camera.capturing());
    camera.addUse(0);
    EXPECT_TRUE(camera.capturing());
    EXPECT_EQ(camera.frontView().width, 640);
    camera.addUse(-1);
    EXPECT_TRUE(camera.capturing());
    camera.addUse(-1);
    EXPECT_FALSE(camera.capturing());
    EXPECT_FALSE(device.running);
}

}  // namespace
}  // namespace lumio::media
