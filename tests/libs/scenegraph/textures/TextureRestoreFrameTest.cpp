// Textures refilled after the context goes, as the pictures the host writes show them: the restore
// movie (tests/libs/scenegraph/textures/restore.ls) draws every kind of texture, disposes its
// context from the script, and later loses it to the device (the input line "gpu lost" in
// restore.in). The pictures fall into runs of frames drawn on each of the three contexts, with
// frames of no Stage3D picture (the stage's white) between them; every drawn frame must equal the
// first one but for the texture whose restore uploads nothing, white on the first context and
// transparent (the black clear) on the later ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/player/view/StageFramePicture.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/TestPaths.h"

namespace lumio::testing {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kRestoreSide = 128;
constexpr int kRestoreFrames = 16;
// Where the movie draws the texture whose restore uploads nothing.
constexpr int32_t kSilentX = 112, kSilentY = 0, kSilentSide = 8;

bool insideSilent(int32_t x, int32_t y) {
    return x >= kSilentX && x < kSilentX + kSilentSide && y >= kSilentY && y < kSilentY + kSilentSide;
}

TEST(TextureRestoreFrameTest, EveryContextDrawsTheFirstFrameAgain) {
    shelltest::ScratchDirectory scratch;
    int status = -1;
    const std::string output = shelltest::commandOutput(
        "'" + buildPath(LUMIO_COMMAND).string() + "' --headless --interpret --render direct --frames " +
            std::to_string(kRestoreFrames) + " --size 128x128 --input '" + std::string(SKYLARK_RESTORE_INPUT) + "' --png '" +
            scratch.path().string() + "' '" + buildPath(SKYLARK_RESTORE_MOVIE).string() + "' 2>&1",
        &status);
    ASSERT_EQ(status, 0) << output;

    // Each frame's pixels, and which run of drawn frames it belongs to (0: none drawn).
    std::vector<std::vector<uint32_t>> drawn;
    std::vector<int> runs;
    int run = 0;
    bool inRun = false;
    for (int frame = 0; frame < kRestoreFrames; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", frame);
        int32_t width = 0, height = 0;
        std::vector<uint32_t> pixels = readStageFrame(scratch.path() / name, width, height);
        ASSERT_EQ(width, kRestoreSide) << name;
        ASSERT_EQ(height, kRestoreSide) << name;
        const bool blank = std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p == 0xFFFFFFFFu; });
        if (blank) {
            inRun = false;
            continue;
        }
        if (!inRun) ++run;
        inRun = true;
        drawn.push_back(std::move(pixels));
        runs.push_back(run);
    }
    ASSERT_EQ(run, 3) << "runs of drawn frames, one for each context";

    const std::vector<uint32_t>& first = drawn.front();
    for (size_t i = 0; i < drawn.size(); ++i) {
        const uint32_t silent = runs[i] == 1 ? 0xFFFFFFFFu : 0xFF000000u;
        int differences = 0;
        for (int32_t y = 0; y < kRestoreSide; ++y) {
            for (int32_t x = 0; x < kRestoreSide; ++x) {
                const uint32_t pixel = drawn[i][static_cast<size_t>(y * kRestoreSide + x)];
                const uint32_t expected = insideSilent(x, y) ? silent : first[static_cast<size_t>(y * kRestoreSide + x)];
                if (pixel != expected) ++differences;
            }
        }
        EXPECT_EQ(differences, 0) << "drawn frame " << i << " on context " << runs[i];
    }
}

}  // namespace
}  // namespace lumio::testing
