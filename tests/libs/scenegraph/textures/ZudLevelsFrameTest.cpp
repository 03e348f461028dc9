// Every level of a mipmapped ZUD texture reaches the GPU: the ZUD movie
// (tests/libs/scenegraph/textures/zud.ls) draws fixtures/levels.zud (zudpack: code 3, 16 x 8, five
// levels, version 2: DXT, PVRTC and ETC1 sets) at each level's own size with nearest sampling and prints the top-left pixel of each. Each
// must be the first texel of that level's DXT1 blocks as libsquish decodes them, the blocks written
// anew by zudpack's writer from the fixture's own request (which must give the fixture's bytes).
#include <gtest/gtest.h>

#include <squish.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/shell/ShellTestSupport.h"
#include "tests/support/TestPaths.h"
#include "tools/zudpack/pack/ZudPackWriter.h"

namespace lumio::testing {
namespace {

constexpr int32_t kLevels = 5;

// The colours after "top-left pixel of each level drawn" on the line that starts with prefix.
std::vector<uint32_t> drawnLevelPixels(const std::string& output, const std::string& prefix) {
    std::istringstream lines(output);
    std::string line;
    const std::string marker = "top-left pixel of each level drawn ";
    while (std::getline(lines, line)) {
        if (line.rfind(prefix, 0) != 0 || line.find(marker) == std::string::npos) continue;
        std::istringstream words(line.substr(line.find(marker) + marker.size()));
        std::vector<uint32_t> pixels;
        std::string word;
        while (words >> word) pixels.push_back(static_cast<uint32_t>(std::strtoul(word.c_str(), nullptr, 16)));
        return pixels;
    }
    return {};
}

TEST(ZudLevelsFrameTest, EachLevelDrawsItsOwnBlocks) {
    zudpack::PackRequest request;
    request.code = 3;
    request.log2Width = 4;
    request.log2Height = 3;
    request.levels = kLevels;
    // Without ETC2 sets, which a device that takes them would be given first.
    request.version = 2;
    zudpack::PackedFile packed;
    ASSERT_TRUE(zudpack::writeZud(request, packed));
    std::ifstream fixture(SKYLARK_ZUD_LEVELS, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(fixture), std::istreambuf_iterator<char>()};
    ASSERT_EQ(bytes, packed.bytes) << "fixtures/levels.zud is no longer what its request writes";

    int status = -1;
    const std::string output = shelltest::commandOutput(
        "'" + buildPath(LUMIO_COMMAND).string() + "' --headless --interpret --render direct --frames 4 '" +
            buildPath(SKYLARK_ZUD_MOVIE).string() + "' 2>&1",
        &status);
    ASSERT_EQ(status, 0) << output;
    const std::vector<uint32_t> drawn = drawnLevelPixels(output, "all levels");
    ASSERT_EQ(drawn.size(), static_cast<size_t>(kLevels)) << output;

    for (int32_t level = 0; level < kLevels; ++level) {
        const int32_t width = std::max(1, 16 >> level), height = std::max(1, 8 >> level);
        std::vector<squish::u8> rgba(static_cast<size_t>(width) * height * 4);
        squish::DecompressImage(rgba.data(), width, height, packed.faces[0][static_cast<size_t>(level)][0].data(),
                                squish::kDxt1);
        const uint32_t pixel = drawn[static_cast<size_t>(level)];
        // The GPU's DXT1 decode may round its interpolated colours apart from libsquish's by a step.
        EXPECT_NEAR(static_cast<int>(pixel >> 16 & 255), rgba[0], 3) << "level " << level;
        EXPECT_NEAR(static_cast<int>(pixel >> 8 & 255), rgba[1], 3) << "level " << level;
        EXPECT_NEAR(static_cast<int>(pixel & 255), rgba[2], 3) << "level " << level;
        EXPECT_EQ(pixel >> 24, 255u) << "level " << level;
    }
}

}  // namespace
}  // namespace lumio::testing
