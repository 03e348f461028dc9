// The player shows a movie's VP6 video: a movie built here from the test-only VP6 writer's frames,
// played headless in the cpu render mode with its frames written as pictures; each picture's video
// area equals ffmpeg's decode of the frame shown, converted by the codecs' converter.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/host/PngImage.h"
#include "tests/media/video/Vp6Movies.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/TestPaths.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using lumio::media::testing::ScratchFolder;
using lumio::media::testing::Vp6Stream;

TEST(Vp6MoviePlaybackTest, ThePlayerShowsFfmpegsPictureOfEachFrame) {
    ScratchFolder folder;
    const Vp6Stream stream = lumio::media::testing::makeVp6Stream(folder, 2, 3, 6, 3, 0, false);
    ASSERT_EQ(stream.reference.size(), 6 * stream.frameBytes());
    // In order, then back into the first group of pictures.
    const std::vector<uint16_t> ratios = {0, 1, 2, 3, 4, 5, 1};
    const std::vector<uint8_t> movie = lumio::media::testing::vp6Movie(stream, ratios);
    {
        std::ofstream out(folder.path() / "vp6.lmv", std::ios::binary);
        out.write(reinterpret_cast<const char*>(movie.data()), std::streamsize(movie.size()));
    }
    const fs::path pictures = folder.path() / "png";
    int status = -1;
    const std::string errors = shelltest::commandOutput(
        "'" + lumio::testing::buildPath(LUMIO_COMMAND).string() + "' --headless --render cpu --frames " +
            std::to_string(ratios.size() + 1) + " --size " + std::to_string(stream.width) + "x" + std::to_string(stream.height) + " --png '" + pictures.string() + "' '" +
            (folder.path() / "vp6.lmv").string() + "' 2>&1 >/dev/null",
        &status);
    ASSERT_EQ(status, 0) << errors;
    // Picture 0 is drawn before the movie's first frame has run: picture k shows frame k - 1.
    for (size_t frame = 0; frame < ratios.size(); ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06zu.png", frame + 1);
        const std::optional<RgbaImage> image = readPngFile(pictures / name);
        ASSERT_TRUE(image.has_value()) << name;
        ASSERT_GE(image->width, stream.width);
        ASSERT_GE(image->height, stream.height);
        const auto pixelAt = [&](int32_t x, int32_t y) {
            const uint8_t* p = &image->pixels[(size_t(y) * size_t(image->width) + size_t(x)) * 4];
            return uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
        };
        EXPECT_EQ(lumio::media::testing::vp6PictureDifference(pixelAt, stream, ratios[frame]), 0) << name;
    }
}

}  // namespace
}  // namespace host
