#include "platform/host/PngFrameSink.h"

#include "platform/host/PngImage.h"
#include "tests/shell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

namespace host {
namespace {

// Frame k's picture: bytes that differ from every other frame's, opaque on even frames and
// translucent on odd ones.
std::vector<uint8_t> pictureOfFrame(uint64_t frame, int32_t width, int32_t height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); ++i) {
        rgba[i] = (i % 4 == 3 && frame % 2 == 0) ? 0xFF : static_cast<uint8_t>(frame * 37 + i * 11 + i / 97);
    }
    return rgba;
}

// The encoding threads must give every file its own frame's pixels, whole, however many frames wait:
// the caller's buffer is overwritten as soon as each frame is handed over.
TEST(PngFrameSinkTest, EveryFileHoldsItsOwnFramesPixelsExactly) {
    shelltest::ScratchDirectory scratch;
    constexpr int32_t kWidth = 61, kHeight = 37;
    constexpr uint64_t kFrames = 40;
    std::vector<uint8_t> buffer;
    {
        PngFrameSink sink(scratch.path(), 1);
        for (uint64_t frame = 0; frame < kFrames; ++frame) {
            buffer = pictureOfFrame(frame, kWidth, kHeight);
            sink.writeFrame(frame, kWidth, kHeight, buffer);
            std::fill(buffer.begin(), buffer.end(), uint8_t{0});
        }
        ASSERT_FALSE(sink.firstError()) << *sink.firstError();
        for (uint64_t frame = 0; frame < kFrames; ++frame) {
            const std::optional<RgbaImage> read = readPngFile(sink.pathOfFrame(frame));
            ASSERT_TRUE(read) << frame;
            EXPECT_EQ(read->width, kWidth);
            EXPECT_EQ(read->height, kHeight);
            EXPECT_TRUE(read->pixels == pictureOfFrame(frame, kWidth, kHeight)) << "frame " << frame;
        }
    }
    // pngcheck reads every file through, chunk by chunk.
    int status = -1;
    const std::string checked = shelltest::commandOutput("cd '" + scratch.path().string() +
                                                             "' && pngcheck frame-*.png 2>&1 | grep -c '^OK: .*(61x37, "
                                                             "32-bit RGB+alpha,' ; pngcheck -q frame-*.png",
                                                         &status);
    EXPECT_EQ(checked, "40\n");
    EXPECT_EQ(status, 0);
}

// A picture that cannot be written is reported once, for the earliest such frame, and the run goes on.
TEST(PngFrameSinkTest, ReportsTheFirstFrameThatCannotBeWritten) {
    shelltest::ScratchDirectory scratch;
    const std::filesystem::path notAFolder = scratch.path() / "file";
    std::ofstream(notAFolder) << "x";
    PngFrameSink sink(notAFolder, 2);
    const std::vector<uint8_t> pixel{1, 2, 3, 255};
    for (uint64_t frame = 0; frame < 9; ++frame) sink.writeFrame(frame, 1, 1, pixel);
    const std::optional<std::string> error = sink.firstError();
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, "cannot write " + sink.pathOfFrame(0).string());
}

}  // namespace
}  // namespace host
