// A movie with a screen video character, played by the lumio program with the CPU engine: each
// frame's picture (written as PNG) shows the video frame of its ratio as ffmpeg decodes it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/host/PngImage.h"
#include "tests/media/video/screen/ScreenVideoStreams.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/TestPaths.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kFrames = 3;

// ffmpeg encodes its test source with the encoder named (a key frame, then frames of changed blocks
// only) and decodes it as the reference; the movie defines the video, gives it its frames and shows
// frame i at ratio i.
const char kMakeMovie[] = R"PY(
import struct, subprocess, sys
W, H, N, encoder = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
subprocess.run(['ffmpeg', '-v', 'error', '-y', '-f', 'lavfi', '-i', 'testsrc2=size=%dx%d:rate=10' % (W, H),
                '-frames:v', str(N), '-c:v', encoder, '-g', '10', 'v.flv'], check=True)
subprocess.run(['ffmpeg', '-v', 'error', '-y', '-i', 'v.flv', '-f', 'rawvideo', '-pix_fmt', 'rgb24', 'v.rgb'], check=True)
d = open('v.flv', 'rb').read()
at, bodies = struct.unpack('>I', d[5:9])[0] + 4, []
while at + 11 <= len(d):
    size = int.from_bytes(d[at + 1:at + 4], 'big')
    if d[at] == 9:
        bodies.append(d[at + 11:at + 11 + size])
    at += 15 + size
def tag(code, body):
    if len(body) < 63:
        return struct.pack('<H', code << 6 | len(body)) + body
    return struct.pack('<HI', code << 6 | 63, len(body)) + body
bits = '{:05b}'.format(13) + ''.join('{:013b}'.format(v) for v in (0, W * 20, 0, H * 20))
bits += '0' * (-len(bits) % 8)
rect = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))
tags = tag(69, b'\0\0\0\0')
# DefineVideoStream: id 1, frame count, size, no smoothing, codec 3.
tags += tag(60, struct.pack('<HHHHBB', 1, N, W, H, 0, 3))
for n, body in enumerate(bodies):
    tags += tag(61, struct.pack('<HH', 1, n) + body)
    # PlaceObject2: place (character, matrix, ratio), then move (ratio).
    place = struct.pack('<BHHBH', 0x16, 1, 1, 0, n) if n == 0 else struct.pack('<BHH', 0x11, 1, n)
    tags += tag(26, place) + tag(1, b'')
tags += tag(0, b'')
header = rect + struct.pack('<HH', 24 << 8, N)
open('m.lmv', 'wb').write(b'FWS' + bytes([10]) + struct.pack('<I', 8 + len(header) + len(tags)) + header + tags)
)PY";

TEST(ScreenVideoMovieTest, TheCpuEngineShowsEachFrameOfTheVideo) {
    shelltest::ScratchDirectory scratch;
    const fs::path dir = scratch.path();
    std::ofstream(dir / "make.py") << kMakeMovie;
    const std::string encoder = lumio::media::testing::screenVideoEncoder(3);
    ASSERT_FALSE(encoder.empty());
    int status = 0;
    const std::string made =
        shelltest::commandOutput("cd '" + dir.string() + "' && python3 make.py " + std::to_string(kWidth) + " " +
                                     std::to_string(kHeight) + " " + std::to_string(kFrames) + " " + encoder + " 2>&1",
                                 &status);
    ASSERT_EQ(status, 0) << made;
    const std::string errors = shelltest::commandOutput(
        "'" + lumio::testing::buildPath(LUMIO_COMMAND).string() + "' --headless --render cpu --frames " +
            std::to_string(kFrames + 1) + " --size " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
            " --png '" + (dir / "png").string() + "' '" + (dir / "m.lmv").string() + "' 2>&1 >/dev/null",
        &status);
    ASSERT_EQ(status, 0) << errors;
    const std::string reference = shelltest::fileText(dir / "v.rgb");
    ASSERT_EQ(reference.size(), size_t(kWidth) * kHeight * 3 * kFrames);
    // The first picture is taken before the movie's first frame has run: picture n + 1 shows frame n.
    for (int frame = 0; frame < kFrames; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "frame-%06d.png", frame + 1);
        const std::optional<host::RgbaImage> picture = host::readPngFile(dir / "png" / name);
        ASSERT_TRUE(picture.has_value()) << name;
        ASSERT_EQ(picture->width, kWidth);
        ASSERT_EQ(picture->height, kHeight);
        int differing = 0;
        for (int i = 0; i < kWidth * kHeight; ++i) {
            for (int channel = 0; channel < 3; ++channel) {
                const auto expected = uint8_t(reference[size_t(frame) * kWidth * kHeight * 3 + i * 3 + channel]);
                if (picture->pixels[size_t(i) * 4 + channel] != expected) ++differing;
            }
        }
        EXPECT_EQ(differing, 0) << name;
    }
}

}  // namespace
