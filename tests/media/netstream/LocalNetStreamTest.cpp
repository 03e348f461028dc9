// The stand-in net stream: an FLV file's Spark pictures drawn into the attached target at their times
// (against ffmpeg's decode of the same file), its metadata handed on, progressive bytes played as they
// arrive; the render state told to each new target; an MP4 file's data messages at their times in
// either object encoding, its samples past the end of the file skipped; bytes of no known kind refused.
#include "media/netstream/LocalNetStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "media/netstream/NetStreamClient.h"
#include "tests/media/MediaFixtures.h"
#include "tests/media/mp4/Mp4TestFiles.h"
#include "tests/media/video/VideoPictureChecks.h"
#include "tests/media/video/spark/SparkStreams.h"

namespace lumio::testing {
namespace {

using media::testing::ScratchFolder;
using media::testing::SparkStream;

// What the stream told its client: "CODE LEVEL" for each status and "HANDLER@TIME/TYPE" for each
// data message.
class RecordingClient final : public NetStreamClient {
public:
    void streamStatus(std::string_view code, std::string_view level) override {
        heard.push_back(std::string(code) + " " + std::string(level));
    }
    void streamDataMessage(const media::StreamDataMessage& message) override {
        // The handler name: an AMF0 string (after the AMF3 prefix byte when there is one).
        const size_t at = message.type == media::StreamDataMessage::kAmf3Type ? 1 : 0;
        const std::vector<uint8_t>& bytes = message.payload;
        std::string name = "?";
        if (bytes.size() >= at + 3 && bytes[at] == 0x02) {
            const size_t length = size_t(bytes[at + 1]) << 8 | bytes[at + 2];
            if (bytes.size() >= at + 3 + length) name.assign(bytes.begin() + long(at + 3), bytes.begin() + long(at + 3 + length));
        }
        heard.push_back(name + "@" + std::to_string(message.timeMs) + "/" + std::to_string(message.type));
    }
    std::vector<std::string> take() { return std::exchange(heard, {}); }

    std::vector<std::string> heard;
};

// A display object's side: the frames' pixels, the render states reported and whether another target
// took the stream or the stream went.
class FrameTarget final : public StreamVideoTarget {
public:
    ArgbRows preparePixels(int32_t w, int32_t h) override {
        width = w;
        height = h;
        pixels.assign(size_t(w) * size_t(h), 0);
        return {reinterpret_cast<uint8_t*>(pixels.data()), ptrdiff_t(w) * 4};
    }
    void pixelsChanged(int32_t, int32_t) override { ++frames; }
    void releasePixels() override { pixels.clear(); }
    void reportRenderState(VideoRenderStatus status, int32_t colorSpace) override {
        states.push_back(std::string(videoRenderStatusName(status)) + " " + std::to_string(colorSpace));
    }
    // Deblocking off (level 1), as ffmpeg shows its pictures.
    [[nodiscard]] uint8_t videoFlags() const override { return 0x02; }
    void streamVideoTaken() override { taken = true; }
    void streamVideoGone() override { gone = true; }

