// Captured frames into camera buffers: the centre of a larger frame, a smaller frame in the middle,
// the flips, padded rows, and the frames that are dropped; then the copies out of a buffer into pixel
// values and bitmap rows, picture rows counted from the buffer's last.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "media/camera/CameraFrameCopy.h"

namespace lumio::media {
namespace {

// Every source pixel holds its own coordinates: x in the low half, y in the high half, so a target
// pixel tells where it came from.
uint32_t codedPixel(int32_t x, int32_t y) { return static_cast<uint32_t>(y) << 16 | static_cast<uint32_t>(x); }

std::vector<uint8_t> codedFrame(int32_t width, int32_t height, int32_t bytesPerRow) {
    std::vector<uint8_t> bytes(static_cast<size_t>(bytesPerRow) * height, 0xEE);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t value = codedPixel(x, y);
            std::memcpy(&bytes[static_cast<size_t>(y) * bytesPerRow + static_cast<size_t>(x) * 4], &value, 4);
        }
    }
    return bytes;
}

constexpr uint32_t kUntouched = 0xDEADBEEF;
constexpr size_t kGuardWords = 64;

TEST(CameraFrameCopy, CentresCropsAndFlips) {
    struct Probe {
        int32_t x, y;
        std::optional<std::pair<int32_t, int32_t>> from;  // none: the pixel keeps its contents
    };
    struct Case {
        const char* what;
        int32_t frameWidth, frameHeight, bytesPerRow, width, height;
        CameraFlips flips;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"1280x720 centre", 1280, 720, 5120, 640, 480, {}, {{0, 0, {{320, 120}}}, {639, 479, {{959, 599}}}}},
        {"192x144 into 194x144", 192, 144, 768, 194, 144, {},
         {{0, 0, std::nullopt}, {1, 0, {{0, 0}}}, {192, 143, {{191, 143}}}, {193, 0, std::nullopt}}},
        {"vertical", 640, 480, 2560, 640, 480, {true, false}, {{0, 0, {{0, 479}}}, {5, 479, {{5, 0}}}}},
        {"horizontal", 640, 480, 2560, 640, 480, {false, true}, {{0, 0, {{639, 0}}}, {639, 7, {{0, 7}}}}},
        {"both", 640, 480, 2560, 640, 480, {true, true}, {{0, 0, {{639, 479}}}, {639, 479, {{0, 0}}}}},
        {"cropped and flipped", 1280, 720, 5120, 640, 480, {true, true}, {{0, 0, {{959, 599}}}, {639, 479, {{320, 120}}}}},
        // Rows padded far past the width, into a larger buffer: only the frame's pixels are copied.
        {"padded rows", 100, 50, 1024, 200, 100, {},
         {{50, 25, {{0, 0}}}, {149, 74, {{99, 49}}}, {150, 25, std::nullopt}, {49, 74, std::nullopt}, {199, 99, std::nullopt}}},
        {"padded and mirrored", 100, 50, 1024, 200, 100, {false, true}, {{50, 25, {{99, 0}}}, {150, 25, std::nullopt}}},
        {"wider, shorter", 300, 40, 1200, 200, 100, {}, {{0, 30, {{50, 0}}}, {199, 69, {{249, 39}}}, {0, 29, std::nullopt}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> frame = codedFrame(c.frameWidth, c.frameHeight, c.bytesPerRow);
        const size_t pixels = static_cast<size_t>(c.width) * c.height;
        std::vector<uint32_t> buffer(pixels + kGuardWords, kUntouched);
        const CapturedFrame captured{frame.data(), frame.size(), c.frameWidth, c.frameHeight, c.bytesPerRow};
        ASSERT_TRUE(copyCapturedFrame(captured, {reinterpret_cast<uint8_t*>(buffer.data()), pixels * 4, c.width, c.height}, c.flips));
        for (const Probe& probe : c.probes) {
            const uint32_t got = buffer[static_cast<size_t>(probe.y) * c.width + probe.x];
            const uint32_t want = probe.from ? codedPixel(probe.from->first, probe.from->second) : kUntouched;
            EXPECT_EQ(got, want) << probe.x << "," << probe.y;
        }
        for (size_t i = pixels; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], kUntouched) << "written past the buffer";
    }
}

