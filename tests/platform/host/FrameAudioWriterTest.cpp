#include "platform/host/FrameAudioWriter.h"

#include "platform/os/WavFileWriter.h"
#include "tests/shell/ShellTestSupport.h"

#include <gtest/gtest.h>

namespace host {
namespace {

// The WAV written over N frames holds N/fps seconds of sound, as an independent reader (Python's wave
// module) counts it, at every frame rate, including those whose frame interval is no whole number of
// samples.
TEST(FrameAudioWriterTest, WavLengthIsFramesOverFps) {
    shelltest::ScratchDirectory scratch;
    struct Case {
        uint32_t fps;
        uint64_t frames;
    };
    for (const Case c : {Case{24, 48}, Case{30, 45}, Case{60, 7}, Case{24, 1}}) {
        const auto path = scratch.path() / ("out" + std::to_string(c.fps) + "_" + std::to_string(c.frames) + ".wav");
        {
            VirtualClock clock(c.fps);
            FrameAudioWriter writer(clock, platform::WavFileWriter::create(path, FrameAudioWriter::kFormat));
            for (uint64_t k = 0; k < c.frames; ++k) writer.writeThroughFrame(k);
        }
        const std::string report = shelltest::runPython(
            scratch.path(), "import wave\nw = wave.open('" + path.string() +
                                "')\nprint(w.getnframes(), w.getframerate(), w.getnchannels(), w.getsampwidth(),"
                                " max(w.readframes(w.getnframes()) or b'\\0'))\n");
        const uint64_t expected = c.frames * 44100 / c.fps;
        EXPECT_EQ(report, std::to_string(expected) + " 44100 2 2 0\n") << c.fps << " fps, " << c.frames << " frames";
    }
}

}  // namespace
}  // namespace host
