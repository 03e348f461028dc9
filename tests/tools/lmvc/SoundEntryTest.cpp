// Sound entries from tones made by sox and lame: sample counts equal `soxi -s` (WAV) and what
// mpg123 decodes (MP3), the data is the file's, stream blocks cut the sound per frame, event
// sounds carry their sound-info records, and bad files are refused with their name.

#include <gtest/gtest.h>

#include <sstream>

#include "tests/tools/lmvc/ComposeFailure.h"
#include "tests/tools/lmvc/LmvcCommand.h"
#include "tools/lmvc/dump/MovieDumper.h"
#include "tools/lmvc/format/ComposeError.h"
#include "tools/lmvc/manifest/ManifestMovie.h"

namespace lmvc::testing {
namespace {

// Composes the manifest in process and takes the movie through its serialised bytes before dumping
// it, so a text expectation in these tests also covers the encoding of the tags. Each call
// overwrites movie.json in the folder, beside the tones that the manifest names.
std::string dumpOf(const std::filesystem::path& folder, const std::string& manifest) {
  writeText(folder / "movie.json", manifest);
  std::ostringstream dump;
  dumpMovie(serialize(composeManifestMovie({folder / "movie.json", {}, false}).movie), dump);
  return dump.str();
}

// Gives the count in samples per channel: half a second of stereo at 22050 Hz is 11025, not 22050.
// A failing command is recorded without stopping the function, and stoull then throws if there is
// no number to read.
std::uint64_t soxiSamples(const std::filesystem::path& folder, const std::string& file) {
  const CommandResult result = runIn(folder, "soxi -s " + file);
  EXPECT_EQ(result.status, 0) << result.err;
  return std::stoull(result.out);
}

class SoundEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    // The commands are joined with &&, so the first one that fails gives the whole line a nonzero
    // status. Order matters: the MP3s are encoded from the WAV files and then decoded again. With
    // --no-gapless mpg123 keeps the encoder's delay and padding, so the decoded count covers whole
    // MP3 frames, which is what the tests compare with.
    const CommandResult made = runIn(folder_,
        "sox -V1 -n -r 22050 -c 2 -b 16 stereo.wav synth 0.5 sine 440 && "
        "sox -V1 -n -r 11025 -c 1 -b 8 mono8.wav synth 0.3 sine 300 && "
        "sox -V1 -n -r 48000 -c 1 -b 16 odd.wav synth 0.1 sine 300 && "
        "lame --quiet -b 64 stereo.wav tone22.mp3 && "
        "sox -V1 -n -r 44100 -c 1 -b 16 mono44.wav synth 0.4 sine 500 && lame --quiet -b 96 mono44.wav tone44.mp3 && "
        "mpg123 -q --no-gapless -w tone22.dec.wav tone22.mp3 && mpg123 -q --no-gapless -w tone44.dec.wav tone44.mp3");
    // A fatal failure in SetUp keeps the test body from running, so no test reads half-made tones.
    ASSERT_EQ(made.status, 0) << made.err;
  }
  ScratchFolder folder_{"sounds"};
};

TEST_F(SoundEntry, SampleCountsAndFormatsMatchTheTools) {
  struct Case {
    const char* file;
    const char* counted;  // the file whose `soxi -s` gives the count: the WAV, or mpg123's decoding
    const char* format;
  };
  const Case cases[] = {
      {"stereo.wav", "stereo.wav", "format=3 rate=22050 bits=16 channels=2"},
      {"mono8.wav", "mono8.wav", "format=3 rate=11025 bits=8 channels=1"},
      {"tone22.mp3", "tone22.dec.wav", "format=2 rate=22050 bits=16 channels=2"},
      {"tone44.mp3", "tone44.dec.wav", "format=2 rate=44100 bits=16 channels=1"},
  };
  for (const Case& c : cases) {
    const std::string dump = dumpOf(folder_, std::string(R"({"frames": [[{"sound": {"id": 4, "file": ")") + c.file + "\"}}]]}");
    // Id, format and count are joined into one string, so the dump has to show them side by side
    // and for the same sound.
    const std::string expected = std::string("id=4 ") + c.format + " samples=" + std::to_string(soxiSamples(folder_, c.counted));
    EXPECT_NE(dump.find(expected), std::string::npos) << c.file << "\n" << dump;
  }
}