TEST(CameraFrameCopy, DropsFramesItCannotCopy) {
    const std::vector<uint8_t> frame = codedFrame(64, 48, 256);
    std::vector<uint32_t> buffer(64 * 48, kUntouched);
    const CameraBufferTarget target{reinterpret_cast<uint8_t*>(buffer.data()), buffer.size() * 4, 64, 48};
    struct Case {
        const char* what;
        CapturedFrame frame;
        CameraBufferTarget target;
    };
    const Case cases[] = {
        {"not BGRA", {frame.data(), frame.size(), 64, 48, 256, CapturedPixelFormat::Other}, target},
        {"rows shorter than the width", {frame.data(), frame.size(), 64, 48, 252}, target},
        {"bytes end before the last row", {frame.data(), frame.size() - 1, 64, 48, 256}, target},
        {"more rows than bytes", {frame.data(), frame.size(), 64, 49, 256}, target},
        {"no width", {frame.data(), frame.size(), 0, 48, 256}, target},
        {"no pixels", {nullptr, frame.size(), 64, 48, 256}, target},
        {"buffer smaller than its size", {frame.data(), frame.size(), 64, 48, 256}, {target.pixels, target.byteCount - 4, 64, 48}},
        {"buffer without height", {frame.data(), frame.size(), 64, 48, 256}, {target.pixels, target.byteCount, 64, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(copyCapturedFrame(c.frame, c.target, {true, true})) << c.what;
        for (uint32_t value : buffer) ASSERT_EQ(value, kUntouched) << c.what;
    }
}

TEST(CameraFrameCopy, ReverseCopyOfUnalignedWords) {
    const uint8_t source[13] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    uint8_t target[14] = {};
    reverseCopy32(target + 1, source + 1, 12);
    const uint8_t want[14] = {0, 9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4, 0};
    EXPECT_EQ(std::memcmp(target, want, sizeof want), 0);
}

TEST(CameraFrameCopy, RectanglesReadThePictureFromTheLastBufferRow) {
    // A 4 x 3 buffer whose row r holds blue r, green x, red 0x80, alpha 0.
    std::vector<uint8_t> buffer;
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t x = 0; x < 4; ++x) buffer.insert(buffer.end(), {static_cast<uint8_t>(row), static_cast<uint8_t>(x), 0x80, 0});
    }
    const CameraFrameView view{buffer.data(), 4, 3, 4};
    auto pixel = [](int32_t bufferRow, int32_t x) { return 0xFF800000u | static_cast<uint32_t>(x) << 8 | static_cast<uint32_t>(bufferRow); };

    struct Case {
        CameraRect rect;
        std::vector<uint32_t> want;
    };
    const Case cases[] = {
        {{0, 2, 0, 1}, {pixel(2, 0), pixel(2, 1)}},
        // Clipped to the buffer.
        {{-3, 1, 1, 9}, {pixel(1, 0), pixel(0, 0)}},
        {{3, 8, 2, 3}, {pixel(0, 3)}},
        // Wholly outside, or inverted.
        {{4, 6, 0, 3}, {}},
        {{2, 1, 0, 3}, {}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> out(12, 0);
        const size_t written = copyRectToPixels(view, c.rect, out.data());
        out.resize(written);
        EXPECT_EQ(out, c.want) << c.rect.xmin << " " << c.rect.xmax << " " << c.rect.ymin << " " << c.rect.ymax;
    }

    // Three bytes a pixel: blue, green, red.
    const std::vector<uint8_t> packed = {1, 2, 3, 4, 5, 6};
    uint32_t value = 0;
    ASSERT_EQ(copyRectToPixels({packed.data(), 2, 1, 3}, {1, 2, 0, 1}, &value), 1u);
    EXPECT_EQ(value, 0xFF060504u);
}

}  // namespace
}  // namespace lumio::media
