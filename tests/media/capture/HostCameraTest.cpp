// The host's cameras: the device profile's camera list, the cameras made from it, the photo picker's
// popover, one camera capturing at a time (none started again as the manager goes), and frames of the
// synthetic test pattern copied upright into the camera buffers, equal to the pattern Pillow draws from
// the same parameters (whole, and centre-cropped to the delivered size), and turned by the flips the
// stage orientation asks for.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "media/camera/CoreCamera.h"
#include "media/capture/HostPlatformCamera.h"
#include "media/capture/PlatformCameraManager.h"
#include "platform/os/ClockSource.h"
#include "platform/host/DeviceProfile.h"
#include "tests/media/MediaFixtures.h"
#include "tests/support/TestPaths.h"

namespace lumio::media {
namespace {

class CameraSteppedClock final : public platform::ClockSource {
public:
    CameraSteppedClock() { platform::installClockSource(this); }
    ~CameraSteppedClock() override { platform::installClockSource(nullptr); }
    [[nodiscard]] uint64_t monotonicNanos() const override { return nanos.load(); }
    [[nodiscard]] uint64_t wallClockNanos() const override { return nanos.load(); }
    std::atomic<uint64_t> nanos{5'000'000'000};
};

host::DeviceProfile profileWithCameras(const char* cameras) {
    host::DeviceProfile profile;
    profile.cameras = cameras;
    return profile;
}

// Takes the frame the capture thread delivers for the clock's present time (a second at most).
void waitForFrame(CoreCamera& camera, int32_t& seen) {
    for (int32_t tries = 0; tries < 1000 && !camera.takeNewFrame(seen); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(HostCameras, TheProfileListsTheCameras) {
    struct Case {
        const char* text;
        bool valid;
        size_t count;
    };
    const Case cases[] = {{"Back Camera:back;Front Camera:front", true, 2}, {"", true, 0}, {":unknown", true, 1},
                          {"A:b:front", true, 1}, {"Side:left", false, 0}, {"NoPosition", false, 0}, {"A:back;", true, 1}};
    for (const Case& c : cases) {
        const auto list = host::parseCameraList(c.text);
        EXPECT_EQ(list.has_value(), c.valid) << c.text;
        if (list) {
            EXPECT_EQ(list->size(), c.count) << c.text;
        }
    }
    const auto refused = host::deviceProfileFromEnvironment([](const char* name) -> const char* {
        return std::string_view(name) == "LUMIO_DEVICE_CAMERA_PERMISSION" ? "maybe" : nullptr;
    });
    EXPECT_FALSE(refused.profile.has_value());
}

TEST(HostCameras, CamerasByIndexNameAndPosition) {
    PlatformCameraManager manager(profileWithCameras("Back Camera:back;:front"));
    ASSERT_EQ(manager.count(), 2u);
    EXPECT_EQ(manager.cameraAt(0)->name(), "Back Camera");
    EXPECT_EQ(manager.cameraAt(1)->name(), "Default Camera");
    EXPECT_EQ(manager.cameraAt(1)->position(), "front");
    EXPECT_EQ(manager.findByName("1"), &manager.cameraAt(1)->core());
    EXPECT_EQ(manager.findByName("5"), nullptr);
    EXPECT_TRUE(manager.cameraIsSupported());
    EXPECT_EQ(manager.cameraPermissionStatus(), "granted");

    host::DeviceProfile firstPad;
    firstPad.machine = "iPad1,1";
    EXPECT_FALSE(PlatformCameraManager(firstPad).cameraIsSupported());
}

// A browse's popover: customised only by a size or an origin with both sides; the width clamped to
// 320..600 where the system clamps it (from 5.0 on), the height never; the origin kept as given.
TEST(HostCameras, PickerPopoverSizes) {
    struct Case {
        double width, height, originWidth, originHeight;
        bool clamp;
        PickerPopover popover;
    };
    const Case cases[] = {
        {0, 0, 0, 0, true, {}},
        {0, 0, 5, 0, true, {}},
        {100, 0, 0, 0, true, {true, 320, 0, 7, 9, 0, 0}},
        {1000, 2000, 0, 0, true, {true, 600, 2000, 7, 9, 0, 0}},
        {450.5, 10, 0, 0, true, {true, 450.5, 10, 7, 9, 0, 0}},
        {100, 50, 0, 0, false, {true, 100, 50, 7, 9, 0, 0}},
        {0, 0, 30, 40, true, {true, 320, 0, 7, 9, 30, 40}},
        {0, 0, 30, 40, false, {true, 0, 0, 7, 9, 30, 40}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pickerPopover(c.width, c.height, 7, 9, c.originWidth, c.originHeight, c.clamp), c.popover)
            << c.width << "x" << c.height << " origin " << c.originWidth << "x" << c.originHeight << " clamp " << c.clamp;
    }
    for (const auto& [version, clamps] : {std::pair{"4.3", false}, std::pair{"5.0", true}, std::pair{"14.0", true}}) {
        host::DeviceProfile profile;
        profile.systemVersion = version;
        EXPECT_EQ(PlatformCameraManager(profile).systemClampsPopoverWidth(), clamps) << version;
    }
    // Only a pad keeps the popover its browse placed; a phone shows the picker full screen.
    const PickerPopover placed = pickerPopover(100, 50, 7, 9, 0, 0, true);
    for (const auto& [idiom, kept] : {std::pair{1, placed}, std::pair{0, PickerPopover{}}}) {
        host::DeviceProfile profile;
        profile.userInterfaceIdiom = idiom;
        PlatformCameraManager manager(profile);
        manager.openPicker(placed);
        EXPECT_EQ(manager.lastPicker(), kept) << "idiom " << idiom;
    }
}

TEST(HostCameras, OneCameraCapturesAtATime) {
    CameraSteppedClock clock;
    PlatformCameraManager manager(profileWithCameras("Back:back;Front:front"));
    CoreCamera& back = manager.cameraAt(0)->core();
    CoreCamera& front = manager.cameraAt(1)->core();
    front.addUse(1);
    EXPECT_TRUE(manager.cameraAt(1)->capturing());
    back.addUse(1);
    EXPECT_TRUE(manager.cameraAt(0)->capturing());
    EXPECT_TRUE(manager.cameraAt(1)->suspended());
    EXPECT_FALSE(manager.cameraAt(1)->device().capturing());
    back.addUse(-1);
    EXPECT_FALSE(manager.cameraAt(0)->capturing());
    EXPECT_TRUE(manager.cameraAt(1)->capturing());
    EXPECT_TRUE(manager.cameraAt(1)->device().capturing());
    front.addUse(-1);
    EXPECT_FALSE(manager.cameraAt(1)->capturing());
}

// A manager that goes while Back captures and Front, started before it, is suspended starts neither
// camera again: all leave the list before any goes, so a camera that stops as it goes finds none to
// resume (nor walks a list whose cameras are half gone). A start would ask for the stage orientation.
// The capturing camera listed before the suspended one, and after it.
TEST(HostCameras, AManagerThatGoesStartsNoCamera) {
    for (const char* listed : {"Back:back;Front:front", "Front:front;Back:back"}) {
        SCOPED_TRACE(listed);
        CameraSteppedClock clock;
        bool going = false;
        int32_t startsWhileGoing = 0;
        auto manager = std::make_unique<PlatformCameraManager>(profileWithCameras(listed));
        manager->setOrientationSource([&] {
            if (going) ++startsWhileGoing;
            return 1;
        });
        const bool backFirst = listed[0] == 'B';
        HostPlatformCamera& back = *manager->cameraAt(backFirst ? 0 : 1);
        HostPlatformCamera& front = *manager->cameraAt(backFirst ? 1 : 0);
        front.core().addUse(1);
        back.core().addUse(1);
        ASSERT_TRUE(front.suspended());
        ASSERT_TRUE(back.capturing());
        going = true;
        manager.reset();
        EXPECT_EQ(startsWhileGoing, 0);
    }
}

TEST(HostCameras, FramesEqualThePatternPillowDraws) {
    testing::ScratchFolder folder;
    // The player's camera tests draw their fixture frames with the same script.
    const std::filesystem::path script =
        lumio::testing::sourcePath(__FILE__).parent_path() / "../../player/camera/camera_pattern.py";
    struct Case {
        int32_t width, height, fps;
        int32_t frameWidth, frameHeight, cropX;
        uint64_t frame;
    };
    const Case cases[] = {
        {640, 480, 30, 640, 480, 0, 10},
        // The 194 x 144 preset cut to 192 x 144, one column off each side.
        {320, 240, 15, 194, 144, 1, 7},
        {1280, 720, 30, 1280, 720, 0, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        CameraSteppedClock clock;
        PlatformCameraManager manager(profileWithCameras("Back:back"));
        CoreCamera& camera = manager.cameraAt(0)->core();
        camera.setMode(c.width, c.height, c.fps, true);
        camera.addUse(1);
        const int32_t width = camera.width();
        const int32_t height = camera.height();
        ASSERT_EQ(width, c.frameWidth - 2 * c.cropX);

        // Frame c.frame is due at c.frame / fps seconds; a little later, so rounding cannot miss it.
        clock.nanos += c.frame * 1'000'000'000 / static_cast<uint64_t>(c.fps) + 1'000'000;
        int32_t seen = 0;
        waitForFrame(camera, seen);
        ASSERT_NE(seen, 0);
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        ASSERT_EQ(copyRectToPixels(camera.frontView(), {0, width, 0, height}, pixels.data()), pixels.size());

        ASSERT_TRUE(folder.run("/usr/bin/python3 '" + script.string() + "' " + std::to_string(c.frameWidth) + " " +
                               std::to_string(c.frameHeight) + " 1 pattern.rgb " + std::to_string(c.frame)));
        const std::vector<uint8_t> drawn = folder.bytes("pattern.rgb");
        ASSERT_EQ(drawn.size(), static_cast<size_t>(c.frameWidth) * c.frameHeight * 3);
        size_t differing = 0;
        for (size_t i = 0; i < pixels.size(); ++i) {
            // The camera's picture is the drawn frame less cropX columns on each side.
            const size_t at = ((i / width) * c.frameWidth + i % width + c.cropX) * 3;
            const uint32_t want = 0xFF000000u | static_cast<uint32_t>(drawn[at]) << 16 | static_cast<uint32_t>(drawn[at + 1]) << 8 |
                                  drawn[at + 2];
            if (pixels[i] != want) ++differing;
        }
        EXPECT_EQ(differing, 0u);
        camera.addUse(-1);
    }
}

// The flips follow the stage orientation handed in: the back camera turns its rows over, upside down
// (2) and landscape left (4) turn both flips the other way, an unknown orientation sets none, and a mode
// other than following the stage sets them once as if the stage stood upright. The copied frame is the
// pattern frame turned by those flips.
TEST(HostCameras, FramesTurnWithTheStageOrientation) {
    struct Case {
        const char* position;
        int32_t mode, orientation;
        CameraFlips flips;
    };
    const Case cases[] = {
        {"back", 1, 1, {true, false}},  {"back", 1, 2, {false, true}}, {"back", 1, 3, {true, false}},
        {"back", 1, 4, {false, true}},  {"front", 1, 1, {false, false}}, {"front", 1, 2, {true, true}},
        {"front", 1, 3, {false, false}}, {"front", 1, 4, {true, true}}, {"back", 1, 0, {false, false}},
        {"back", 1, 5, {false, false}}, {"back", 0, 2, {true, false}},  {"front", 0, 4, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.position << " mode " << c.mode << " orientation " << c.orientation);
        CameraSteppedClock clock;
        PlatformCameraManager manager(profileWithCameras((std::string("Cam:") + c.position).c_str()));
        int32_t orientation = c.orientation;
        manager.setOrientationSource([&] { return orientation; });
        HostPlatformCamera& platform = *manager.cameraAt(0);
        platform.setOrientationMode(c.mode);
        CoreCamera& camera = platform.core();
        camera.setMode(640, 480, 30, true);
        camera.addUse(1);
        clock.nanos += 2'000'000'000;
        int32_t seen = 0;
        waitForFrame(camera, seen);
        ASSERT_NE(seen, 0);
        EXPECT_EQ(platform.flips().vertical, c.flips.vertical);
        EXPECT_EQ(platform.flips().horizontal, c.flips.horizontal);

        const int32_t width = camera.width();
        const int32_t height = camera.height();
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        ASSERT_EQ(copyRectToPixels(camera.frontView(), {0, width, 0, height}, pixels.data()), pixels.size());
        size_t differing = 0;
        ASSERT_TRUE(platform.device().readNewest([&](const host::SyntheticCameraFrame& frame) {
            ASSERT_EQ(frame.width, width);
            ASSERT_EQ(frame.height, height);
            for (int32_t y = 0; y < height; ++y) {
                // Consumers read the buffer's last row as the top: unflipped, the capture shows upside down.
                const int32_t row = c.flips.vertical ? y : height - 1 - y;
                for (int32_t x = 0; x < width; ++x) {
                    const int32_t column = c.flips.horizontal ? width - 1 - x : x;
                    const uint8_t* bgra = frame.pixels + static_cast<size_t>(row) * frame.bytesPerRow + static_cast<size_t>(column) * 4;
                    const uint32_t want = 0xFF000000u | uint32_t{bgra[2]} << 16 | uint32_t{bgra[1]} << 8 | bgra[0];
                    if (pixels[static_cast<size_t>(y) * width + x] != want) ++differing;
                }
            }
        }));
        EXPECT_EQ(differing, 0u);

        // A turn of the stage reaches the next copy; a fixed orientation keeps its flips. Stopping
        // clears them.
        orientation = c.orientation == 1 ? 2 : 1;
        clock.nanos += 1'000'000'000;
        waitForFrame(camera, seen);
        const bool follows = c.mode == 1;
        const bool back = std::string_view(c.position) == "back";
        const bool upright = orientation == 1;
        EXPECT_EQ(platform.flips().vertical, follows ? back == upright : c.flips.vertical);
        EXPECT_EQ(platform.flips().horizontal, follows ? !upright : c.flips.horizontal);
        camera.addUse(-1);
        EXPECT_FALSE(platform.flips().vertical || platform.flips().horizontal);
    }
}

}  // namespace
}  // namespace lumio::media