    // Against picture n of ffmpeg's decode.
    [[nodiscard]] int32_t differenceFrom(const std::vector<uint32_t>& decoded, const SparkStream& stream, size_t n) const {
        return media::testing::largestArgbDifference(pixels.data(), pixels.size(), decoded, stream, n);
    }

    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    int32_t frames = 0;
    std::vector<std::string> states;
    bool taken = false;
    bool gone = false;
};

using Heard = std::vector<std::string>;

TEST(LocalNetStreamTest, AnFlvFileShowsItsPicturesAtTheirTimesAndHandsOnItsMetadata) {
    ScratchFolder folder;
    // Four pictures 100 ms apart; ffmpeg's file starts with its "onMetaData" tag.
    const SparkStream pictures = media::testing::makeSparkStream(folder, 48, 32, 4, "-g 2 -q:v 4");
    ASSERT_EQ(pictures.messages.size(), 4u);
    const std::vector<uint32_t> decoded = media::testing::decoderBasePictures(pictures);
    // Targets outlive the stream, which tells its target when it goes.
    FrameTarget target;
    RecordingClient client;
    LocalNetStream stream(client, false);
    stream.videoSource()->attachTarget(target);
    stream.play(folder.bytes("s.flv"));
    stream.advanceTo(0);
    EXPECT_EQ(client.take(), (Heard{"NetStream.Play.Start status", "onMetaData@0/18"}));
    ASSERT_EQ(target.frames, 1);
    EXPECT_LE(target.differenceFrom(decoded, pictures, 0), media::testing::kLargestConvertedDifference);
    EXPECT_EQ(target.states, (Heard{"software 0"})) << "BT.601, reported once";
    stream.advanceTo(250);
    EXPECT_EQ(target.frames, 3);
    EXPECT_LE(target.differenceFrom(decoded, pictures, 2), media::testing::kLargestConvertedDifference);
    EXPECT_TRUE(client.take().empty());
    // Detached and attached again, the target hears the render state anew.
    stream.videoSource()->detachTarget(target);
    stream.videoSource()->attachTarget(target);
    stream.advanceTo(400);
    EXPECT_EQ(target.frames, 4);
    EXPECT_LE(target.differenceFrom(decoded, pictures, 3), media::testing::kLargestConvertedDifference);
    EXPECT_EQ(client.take(), (Heard{"NetStream.Play.Stop status"}));
    EXPECT_EQ(stream.videoSource()->frameWidth(), 48);
    EXPECT_EQ(stream.videoSource()->frameHeight(), 32);
    EXPECT_EQ(target.states, (Heard{"software 0", "software 0"}));
    // A new play forgets the last file's frame size.
    stream.play({'F', 'L', 'V', 1});
    EXPECT_EQ(stream.videoSource()->frameWidth(), 0);
    EXPECT_EQ(stream.videoSource()->frameHeight(), 0);
    EXPECT_FALSE(target.taken);
}

// A progressive file plays as far as its bytes go and stops only once all of them were played; a
// second target takes the video from the first (and hears the render state), the pictures shown to
// nobody are still decoded (the next ones predict from them), and a stream that goes tells its target.
TEST(LocalNetStreamTest, ProgressiveBytesPlayAsTheyArriveInOneTargetAtATime) {
    ScratchFolder folder;
    const SparkStream pictures = media::testing::makeSparkStream(folder, 48, 32, 4, "-g 4 -q:v 4");
    ASSERT_EQ(pictures.messages.size(), 4u);
    const std::vector<uint32_t> decoded = media::testing::decoderBasePictures(pictures);
    const std::vector<uint8_t> file = folder.bytes("s.flv");
    FrameTarget first;
    FrameTarget second;
    RecordingClient client;
    LocalNetStream stream(client, false);
    stream.play(file, file.size() - 20);
    stream.advanceTo(100);
    EXPECT_EQ(stream.framesShown(), 0) << "no target yet";
    stream.videoSource()->attachTarget(first);
    stream.advanceTo(100000);
    EXPECT_EQ(first.frames, 1) << "the last picture has not arrived";
    EXPECT_EQ(client.take(), (Heard{"NetStream.Play.Start status", "onMetaData@0/18"}));
    stream.videoSource()->attachTarget(second);
    EXPECT_TRUE(first.taken);
    EXPECT_FALSE(first.gone);
    stream.bytesArrived(file.size());
    stream.advanceTo(100000);
    EXPECT_EQ(first.frames, 1);
    ASSERT_EQ(second.frames, 1);
    EXPECT_LE(second.differenceFrom(decoded, pictures, 3), media::testing::kLargestConvertedDifference);
    EXPECT_EQ(second.states, (Heard{"software 0"})) << "a new target hears the render state";
    EXPECT_EQ(client.take(), (Heard{"NetStream.Play.Stop status"}));
    stream.videoSource()->detachTarget(first);
    EXPECT_FALSE(second.taken) << "detaching another target leaves the one shown";
    {
        LocalNetStream going(client, false);
        going.videoSource()->attachTarget(first);
    }
    EXPECT_TRUE(first.gone) << "the stream went";
}

// The times ffprobe gives the text samples of the file: its subtitles' packets and the starts of its
// chapters (a text track ffprobe lists no packets of), in milliseconds, in order.
std::vector<int32_t> probedTextTimes(const std::string& kind) {
    const std::map<std::string, std::string>& facts = media::testing::probeMp4File(kind);
    const auto fact = [&](const std::string& key) {
        const auto found = facts.find(key);
        return found != facts.end() ? found->second : std::string();
    };
    std::string subtitles;
    for (int32_t index = 0; !fact("streams." + std::to_string(index) + ".index").empty(); ++index) {
        if (fact("streams." + std::to_string(index) + ".codec_type") == "subtitle") subtitles = std::to_string(index);
    }
    std::vector<int32_t> times;
    for (int32_t index = 0; !fact("packets." + std::to_string(index) + ".stream_index").empty(); ++index) {
        const std::string packet = "packets." + std::to_string(index) + ".";
        if (fact(packet + "stream_index") == subtitles) times.push_back(int32_t(std::lround(std::stod(fact(packet + "pts_time")) * 1000)));
    }
    for (int32_t index = 0; !fact("chapters." + std::to_string(index) + ".start_time").empty(); ++index) {
        times.push_back(int32_t(std::lround(std::stod(fact("chapters." + std::to_string(index) + ".start_time")) * 1000)));
    }
    std::sort(times.begin(), times.end());
    return times;
}

// An MP4 file's text samples become "onTextData" at their times, after "onMetaData"; AMF3 streams
// carry them as messages of type 15. A file whose movie box comes last waits for it.
TEST(LocalNetStreamTest, AnMp4FilesDataMessagesArriveAtTheirTimes) {
    const std::vector<uint8_t> described = media::testing::makeMp4File("described");
    const std::vector<uint8_t> moovLast = media::testing::makeMp4File("moov-last");
    ASSERT_FALSE(described.empty());
    ASSERT_FALSE(moovLast.empty());
    const std::vector<int32_t> textTimes = probedTextTimes("described");
    ASSERT_GE(textTimes.size(), 4u);
    for (const bool amf3 : {false, true}) {
        const std::string type = amf3 ? "/15" : "/18";
        Heard expected = {"NetStream.Play.Start status", "onMetaData@0" + type};
        for (const int32_t time : textTimes) expected.push_back("onTextData@" + std::to_string(time) + type);
        expected.emplace_back("NetStream.Play.Stop status");
        RecordingClient client;
        LocalNetStream stream(client, amf3);
        stream.play(described);
        stream.advanceTo(textTimes[2]);
        EXPECT_EQ(client.heard, Heard(expected.begin(), expected.begin() + 5)) << "what is due at the third text";
        stream.advanceTo(100000);
        EXPECT_EQ(client.take(), expected);
    }
    RecordingClient client;
    LocalNetStream stream(client, false);
    stream.play(moovLast, moovLast.size() / 2);
    stream.advanceTo(100000);
    EXPECT_EQ(client.take(), (Heard{"NetStream.Play.Start status"})) << "the movie box has not arrived";
    stream.bytesArrived(moovLast.size());
    stream.advanceTo(0);
    EXPECT_EQ(client.take(), (Heard{"onMetaData@0/18"}));
}

// Bytes of no known kind are refused; an MP4 file whose samples lie past the end of its bytes plays
// what it holds and stops, one that claims far more samples than it holds plays as far as its clock.
TEST(LocalNetStreamTest, BytesOfNoKnownKindAreRefusedAndMp4SamplesPastTheEndAreSkipped) {
    const Heard refused = {"NetStream.Play.FileStructureInvalid error"};
    // An MP4 file starts playing; the movie box read whole is found broken.
    const Heard broken = {"NetStream.Play.Start status", "NetStream.Play.FileStructureInvalid error"};
    const Heard played = {"NetStream.Play.Start status", "onMetaData@0/18", "NetStream.Play.Stop status"};
    const Heard playing = {"NetStream.Play.Start status", "onMetaData@0/18"};
    using media::testing::SyntheticTrack;
    // The synthetic movies lay their samples from offset 4096 on: none of them is in the file.
    SyntheticTrack pictures;
    pictures.samples = 3;
    SyntheticTrack claimed;
    claimed.samples = 4'000'000;
    claimed.samplesPerChunk = claimed.samples;
    claimed.uniformSize = true;
    const struct Case {
        std::vector<uint8_t> bytes;
        const Heard& heard;
        const char* what;
    } cases[] = {
        {{}, refused, "nothing"},
        {{'F', 'L', 'V', 1}, refused, "an FLV header cut short"},
        {{0, 0, 0, 8, 'j', 'u', 'n', 'k'}, refused, "a box of another type"},
        // The whole file: a movie box whose first child claims more than the box holds.
        {{0, 0, 0, 16, 'm', 'o', 'o', 'v', 0xFF, 0xFF, 0xFF, 0xFF, 't', 'r', 'a', 'k'}, broken, "a broken movie box"},
        {media::testing::cat({media::testing::kFileType, media::testing::movieOf({pictures})}), played,
         "samples past the end"},
        {media::testing::cat({media::testing::kFileType, media::testing::movieOf({claimed, claimed, claimed, claimed})}), playing,
         "millions of samples claimed"},
    };
    for (const Case& c : cases) {
        RecordingClient client;
        LocalNetStream stream(client, false);
        stream.play(c.bytes);
        stream.advanceTo(1000);
        stream.advanceTo(2000);
        EXPECT_EQ(client.take(), c.heard) << c.what;
        EXPECT_EQ(stream.playing(), &c.heard == &playing) << c.what << ": still playing";
    }
}

}  // namespace
}  // namespace lumio::testing