TEST_F(SoundEntry, PcmDataIsTheWavDataAndStreamBlocksCutItPerFrame) {
  ASSERT_EQ(runIn(folder_, "sox stereo.wav -t raw stereo.raw").status, 0);
  const std::vector<std::uint8_t> pcm = readBytes(folder_ / "stereo.raw");
  writeText(folder_ / "movie.json", R"({"fps": 8, "frames": [[{"sound": {"id": 1, "file": "stereo.wav"}}]], "stream": {"file": "stereo.wav"}})");
  const std::vector<std::uint8_t> movie = serialize(composeManifestMovie({folder_ / "movie.json", {}, false}).movie);
  // A match can come only from the event sound: it needs all 44100 bytes in one run, while a
  // stream block holds at most 11024.
  EXPECT_NE(std::search(movie.begin(), movie.end(), pcm.begin(), pcm.end()), movie.end());
  std::ostringstream dump;
  dumpMovie(movie, dump);
  // 11025 samples at 22050 Hz and 8 frames a second: 2756 a frame (rounded), four blocks, the last shorter.
  const std::string text = dump.str();
  EXPECT_NE(text.find("samplesPerFrame=2756"), std::string::npos) << text;
  // A sample is two channels of 16 bits, which makes 4 bytes and 11024 for a full block.
  const std::size_t bytesPerFrame = 2756 * 4;
  std::size_t blocks = 0;
  std::size_t total = 0;
  for (std::size_t at = text.find("SoundStreamBlock"); at != std::string::npos; at = text.find("SoundStreamBlock", at + 1)) {
    const std::size_t data = text.find("data=", at);
    const std::size_t bytes = std::stoul(text.substr(data + 5));
    ++blocks;
    // Blocks one to four take 11024 bytes each, 44096 together; the minimum then leaves 4 bytes,
    // one stereo sample, for the fifth.
    EXPECT_EQ(bytes, std::min(bytesPerFrame, pcm.size() - total)) << blocks;
    total += bytes;
  }
  EXPECT_EQ(blocks, 5u);  // 11025 / 2756 = 4.0004: a fifth block holds the last sample
  EXPECT_EQ(total, pcm.size());
  EXPECT_NE(text.find("frames 5\n"), std::string::npos) << "frames are added for the stream";
}

TEST_F(SoundEntry, Mp3StreamBlocksHoldWholeFramesUpToEachFrame) {
  const std::string dump = dumpOf(folder_, R"({"fps": 12, "stream": {"file": "tone44.mp3", "latency": 5}, "frames": [[]]})");
  const std::uint64_t total = soxiSamples(folder_, "tone44.dec.wav");
  // A movie frame's share is 44100 / 12 = 3675 samples, which is not a multiple of an MP3 frame's
  // 1152, so the blocks have to differ in size.
  EXPECT_NE(dump.find("samplesPerFrame=3675 latency=5"), std::string::npos) << dump;
  std::uint64_t sent = 0;
  std::size_t frame = 0;
  for (std::size_t at = dump.find("SoundStreamBlock"); at != std::string::npos; at = dump.find("SoundStreamBlock", at + 1)) {
    const std::uint64_t samples = std::stoull(dump.substr(dump.find("samples=", at) + 8));
    EXPECT_EQ(samples % 1152, 0u);
    sent += samples;
    ++frame;
    // Whole frames while the samples sent stay below the frame's share.
    EXPECT_GE(sent, std::min<std::uint64_t>(total, frame * 3675)) << frame;
    // Before this block the sum was still short of the share, so the block was needed. The first
    // takes four MP3 frames, 4608 samples, because three give only 3456; the second takes three
    // more and reaches 8064, past its share of 7350.
    EXPECT_LT(sent - samples, frame * 3675) << frame;
  }
  EXPECT_EQ(sent, total);
}

TEST_F(SoundEntry, EventSoundsCarryTheirSoundInfo) {
  const std::string dump = dumpOf(folder_, R"({"frames": [[
      {"startSound": {"id": 1}},
      {"startSound": {"id": 2, "info": {"stop": true}}},
      {"startSound": {"id": 3, "info": {"noMultiple": true, "in": 44100, "out": 88200, "loops": 3,
                                        "envelope": [[0, 32768, 0], [44100, 0, 32768]]}}},
      {"startSound": {"class": "demo.Beep", "info": {"loops": 65535}}}]]})");
  // The number after the tag name is the body's length. For id 3 it is 2 bytes of id, 1 of flags,
  // 4 each for in and out, 2 for loops, 1 for the envelope's count and 8 for each of its two
  // points: 30. Its five settings give the flags 0x1f, while loops alone gives 0x4. The line break
  // in each text makes sure that no further field follows.
  for (const char* line : {"15 StartSound 3 id=1 info=0x0\n", "15 StartSound 3 id=2 info=0x20\n",
                           "15 StartSound 30 id=3 info=0x1f in=44100 out=88200 loops=3 envelope=0:32768:0,44100:0:32768\n",
                           "89 StartSound2 13 class=\"demo.Beep\" info=0x4 loops=65535\n"}) {
    EXPECT_NE(dump.find(line), std::string::npos) << line << dump;
  }
}

TEST_F(SoundEntry, BadSoundsAreRefusedWithTheirName) {
  writeText(folder_ / "noise.mp3", std::string(300, 'x'));
  struct Case {
    const char* entry;
    const char* message;
  };
  // The first two files exist, so they are refused for their content: a valid WAV at an
  // unsupported rate, and bytes without an MP3 frame header. The last two are refused by the place
  // of the value in the manifest, where frames[0][0] is the first entry of the first frame. A loop
  // count of 70000 does not fit the 16-bit field, whose largest value, 65535, is accepted in the
  // test above.
  const Case cases[] = {
      {R"({"sound": {"id": 1, "file": "odd.wav"}})", "odd.wav: a sample rate of 48000 Hz"},
      {R"({"sound": {"id": 1, "file": "noise.mp3"}})", "noise.mp3: no MP3 frame at byte 0"},
      {R"({"sound": {"id": 1, "file": "stereo.wav", "seek": 3}})", "frames[0][0].sound.seek: only MP3 sounds"},
      {R"({"startSound": {"id": 1, "info": {"loops": 70000}}})", "frames[0][0].startSound.info.loops: expected an integer"},
  };
  for (const Case& c : cases) {
    const std::string message = composeFailure(folder_, std::string(R"({"frames": [[)") + c.entry + "]]}");
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace lmvc::testing
