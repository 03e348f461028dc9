// The microphone's capture engine: its settings table and clamps, and capture runs over a scripted
// device on a clock that moves one block a read: gain and clipping, echo suppression with the level
// measured before it, the silence threshold and timeout, timestamps that follow the blocks, a codec
// change reopening the device in its format, and the samples kept for listeners; the messages of
// every codec at a recording consumer (Nellymoser blocks as its encoder makes them, G.711 bytes,
// Speex frames libspeex decodes) and the empty message of silence.
#include <gtest/gtest.h>
#include <speex/speex.h>

#include <cmath>

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "media/codecs/G711.h"
#include "media/codecs/NellyCodec.h"
#include "media/microphone/MicrophoneCore.h"
#include "media/microphone/MicrophonePackets.h"
#include "platform/os/ClockSource.h"

namespace lumio::media {
namespace {

class MicSteppedClock final : public platform::ClockSource {
public:
    MicSteppedClock() { platform::installClockSource(this); }
    ~MicSteppedClock() override { platform::installClockSource(nullptr); }
    [[nodiscard]] uint64_t monotonicNanos() const override { return nanos; }
    [[nodiscard]] uint64_t wallClockNanos() const override { return nanos; }
    uint64_t nanos = 1'000'000'000;
};

// A device that hands out the blocks of its script, one a read, moving the clock by 32 ms each.
struct MicDeviceScript {
    std::deque<std::vector<int16_t>> blocks;
    std::vector<int32_t> openedBytes;
    MicSteppedClock* clock = nullptr;
    // Run when the blocks are out, before the device asks the run to stop.
    std::function<void()> atEnd;
};

class MicScriptedDevice final : public MicrophoneDevice {
public:
    explicit MicScriptedDevice(MicDeviceScript& script) : script_(script) {}
    bool read(int16_t* buffer, bool& gotData) override {
        if (script_.blocks.empty()) {
            if (script_.atEnd) script_.atEnd();
            return false;
        }
        const std::vector<int16_t> block = script_.blocks.front();
        script_.blocks.pop_front();
        std::copy_n(block.begin(), std::min<size_t>(block.size(), bytes_ / 2), buffer);
        gotData = true;
        if (script_.clock != nullptr) script_.clock->nanos += 32'000'000;
        return true;
    }
    bool open(int32_t blockBytes, int32_t /*rate*/) override {
        bytes_ = static_cast<size_t>(blockBytes);
        script_.openedBytes.push_back(blockBytes);
        return true;
    }
    void close() override {}
    [[nodiscard]] int32_t maxLevel() const override { return 16384; }

private:
    MicDeviceScript& script_;
    size_t bytes_ = 0;
};

class MicRecordingSink final : public MicrophoneCaptureSink {
public:
    void audibleBlock(const int16_t* samples, int32_t count, int32_t timestampMs) override {
        blocks.emplace_back(samples, samples + count);
        stamps.push_back(timestampMs);
    }
    void silenceBegan(int32_t timestampMs) override { silences.push_back(timestampMs); }
    void activityChanged() override { ++changes; }
    std::vector<std::vector<int16_t>> blocks;
    std::vector<int32_t> stamps;
    std::vector<int32_t> silences;
    int32_t changes = 0;
};

MicrophoneCore::DeviceFactory micDevicesOf(MicDeviceScript& script) {
    return [&script] { return std::make_unique<MicScriptedDevice>(script); };
}

TEST(MicrophoneCore, SettingsAndTheirClamps) {
    MicDeviceScript script;
    MicrophoneCore core(0, "Built-in", 50, true, micDevicesOf(script));
    EXPECT_EQ(core.rateKHz(), 8);
    EXPECT_EQ(core.codec(), "nellymoser");
    EXPECT_EQ(core.gain(), 50);
    EXPECT_EQ(core.silenceLevel(), 10);
    EXPECT_EQ(core.silenceTimeout(), 2000);
    EXPECT_EQ(core.framesPerPacket(), 2);
    EXPECT_EQ(core.encodeQuality(), 6);
    EXPECT_EQ(core.noiseSuppressionLevel(), -30);
    EXPECT_TRUE(core.enableVAD());
    EXPECT_TRUE(core.useEchoSuppression());
    EXPECT_EQ(core.activityLevel(), -1);
    EXPECT_EQ(core.format().format, 0x52u);
    EXPECT_EQ(core.format().samplesPerBlock, 256);
    for (const auto& [asked, got] :
         std::vector<std::pair<int32_t, int32_t>>{{6, 8}, {12, 16}, {23, 44}, {0, 5}, {9, 11}, {22, 22}}) {
        core.setRate(asked);
        EXPECT_EQ(core.rateKHz(), got) << asked;
    }
    // Packet settings only for the speech codecs.
    core.setFramesPerPacket(0);
    EXPECT_EQ(core.framesPerPacket(), 2);
    EXPECT_TRUE(core.setCodec("SPEEX"));
    EXPECT_EQ(core.codec(), "speex");
    EXPECT_EQ(core.rateKHz(), 16);
    EXPECT_FALSE(core.setCodec("mp3"));
    EXPECT_EQ(core.codec(), "speex");
    core.setFramesPerPacket(0);
    EXPECT_EQ(core.framesPerPacket(), 1);
    core.setFramesPerPacket(20);
    EXPECT_EQ(core.framesPerPacket(), 8);
    core.setEncodeQuality(11);
    EXPECT_EQ(core.encodeQuality(), 10);
    core.setNoiseSuppressionLevel(5);
    EXPECT_EQ(core.noiseSuppressionLevel(), 0);
    core.setSilenceLevel(150, -5);
    EXPECT_EQ(core.silenceLevel(), 100);
    EXPECT_EQ(core.silenceTimeout(), 0);
    core.setSilenceLevel(5, -1);
    EXPECT_EQ(core.silenceLevel(), 5);
    EXPECT_EQ(core.silenceTimeout(), 2000);
    core.setGain(0.0005);
    EXPECT_EQ(core.gain(), 0);
    EXPECT_EQ(core.gainFactor(), 0);
    core.setGain(100);
    EXPECT_FLOAT_EQ(core.gainFactor(), 10);
    // A settings-store gain below 1 gives 0.
    EXPECT_EQ(MicrophoneCore(1, "b", 0, false, micDevicesOf(script)).gain(), 0);
}

std::vector<int16_t> micConstantBlock(int16_t value, size_t count = 256) { return std::vector<int16_t>(count, value); }

TEST(MicrophoneCore, CaptureRunGainEchoSilenceAndTimestamps) {
    MicSteppedClock clock;
    MicDeviceScript script;
    script.clock = &clock;
    MicrophoneCore core(0, "Built-in", 100, true, micDevicesOf(script));
    core.setRawMode(true);
    bool outputPlays = false;
    core.setOutputPlaying([&] { return outputPlays; });
    // Gain 100 multiplies by 10 and clips; the threshold is 10 % of 16384, 1638.4.
    script.blocks = {micConstantBlock(4000), micConstantBlock(-4000), micConstantBlock(100), micConstantBlock(163)};
    MicRecordingSink sink;
    core.setSilenceLevel(10, 0);
    int64_t position = 0;
    std::vector<int16_t> raw;
    script.atEnd = [&] { raw = core.drainRaw(position); };
    core.captureRun(sink);
    script.atEnd = nullptr;
    // 4000 and -4000 clip; 1000 is quiet but heard, being the first quiet block; with a timeout of 0
    // the second quiet block (1630) turns the microphone silent and is not heard.
    ASSERT_EQ(sink.blocks.size(), 3u);
    EXPECT_EQ(sink.blocks[0][0], 32767);
    EXPECT_EQ(sink.blocks[1][0], -32768);
    EXPECT_EQ(sink.blocks[2][0], 1000);
    EXPECT_EQ(sink.silences.size(), 1u);
    EXPECT_EQ(sink.changes, 2);
    EXPECT_EQ(core.activityLevel(), -1);
    for (size_t i = 1; i < sink.stamps.size(); ++i) EXPECT_GE(sink.stamps[i] - sink.stamps[i - 1], 256 * 1000 / 8000);
    ASSERT_FALSE(sink.silences.empty());
    EXPECT_GE(sink.silences[0], sink.stamps.back());
    // Listeners get the heard blocks at the position of the first of them: the silent block captured
    // after them does not move it on (it would claim the samples came 256 later).
    EXPECT_EQ(raw.size(), 3u * 256);
    EXPECT_EQ(position, 0);

    // Echo suppression while the output plays halves the samples; a block whose halved mean reaches
    // the threshold (3278 / 2 = 1639 >= 1638.4) is heard again after the silence, 1638 would not be.
    outputPlays = true;
    core.setGain(50);
    script.blocks = {micConstantBlock(8000), micConstantBlock(100), micConstantBlock(100), micConstantBlock(3276),
                     micConstantBlock(3278)};
    MicRecordingSink second;
    core.captureRun(second);
    ASSERT_EQ(second.blocks.size(), 3u);
    EXPECT_EQ(second.blocks[0][0], 4000);
    EXPECT_EQ(second.blocks[1][0], 50);
    EXPECT_EQ(second.blocks[2][0], 1639);
    EXPECT_EQ(second.silences.size(), 1u);
    EXPECT_EQ(second.changes, 3);
}

TEST(MicrophoneCore, ACodecChangeReopensTheDeviceInItsFormat) {
    MicDeviceScript script;
    MicrophoneCore core(0, "Built-in", 50, false, micDevicesOf(script));
    core.setSilenceLevel(0, -1);
    script.blocks = {micConstantBlock(1000), micConstantBlock(1000), micConstantBlock(1000)};
    struct MicChangingSink final : MicrophoneCaptureSink {
        explicit MicChangingSink(MicrophoneCore& core) : core_(core) {}
        void audibleBlock(const int16_t*, int32_t count, int32_t) override {
            counts.push_back(count);
            if (counts.size() == 1) (void)core_.setCodec("pcmu");
        }
        void silenceBegan(int32_t) override {}
        void activityChanged() override {}
        MicrophoneCore& core_;
        std::vector<int32_t> counts;
    } sink(core);
    core.captureRun(sink);
    // The block after the change is dropped; the device opens again for 160-sample blocks.
    EXPECT_EQ(script.openedBytes, (std::vector<int32_t>{512, 320}));
    EXPECT_EQ(sink.counts, (std::vector<int32_t>{256, 160}));
    EXPECT_EQ(core.format().format, 0x82u);
}

class MicRecordingConsumer final : public MicrophoneConsumer {
public:
    void deliver(StreamMessage message) override { messages.push_back(std::move(message)); }
    void activityChanged() override { ++changes; }
    std::vector<StreamMessage> messages;
    int32_t changes = 0;
};

std::vector<int16_t> micTone(size_t count, int32_t phase) {
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = static_cast<int16_t>(6000 * std::sin(0.05 * double(i + static_cast<size_t>(phase) * count)));
    return samples;
}

TEST(MicrophoneCore, PacketsOfEveryCodecAtARecordingConsumer) {
    struct Case {
        const char* codec;
        int32_t rate;
        uint8_t header;
        size_t payload;  // 0: Speex, whose length varies
        size_t samples;
    };
    const Case cases[] = {{"nellymoser", 8, 0x52, 65, 256},
                          {"nellymoser", 16, 0x42, 193, 768},
                          {"pcmu", 8, 0x82, 161, 160},
                          {"pcma", 8, 0x72, 161, 160},
                          {"speex", 16, 0xB2, 0, 640}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.codec << " " << c.rate);
        MicSteppedClock clock;
        MicDeviceScript script;
        script.clock = &clock;
        MicrophoneCore core(0, "Built-in", 50, false, micDevicesOf(script));
        ASSERT_TRUE(core.setCodec(c.codec));
        core.setRate(c.rate);
        core.setSilenceLevel(10, 0);
        for (int32_t b = 0; b < 3; ++b) script.blocks.push_back(micTone(768, b));
        script.blocks.push_back(micConstantBlock(0, 768));
        script.blocks.push_back(micConstantBlock(0, 768));
        MicRecordingConsumer consumer;
        MicrophonePackets packets(core, consumer);
        core.captureRun(packets);
        // Three audible blocks, the first quiet one (heard), then the empty message of silence.
        ASSERT_EQ(consumer.messages.size(), 5u);
        EXPECT_EQ(consumer.changes, 2);
        EXPECT_TRUE(consumer.messages.back().payload.empty());
        for (size_t m = 1; m < consumer.messages.size(); ++m)
            EXPECT_GE(consumer.messages[m].timestampMs, consumer.messages[m - 1].timestampMs);
        const std::vector<uint8_t>& first = consumer.messages[0].payload;
        ASSERT_GT(first.size(), 1u);
        EXPECT_EQ(first[0], c.header);
        EXPECT_EQ(consumer.messages[0].tagType, StreamMessage::kAudioTag);
        if (c.payload != 0) {
            EXPECT_EQ(first.size(), c.payload);
        }
        const std::vector<int16_t> input = micTone(768, 0);
        if (c.header == 0x82 || c.header == 0x72) {
            for (size_t i = 0; i < c.samples; ++i) {
                ASSERT_EQ(first[i + 1], c.header == 0x82 ? linearToUlaw(input[i]) : linearToAlaw(input[i])) << i;
            }
        } else if (c.payload != 0) {
            // The encoder's blocks, as a fresh encoder of ours makes them from the same samples.
            NellyHandle* encoder = nullptr;
            ASSERT_EQ(NellyEncoderCreate(&encoder), kNellyOk);
            for (size_t block = 0; block < c.samples / 256; ++block) {
                std::vector<int16_t> pcm(input.begin() + static_cast<long>(block * 256),
                                         input.begin() + static_cast<long>(block * 256 + 256));
                uint8_t coded[kNellyBytesPerBlock] = {};
                NellyBlockIO io;
                io.pcm = pcm.data();
                io.coded = coded;
                io.codedSize = kNellyBytesPerBlock;
                ASSERT_EQ(NellyEncode(encoder, &io), kNellyOk);
                ASSERT_EQ(std::memcmp(coded, first.data() + 1 + block * 64, 64), 0) << block;
            }
            (void)NellyEncoderDestroy(&encoder);
        } else {
            // Two wideband frames that libspeex decodes.
            void* decoder = speex_decoder_init(speex_lib_get_mode(SPEEX_MODEID_WB));
            SpeexBits bits;
            speex_bits_init(&bits);
            speex_bits_read_from(&bits, reinterpret_cast<const char*>(first.data() + 1),
                                 static_cast<int>(first.size() - 1));
            std::vector<int16_t> frame(320);
            EXPECT_EQ(speex_decode_int(decoder, &bits, frame.data()), 0);
            EXPECT_EQ(speex_decode_int(decoder, &bits, frame.data()), 0);
            EXPECT_LT(speex_bits_remaining(&bits), 20);
            speex_bits_destroy(&bits);
            speex_decoder_destroy(decoder);
        }
    }
}

}  // namespace
}  // namespace lumio::media
