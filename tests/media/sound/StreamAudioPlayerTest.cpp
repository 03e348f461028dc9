// The stream audio player: the samples-per-frame and rate tables, the buffer estimator's weights and
// bounds, and whole streams (PCM, Nellymoser, G.711, Speex) delivered with jittered arrival times to
// the player on the clocked WAV output, whose file must hold the source decoded, aligned, within a
// tolerance; codec changes rebuilding the jitter buffer, and media dropped while it piles up; speech
// turned into PCM for an output that plays no speech codec. The
// plain and the voice-processing output each play a stream and report what they played; timeline
// speakers open the output of the speaker registry's mode.
#include <gtest/gtest.h>

#include <speex/speex.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "media/codecs/G711.h"
#include "media/codecs/NellyCodec.h"
#include "media/codecs/SoundDefinition.h"
#include "media/microphone/SpeakerManager.h"
#include "media/microphone/VoiceProcessingOutput.h"
#include "media/sound/BufferEstimator.h"
#include "media/sound/SoundDecompressors.h"
#include "media/sound/StreamAudioPlayer.h"
#include "media/sound/TimelineSpeaker.h"
#include "media/sound/VoiceTranscoder.h"
#include "platform/os/ClockSource.h"
#include "platform/os/ClockedAudioOutput.h"
#include "platform/os/WavFileWriter.h"
#include "tests/media/MediaFixtures.h"
#include "tests/media/codecs/SpeexPackets.h"
#include "tests/platform/system/AudioQueueTestSupport.h"

namespace lumio::media {
namespace {

using testing::ScratchFolder;

TEST(StreamAudioPlayerTables, FrameSamplesAndRatesFollowTheHeader) {
    struct Case {
        uint8_t header;
        int32_t payload;
        int32_t previous;
        int32_t samples;
        uint32_t rate;
    };
    const Case cases[] = {
        {0x0E, 2048, 0, 1024, 44100},  // PCM, 44.1 kHz 16-bit mono
        {0x0E, 0, 0, 1024, 44100},    {0x0A, 0, 0, 512, 22050},  {0x02, 0, 0, 128, 5512},
        {0x0F, 4096, 0, 1024, 44100},  // stereo
        {0x34, 300, 0, 300, 11025},    // little-endian PCM, 8-bit
        {0x1A, 500, 0, 1024, 22050},   // ADPCM: by the rate
        {0x2E, 417, 576, 576, 44100},  // MP3 keeps the previous count
        {0xA0, 10, 1024, 1024, 5512}, {0x52, 64, 0, 256, 8000},  {0x52, 100, 0, 256, 8000},
        {0x42, 0, 0, 768, 16000},     {0x52, 0, 0, 256, 8000},   {0x62, 0, 0, 256, 5512},
        {0x66, 0, 0, 512, 11025},     {0x6E, 0, 0, 2048, 44100}, {0x6A, 192, 0, 768, 22050},
        {0x72, 160, 0, 160, 8000},    {0x82, 0, 0, 160, 8000},   {0xB2, 84, 0, 640, 16000},
        {0x90, 10, 0, 1024, 5512},    {0xC0, 10, 0, 1024, 5512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.header) + " with " + std::to_string(c.payload));
        EXPECT_EQ(StreamAudioPlayer::frameSamplesFor(c.header, c.payload, c.previous), c.samples);
        EXPECT_EQ(StreamAudioPlayer::outputRateFor(c.header), c.rate);
    }
}

TEST(BufferEstimatorTest, WeighsTheSlotsBeforeTheCurrentOne) {
    BufferEstimator estimator;
    EXPECT_EQ(estimator.estimate(), 120u);
    // A spread of lateness within one slot, then the slot fills and the next begins.
    auto fillSlot = [&](int32_t spreadMs) {
        estimator.addSample(1000, 1000, 0);
        estimator.addSample(1000 + spreadMs, 1000, 10001);
    };
    // Only the latest of the fifteen slots has a spread: it weighs 987 of 2582.
    fillSlot(2700);
    EXPECT_EQ(estimator.estimate(), static_cast<uint32_t>((2700.0 * 987 + 120.0 * (2582 - 987)) / 2582));
    // The same slot as the earliest weighs 1.
    for (int i = 0; i < 14; ++i) fillSlot(0);
    EXPECT_EQ(estimator.estimate(), static_cast<uint32_t>((2700.0 + 120.0 * 2581) / 2582));
    // Fifteen full slots of 5000 ms each: the maximum.
    for (int i = 0; i < 15; ++i) fillSlot(5000);
    EXPECT_EQ(estimator.estimate(), 3000u);
    // Spreads of closed segments add up within a slot, also when the slot ends on a closed segment.
    estimator.reset();
    for (int segment = 0; segment < 2; ++segment) {
        estimator.addSample(0, 0, 10);
        estimator.addSample(200, 0, 10);
        estimator.closeSegment();
    }
    estimator.closeSegment();
    estimator.addSample(0, 0, 10000);
    EXPECT_EQ(estimator.currentSlot(), 1);
    EXPECT_EQ(estimator.estimate(), static_cast<uint32_t>((400.0 * 987 + 120.0 * 1595) / 2582));
}

// Monotonic time the test moves by hand.
class ManualClock final : public platform::ClockSource {
public:
    uint64_t monotonicNanos() const override { return nanos; }
    uint64_t wallClockNanos() const override { return nanos; }
    uint64_t nanos = 1'000'000'000;
};

// One message and when it reaches the player.
struct Arrival {
    int32_t atMs;
    StreamMessage message;
};

class StreamAudioPlayerTest : public platform::testing::AudioHeapTest {
protected:
    void SetUp() override {
        AudioHeapTest::SetUp();
        platform::installClockSource(&clock_);
        host_ = std::make_unique<platform::ClockedAudioOutput>(platform::WavFileWriter::factoryFor(wav("out.wav")));
        player_ = std::make_unique<StreamAudioPlayer>(*host_, session_);
    }
    void TearDown() override {
        player_.reset();
        host_.reset();
        platform::installClockSource(nullptr);
        AudioHeapTest::TearDown();
    }
    std::filesystem::path wav(const std::string& name) const { return folder_.path() / name; }

    // Delivers the messages at their arrival times (in that order) while the output plays, stepMs a
    // step, and goes on playing for tailMs after the last.
    void play(std::vector<Arrival> arrivals, int32_t tailMs, int32_t stepMs = 10) {
        std::stable_sort(arrivals.begin(), arrivals.end(),
                         [](const Arrival& a, const Arrival& b) { return a.atMs < b.atMs; });
        size_t next = 0;
        const int32_t end = (arrivals.empty() ? 0 : arrivals.back().atMs) + tailMs;
        for (int32_t now = 0; now <= end; now += stepMs) {
            while (next < arrivals.size() && arrivals[next].atMs <= now) {
                (void)player_->playMessage(std::move(arrivals[next].message));
                ++next;
            }
            clock_.nanos += uint64_t(stepMs) * 1'000'000;
            host_->advanceMillis(uint32_t(stepMs));
        }
    }
    // Ends the run (the files close with their queues) and answers the samples of one file.
    std::vector<int16_t> finish(const std::string& name = "out.wav") {
        player_.reset();
        host_.reset();
        const std::vector<uint8_t> bytes = folder_.bytes(name);
        std::vector<int16_t> samples(bytes.size() > 44 ? (bytes.size() - 44) / 2 : 0);
        if (!samples.empty()) std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
        return samples;
    }

    ScratchFolder folder_;
    ManualClock clock_;
    platform::AudioSession session_;
    std::unique_ptr<platform::ClockedAudioOutput> host_;
    std::unique_ptr<StreamAudioPlayer> player_;
};

StreamMessage makeMessage(uint8_t header, int32_t timestampMs, const uint8_t* data, size_t size) {
    StreamMessage message;
    message.timestampMs = timestampMs;
    message.payload.push_back(header);
    message.payload.insert(message.payload.end(), data, data + size);
    return message;
}

// Arrival jitter of up to maxMs, the same on every run.
int32_t jitterFor(size_t index, int32_t maxMs) { return static_cast<int32_t>((index * 7919 + 13) % 97) * maxMs / 96; }

std::vector<int16_t> toneSamples(size_t count, int32_t rate, double hz) {
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) {
        samples[i] = static_cast<int16_t>(9000 * std::sin(2 * std::numbers::pi * hz * double(i) / rate) +
                                          3000 * std::sin(2 * std::numbers::pi * 3.1 * hz * double(i) / rate));
    }
    return samples;
}

// The output without the silence it plays while it has nothing queued (its start, a late message):
// runs of 16 zero samples or more.
std::vector<int16_t> withoutSilence(const std::vector<int16_t>& output) {
    std::vector<int16_t> sound;
    for (size_t i = 0; i < output.size();) {
        size_t zeros = 0;
        while (i + zeros < output.size() && output[i + zeros] == 0) ++zeros;
        if (zeros >= 16) {
            i += zeros;
        } else {
            sound.push_back(output[i++]);
        }
    }
    return sound;
}

// The best signal-to-error of the reference's samples [from, to) against the output at any delay up
// to the output's length.
double alignedSignalToError(const std::vector<int16_t>& output, const std::vector<int16_t>& reference, size_t from,
                            size_t to) {
    double best = -1e9;
    for (size_t delay = 0; delay + to <= output.size(); ++delay) {
        double signal = 0;
        double error = 0;
        for (size_t i = from; i < to; ++i) {
            const double difference = double(output[delay + i]) - reference[i];
            signal += double(reference[i]) * reference[i];
            error += difference * difference;
        }
        best = std::max(best, error == 0 ? 1e9 : 10 * std::log10(signal / error));
    }
    return best;
}

// The same with the reference's first and last fifth left out (start-up and concealed tails).
double alignedSignalToError(const std::vector<int16_t>& output, const std::vector<int16_t>& reference) {
    return alignedSignalToError(output, reference, reference.size() / 5, reference.size() - reference.size() / 5);
}

TEST_F(StreamAudioPlayerTest, PcmPrimesToTheEstimateAndPlaysTheSourceExactly) {
    // 22.05 kHz 16-bit mono, 1024 samples (46 ms) a message, arriving up to 40 ms late but in order.
    const std::vector<int16_t> source = toneSamples(40 * 1024, 22050, 440);
    std::vector<Arrival> arrivals;
    int32_t arrival = 0;
    for (size_t i = 0; i < 40; ++i) {
        const auto timestamp = static_cast<int32_t>(i * 1024 * 1000 / 22050);
        arrival = std::max(arrival, timestamp + jitterFor(i, 40));
        arrivals.push_back(
            {arrival, makeMessage(0x0A, timestamp, reinterpret_cast<const uint8_t*>(&source[i * 1024]), 2048)});
    }
    // Two messages (92 ms) are below the first estimate of 120 ms: the output waits; the third starts it.
    EXPECT_EQ(player_->playMessage(makeMessage(0x0A, 0, reinterpret_cast<const uint8_t*>(source.data()), 2048)), 46);
    arrivals.erase(arrivals.begin());
    EXPECT_TRUE(player_->priming());
    EXPECT_FALSE(player_->isPlaying());
    EXPECT_EQ(player_->frameSamples(), 1024);
    EXPECT_EQ(player_->bufferedMs(), 46);
    play(std::move(arrivals), 1500);
    EXPECT_FALSE(player_->priming());
    // The whole source, unchanged, once the output's silence is taken out.
    const std::vector<int16_t> sound = withoutSilence(finish());
    // (The source's first sample is 0 and may have gone with the silence before it.)
    EXPECT_NE(std::search(sound.begin(), sound.end(), source.begin() + 1, source.end()), sound.end());
}

TEST_F(StreamAudioPlayerTest, AMessageLargerThanABufferPlaysWhole) {
    // 44.1 kHz 16-bit mono, 8192 samples (186 ms) a message: each decodes into one block of almost
    // two of the output's 100 ms buffers.
    const std::vector<int16_t> source = toneSamples(4 * 8192, 44100, 440);
    std::vector<Arrival> arrivals;
    for (size_t i = 0; i < 4; ++i) {
        const auto timestamp = static_cast<int32_t>(i * 8192 * 1000 / 44100);
        arrivals.push_back(
            {timestamp, makeMessage(0x0E, timestamp, reinterpret_cast<const uint8_t*>(&source[i * 8192]), 16384)});
    }
    play(std::move(arrivals), 1500);
    EXPECT_EQ(player_->bufferedMs(), 0);
    const std::vector<int16_t> sound = withoutSilence(finish());
    EXPECT_NE(std::search(sound.begin(), sound.end(), source.begin() + 1, source.end()), sound.end());
}

TEST_F(StreamAudioPlayerTest, BufferedAndCurrentTimeFollowWhatIsHeard) {
    // 44.1 kHz 16-bit mono, 100 ms a message: one message fills one of the output's buffers. Two
    // messages start the output, a third comes at 100 ms (none of them long enough to be played
    // faster); the next two at 500 ms, while the output has run dry and plays 50 ms pieces of
    // silence. Heard: 0-300 ms, then 550-750 ms.
    const std::vector<uint8_t> pcm(8820, 0x11);
    const auto message = [&](int32_t index) { return makeMessage(0x0E, 5000 + index * 100, pcm.data(), pcm.size()); };
    EXPECT_EQ(player_->currentTime(), 0);
    (void)player_->playMessage(message(0));
    (void)player_->playMessage(message(1));
    ASSERT_FALSE(player_->priming());
    // Held until heard: the messages copied into the host's buffers count until they have played.
    // The time is that of the message heard plus the part of it played, and stands at the end of the
    // last one heard while the output is dry.
    struct Expected {
        int32_t atMs;
        int32_t bufferedMs;
        int32_t timeMs;
    };
    int32_t now = 0;
    for (const Expected& expected :
         {Expected{0, 200, 5000}, Expected{70, 130, 5070}, Expected{100, 200, 5100}, Expected{290, 10, 5290},
          Expected{300, 0, 5300}, Expected{500, 200, 5300}, Expected{560, 190, 5310}, Expected{700, 50, 5450},
          Expected{750, 0, 5500}, Expected{1500, 0, 5500}}) {
        SCOPED_TRACE(expected.atMs);
        for (; now < expected.atMs; now += 10) {
            clock_.nanos += 10'000'000;
            host_->advanceMillis(10);
            if (now + 10 == 100) (void)player_->playMessage(message(2));
            if (now + 10 == 500) {
                (void)player_->playMessage(message(3));
                (void)player_->playMessage(message(4));
            }
            (void)player_->currentTime();
        }
        EXPECT_EQ(player_->bufferedMs(), expected.bufferedMs);
        EXPECT_EQ(player_->currentTime(), expected.timeMs);
        EXPECT_EQ(player_->isPlaying(), expected.bufferedMs > 0);
    }
}

TEST_F(StreamAudioPlayerTest, CurrentTimeIsWhatWasHeardHoweverSeldomItIsAsked) {
    // 44.1 kHz 16-bit mono, 100 ms a message: two play out, nobody asks for a second, two more come.
    const std::vector<uint8_t> pcm(8820, 0x11);
    const auto message = [&](int32_t index) { return makeMessage(0x0E, 5000 + index * 100, pcm.data(), pcm.size()); };
    const auto advance = [&](int32_t ms) {
        for (int32_t step = 0; step < ms; step += 10) {
            clock_.nanos += 10'000'000;
            host_->advanceMillis(10);
        }
    };
    (void)player_->playMessage(message(0));
    (void)player_->playMessage(message(1));
    EXPECT_EQ(player_->currentTime(), 5000);
    advance(1000);
    (void)player_->playMessage(message(2));
    (void)player_->playMessage(message(3));
    advance(50);
    // At most 50 ms of the third message heard (the output may end a piece of silence first).
    EXPECT_GE(player_->currentTime(), 5200);
    EXPECT_LE(player_->currentTime(), 5250);
}

TEST_F(StreamAudioPlayerTest, AfterAPauseWithNothingHeldTheNextAudioPrimesAndPlays) {
    // 44.1 kHz 16-bit mono: two 100 ms messages play out, the stream pauses, then 50 ms messages
    // come steadily, one every 50 ms, for 3 s.
    const std::vector<uint8_t> pcm(8820, 0x11);
    std::vector<Arrival> arrivals;
    arrivals.push_back({0, makeMessage(0x0E, 5000, pcm.data(), 8820)});
    arrivals.push_back({0, makeMessage(0x0E, 5100, pcm.data(), 8820)});
    StreamMessage pause;
    pause.timestampMs = 5200;
    arrivals.push_back({500, std::move(pause)});
    for (int32_t i = 0; i < 60; ++i)
        arrivals.push_back({600 + 50 * i, makeMessage(0x0E, 6000 + 50 * i, pcm.data(), 4410)});
    play(std::move(arrivals), 0);
    EXPECT_TRUE(player_->isPlaying());
    EXPECT_FALSE(player_->priming());
    // Heard from 6000 since shortly after the first message after the pause.
    const int32_t time = player_->currentTime();
    EXPECT_GT(time, 8700);
    EXPECT_LE(time, 9000);
}

TEST_F(StreamAudioPlayerTest, TransformsShapeTheDecodedBlocks) {
    // 44.1 kHz 16-bit stereo: a transform (all of the left to the right, half volume) after the
    // player's global one (half volume again), given by the timeline or carried at the end of each
    // message of the transform stream id (five little-endian words), whose trailer is not played.
    // Five messages (116 ms) stay below the estimate; the pause after them (of the transform
    // stream id too when they carry it) starts the output.
    std::vector<int16_t> source(2 * 1024 * 5);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<int16_t>(i % 2 == 0 ? 4000 + i : -3001);
    const SoundXform crossed{50, 100, 0, 100, 0};
    std::vector<uint8_t> trailer;
    for (const int32_t word :
         {crossed.volume, crossed.leftToLeft, crossed.rightToLeft, crossed.leftToRight, crossed.rightToRight})
        for (int32_t shift = 0; shift < 32; shift += 8)
            trailer.push_back(static_cast<uint8_t>(uint32_t(word) >> shift));
    for (const bool carried : {false, true}) {
        SCOPED_TRACE(carried ? "carried by the messages" : "given by the timeline");
        TearDown();
        SetUp();
        player_->setGlobalTransform(SoundXform{50, 100, 0, 0, 100});
        for (size_t i = 0; i < 5; ++i) {
            StreamMessage message = makeMessage(0x0F, static_cast<int32_t>(i * 23),
                                                reinterpret_cast<const uint8_t*>(&source[i * 2048]), 4096);
            if (carried) {
                message.streamId = StreamAudioPlayer::kTransformTrailerStream;
                message.payload.insert(message.payload.end(), trailer.begin(), trailer.end());
            }
            EXPECT_EQ(player_->playMessage(std::move(message), carried ? nullptr : &crossed), 23);
        }
        EXPECT_TRUE(player_->priming());
        StreamMessage pause;
        if (carried) pause.streamId = StreamAudioPlayer::kTransformTrailerStream;
        (void)player_->playMessage(std::move(pause));
        EXPECT_FALSE(player_->priming());
        play({}, 600);
        std::vector<int16_t> expected;
        for (size_t i = 0; i < source.size(); i += 2) {
            const int16_t left = static_cast<int16_t>(source[i] / 4);
            expected.insert(expected.end(), {left, left});
        }
        const std::vector<int16_t> output = finish();
        EXPECT_NE(std::search(output.begin(), output.end(), expected.begin(), expected.end()), output.end());
    }
}

TEST_F(StreamAudioPlayerTest, PannedMonoPlaysInStereo) {
    // Mono decoded a block at a time (PCM) and through the jitter buffer (G.711 A-law), shaped by a
    // transform that keeps the left and halves the right: the output is stereo, the left the sound,
    // the right its half, frame by frame.
    std::vector<uint8_t> bytes(2048);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37 + i / 7);
    const SoundXform halfRight{100, 100, 0, 0, 50};
    struct Case {
        uint8_t header;
        size_t payload;
        int32_t spacingMs;
    };
    for (const Case& c : {Case{0x0A, 2048, 46}, Case{0x70, 160, 20}}) {
        SCOPED_TRACE(c.header);
        TearDown();
        SetUp();
        std::vector<Arrival> arrivals;
        for (int32_t i = 0; i < 20; ++i) {
            StreamMessage message = makeMessage(c.header, i * c.spacingMs, bytes.data(), c.payload);
            arrivals.push_back({i * c.spacingMs, std::move(message)});
        }
        for (Arrival& arrival : arrivals) {
            (void)player_->playMessage(std::move(arrival.message), &halfRight);
            clock_.nanos += uint64_t(c.spacingMs) * 1'000'000;
            host_->advanceMillis(static_cast<uint32_t>(c.spacingMs));
        }
        play({}, 1000);
        const std::vector<uint8_t> file = folder_.bytes("out.wav");
        ASSERT_GT(file.size(), 44u);
        EXPECT_EQ(file[22], 2);  // channels
        const std::vector<int16_t> output = finish();
        size_t sounding = 0;
        for (size_t i = 0; i + 1 < output.size(); i += 2) {
            ASSERT_EQ(output[i + 1], output[i] / 2) << i;
            sounding += output[i] != 0 ? 1 : 0;
        }
        EXPECT_GT(sounding, 2000u);
    }
}

TEST_F(StreamAudioPlayerTest, PlaceholderAndEmptyMessagesQueueNothing) {
    // A five-byte message of header 0x0F or 0x0B carries no audio: no format change, nothing queued.
    const uint8_t four[4] = {1, 2, 3, 4};
    for (uint8_t header : {uint8_t{0x0F}, uint8_t{0x0B}}) {
        EXPECT_EQ(player_->playMessage(makeMessage(header, 0, four, 4)), 0);  // one frame: under a millisecond
        EXPECT_EQ(player_->header(), StreamAudioPlayer::kInitialHeader);
        EXPECT_EQ(player_->bufferedMs(), 0);
    }
    // A pause with nothing queued keeps the player priming.
    (void)player_->playMessage(StreamMessage{});
    EXPECT_TRUE(player_->priming());
    EXPECT_FALSE(player_->isPlaying());
}

TEST_F(StreamAudioPlayerTest, AnOutputStoppedByAnInterruptionIsReplaced) {
    const std::vector<uint8_t> pcm(2048, 0x10);
    for (int32_t i = 0; i < 3; ++i) (void)player_->playMessage(makeMessage(0x0A, i * 46, pcm.data(), pcm.size()));
    EXPECT_FALSE(player_->priming());
    host_->advanceMillis(100);
    // The session refuses to come back after the interruption: the output stops for good.
    session_.setActivationAllowed(false);
    session_.reportInterruption(true);
    session_.reportInterruption(false);
    EXPECT_EQ(host_->liveQueues(), 0u);
    // The next message plays on a new output, in a file of its own.
    (void)player_->playMessage(makeMessage(0x0A, 138, pcm.data(), pcm.size()));
    EXPECT_EQ(host_->liveQueues(), 1u);
    // (Behind the half buffers of silence the new output starts with.)
    host_->advanceMillis(1000);
    const std::vector<int16_t> second = finish("out-2.wav");
    EXPECT_NE(std::find(second.begin(), second.end(), int16_t{0x1010}), second.end());
}

TEST_F(StreamAudioPlayerTest, SpeechCodecsPlayThroughTheJitterBuffer) {
    // G.711 A-law, 20 ms (160 samples) a message, and Speex wideband, two frames (40 ms) a message,
    // arriving out of order by up to 30 ms. The output's first fill asks for eight buffers at once,
    // before the stream's next packets are there: the pull answers what the jitter buffer holds and
    // nothing more (concealing there would move the jitter buffer's clock past the packets on their
    // way, and they would be dropped: some 360 ms of the Speex stream were). Every packet plays once,
    // in order. G.711 keeps no state from packet to packet, so the middle is the reference decoding
    // exactly; Speex's decoder carries what it concealed along (a steady tone's pitch predictor hardly
    // forgets), so it is held to a margin that a missing, repeated or misdecoded packet would break.
    struct Case {
        const char* name;
        uint8_t header;
        int32_t rate;
        int32_t frameSamples;
        double minimumDb;
    };
    for (const Case& c : {Case{"G.711", 0x72, 8000, 160, 200}, Case{"Speex", 0xB2, 16000, 640, 6}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const size_t messages = c.header == 0x72 ? 100 : 50;
        const std::vector<int16_t> source = toneSamples(messages * size_t(c.frameSamples), c.rate, 300);
        std::vector<std::vector<uint8_t>> packets;
        if (c.header == 0x72) {
            for (size_t i = 0; i < messages; ++i) {
                std::vector<uint8_t> codes;
                for (int32_t k = 0; k < c.frameSamples; ++k) codes.push_back(linearToAlaw(source[i * 160 + k]));
                packets.push_back(std::move(codes));
            }
        } else {
            packets = testing::speexPackets(SPEEX_MODEID_WB, source, 2, 8);
        }
        // The reference: the same packets through a decompressor of the format, in order.
        std::vector<int16_t> reference;
        {
            const std::unique_ptr<SoundDecompressor> decoder = createSoundDecompressor(c.header >> 4);
            SoundDefinition definition;
            definition.format = c.header;
            for (const std::vector<uint8_t>& packet : packets) {
                definition.data = packet.data();
                definition.dataLength = static_cast<int32_t>(packet.size());
                decoder->attach(&definition, true, false);
                std::vector<int16_t> frame(size_t(c.frameSamples));
                frame.resize(size_t(std::max(decoder->decompress(frame.data(), c.frameSamples), 0)));
                reference.insert(reference.end(), frame.begin(), frame.end());
            }
        }
        const int32_t spanMs = c.frameSamples * 1000 / c.rate;
        std::vector<Arrival> arrivals;
        for (size_t i = 0; i < messages; ++i) {
            const auto timestamp = static_cast<int32_t>(i) * spanMs;
            arrivals.push_back(
                {timestamp + jitterFor(i, 30), makeMessage(c.header, timestamp, packets[i].data(), packets[i].size())});
        }
        play(std::move(arrivals), 400);
        EXPECT_TRUE(player_->isVoice());
        EXPECT_EQ(player_->frameSamples(), c.frameSamples);
        const std::vector<int16_t> output = finish();
        // The middle, then the start.
        EXPECT_GE(alignedSignalToError(output, reference), c.minimumDb);
        // Nothing is lost at the start either: the sound heard (silence taken out) is the whole stream
        // but for the converter's tail, less than a message.
        EXPECT_GT(withoutSilence(output).size(), reference.size() - size_t(c.frameSamples));
    }
}

// The frequency between 350 and 450 Hz, in steps of 5 Hz, where the sound has the most power.
double toneHz(const std::vector<int16_t>& sound, uint32_t rate) {
    double best = 0;
    double bestHz = 0;
    for (double hz = 350; hz <= 450; hz += 5) {
        double re = 0;
        double im = 0;
        for (size_t i = 0; i < sound.size(); ++i) {
            const double phase = 2 * std::numbers::pi * hz * double(i) / rate;
            re += sound[i] * std::cos(phase);
            im += sound[i] * std::sin(phase);
        }
        if (re * re + im * im > best) {
            best = re * re + im * im;
            bestHz = hz;
        }
    }
    return bestHz;
}

uint32_t wavRate(const std::vector<uint8_t>& bytes) {
    return bytes.size() < 28 ? 0 : uint32_t(bytes[24]) | uint32_t(bytes[25]) << 8 | uint32_t(bytes[26]) << 16;
}

// A 400 Hz tone in count messages of frames samples each, as 16-bit PCM or G.711 A-law (header
// 0x72), each arriving at its stream time, the first at startMs.
std::vector<Arrival> toneMessages(uint8_t header, int32_t rate, int32_t frames, int32_t count, int32_t startMs) {
    std::vector<Arrival> arrivals;
    for (int32_t i = 0; i < count; ++i) {
        std::vector<int16_t> tone(static_cast<size_t>(frames));
        for (int32_t k = 0; k < frames; ++k) {
            tone[size_t(k)] =
                static_cast<int16_t>(12000 * std::sin(2 * std::numbers::pi * 400 * double(i * frames + k) / rate));
        }
        std::vector<uint8_t> payload(tone.size() * 2);
        std::memcpy(payload.data(), tone.data(), payload.size());
        if (header == 0x72) {
            payload.resize(tone.size());
            for (size_t k = 0; k < tone.size(); ++k) payload[k] = linearToAlaw(tone[k]);
        }
        const int32_t timestamp = startMs + i * frames * 1000 / rate;
        arrivals.push_back({timestamp, makeMessage(header, timestamp, payload.data(), payload.size())});
    }
    return arrivals;
}

// The tone of toneMessages at 8 kHz as count samples at 11025 Hz, each at the time the transcoder puts
// it: sample j at 8 kHz sample (j + 1) x 8000 / 11025 - 1.
std::vector<int16_t> resampledTone(size_t count) {
    std::vector<int16_t> tone(count);
    for (size_t j = 0; j < count; ++j) {
        const double seconds = double(j + 1) / 11025 - 1.0 / 8000;
        tone[j] = static_cast<int16_t>(12000 * std::sin(2 * std::numbers::pi * 400 * seconds));
    }
    return tone;
}

TEST_F(StreamAudioPlayerTest, TheOutputOfTheModePlaysTheStreamAndReportsWhatItPlayed) {
    // A 400 Hz tone as 22.05 kHz PCM and 11.025 kHz PCM in 32 ms messages (queued) and as G.711 A-law at
    // 8 kHz (pulled), played through the plain output at the stream's rate or through the
    // voice-processing output at the device's. Played out, the queued stream has run dry (position 0);
    // speech never does and stands at its last packet. The voice-processing output starts on silence,
    // or short messages fed a frame at a time leave it dry between refills (dropouts).
    struct Case {
        uint8_t header;
        int32_t rate;
        int32_t frames;
        bool voiceProcessing;
    };
    for (const Case c : {Case{0x0A, 22050, 1024, false}, Case{0x0A, 22050, 1024, true}, Case{0x06, 11025, 352, true},
                         Case{0x72, 8000, 160, false}, Case{0x72, 8000, 160, true}}) {
        SCOPED_TRACE(std::to_string(c.header) + (c.voiceProcessing ? " voice processing" : " plain"));
        TearDown();
        SetUp();
        player_->setVoiceProcessingOutput(c.voiceProcessing);
        std::vector<Arrival> arrivals = toneMessages(c.header, c.rate, c.frames, c.rate / c.frames, 0);
        const int32_t lastTimestamp = arrivals.back().message.timestampMs;
        // In steps of a frame at 24 frames a second, as the headless host plays.
        play(std::move(arrivals), 600, 42);
        EXPECT_EQ(player_->playsThroughVoiceProcessing(), c.voiceProcessing);
        EXPECT_EQ(player_->queuedSamples(), 0);
        EXPECT_GT(player_->playedAt(), 0);
        if (c.header == 0x72) {
            EXPECT_FALSE(player_->starved());
            EXPECT_GE(player_->playPosition(), lastTimestamp);
        } else {
            EXPECT_TRUE(player_->starved());
            EXPECT_EQ(player_->playPosition(), 0);
        }
        const uint32_t deviceRate = c.voiceProcessing ? VoiceProcessingOutput::kDefaultDeviceRate : uint32_t(c.rate);
        const std::vector<int16_t> output = finish();
        const std::vector<int16_t> sound = withoutSilence(output);
        // Once the queued stream sounds, it sounds to the end: no dropout. (Speech waits for its next
        // packet after the first: the jitter buffer is empty until then.)
        const auto first = std::find_if(output.begin(), output.end(), [](int16_t v) { return v != 0; });
        const auto last = std::find_if(output.rbegin(), output.rend(), [](int16_t v) { return v != 0; }).base();
        if (c.header != 0x72) {
            EXPECT_EQ(withoutSilence(std::vector<int16_t>(first, last)).size(), size_t(last - first));
        }
        EXPECT_EQ(wavRate(folder_.bytes("out.wav")), deviceRate);
        ASSERT_GT(sound.size(), size_t(deviceRate) * 3 / 4);
        EXPECT_EQ(toneHz(sound, deviceRate), 400);
    }
}

struct OutputCase {
    uint8_t header;
    int32_t rate;
    int32_t frames;
    bool voiceProcessing;
};

constexpr OutputCase kOutputCases[] = {{0x0A, 22050, 1024, false},
                                       {0x0A, 22050, 1024, true},
                                       {0x72, 8000, 160, false},
                                       {0x72, 8000, 160, true}};

std::string describe(const OutputCase& c) {
    return std::to_string(c.header) + (c.voiceProcessing ? " voice processing" : " plain");
}

TEST_F(StreamAudioPlayerTest, APauseLetsTheOutputPlayOutWhatItHolds) {
    // Half a second of a tone, then the pause, as the last message is due or a little later: what the
    // output took (the host's buffers, the converter's tail) is heard whole (but for 10 ms: speech's
    // start loses a few samples), and the player no longer plays once it is.
    for (const OutputCase& c : kOutputCases) {
        for (const int32_t pauseAfterMs : {0, 30, 60}) {
            SCOPED_TRACE(describe(c) + ", pause after " + std::to_string(pauseAfterMs));
            TearDown();
            SetUp();
            player_->setVoiceProcessingOutput(c.voiceProcessing);
            const int32_t count = c.rate / c.frames / 2;
            std::vector<Arrival> arrivals = toneMessages(c.header, c.rate, c.frames, count, 0);
            StreamMessage pause;
            pause.timestampMs = count * c.frames * 1000 / c.rate;
            arrivals.push_back({pause.timestampMs + pauseAfterMs, std::move(pause)});
            play(std::move(arrivals), 400);
            EXPECT_FALSE(player_->isPlaying());
            const uint32_t deviceRate = c.voiceProcessing ? VoiceProcessingOutput::kDefaultDeviceRate : uint32_t(c.rate);
            const size_t heard = withoutSilence(finish()).size();
            EXPECT_GE(heard, size_t(count * c.frames) * deviceRate / uint32_t(c.rate) - deviceRate / 100);
        }
    }
}

TEST_F(StreamAudioPlayerTest, EverySampleOfAG711StreamIsHeard) {
    // Half a second of a tone as G.711 A-law in 20 ms messages, in time, then nothing (or a pause
    // message), played out: on the plain output, at the stream's rate, every decoded sample is heard,
    // the 30 the loss concealer holds back among them; the voice-processing output hears the same span
    // at the device's rate, within its converter's blocks.
    for (const OutputCase& c : kOutputCases) {
        if (c.header != 0x72) continue;
        for (const bool paused : {false, true}) {
            SCOPED_TRACE(describe(c) + (paused ? ", paused" : ""));
            TearDown();
            SetUp();
            player_->setVoiceProcessingOutput(c.voiceProcessing);
            const int32_t count = 25;
            std::vector<Arrival> arrivals = toneMessages(c.header, c.rate, c.frames, count, 0);
            if (paused) {
                StreamMessage pause;
                pause.timestampMs = count * c.frames * 1000 / c.rate;
                arrivals.push_back({pause.timestampMs, std::move(pause)});
            }
            play(std::move(arrivals), 600);
            const uint32_t deviceRate = c.voiceProcessing ? VoiceProcessingOutput::kDefaultDeviceRate : uint32_t(c.rate);
            const size_t sent = size_t(count * c.frames) * deviceRate / uint32_t(c.rate);
            const size_t heard = withoutSilence(finish()).size();
            if (c.voiceProcessing) {
                EXPECT_NEAR(double(heard), double(sent), double(deviceRate) / 100);
            } else {
                EXPECT_EQ(heard, sent);
            }
        }
    }
}

TEST_F(StreamAudioPlayerTest, EveryTalkSpurtIsHeardFromItsStart) {
    // Two seconds of speech (G.711 A-law) in two spurts of one, a gap of half a second or two between
    // them, with or without a pause message at the end of the first: both are heard whole, the second
    // neither cut at its start nor delayed by the gap made up.
    for (const OutputCase& c : kOutputCases) {
        if (c.header != 0x72) continue;
        for (const int32_t gapMs : {500, 2000}) {
            for (const bool paused : {false, true}) {
                SCOPED_TRACE(describe(c) + ", gap " + std::to_string(gapMs) + (paused ? ", paused" : ""));
                TearDown();
                SetUp();
                player_->setVoiceProcessingOutput(c.voiceProcessing);
                std::vector<Arrival> arrivals = toneMessages(c.header, c.rate, c.frames, 50, 0);
                for (Arrival& arrival : toneMessages(c.header, c.rate, c.frames, 50, 1000 + gapMs))
                    arrivals.push_back(std::move(arrival));
                if (paused) {
                    StreamMessage pause;
                    pause.timestampMs = 1000;
                    arrivals.push_back({1000, std::move(pause)});
                }
                play(std::move(arrivals), 600);
                const uint32_t deviceRate =
                    c.voiceProcessing ? VoiceProcessingOutput::kDefaultDeviceRate : uint32_t(c.rate);
                const std::vector<int16_t> output = finish();
                // The second spurt: the sound after the first silence longer than half the gap.
                size_t second = 0;
                for (size_t i = 0, zeros = 0; i < output.size() && second == 0; ++i) {
                    zeros = output[i] == 0 ? zeros + 1 : 0;
                    if (zeros > size_t(gapMs / 2) * deviceRate / 1000) second = i;
                }
                ASSERT_GT(second, 0u);
                const std::vector<int16_t> first = withoutSilence({output.begin(), output.begin() + ptrdiff_t(second)});
                const std::vector<int16_t> next = withoutSilence({output.begin() + ptrdiff_t(second), output.end()});
                for (const size_t spurt : {first.size(), next.size()}) {
                    EXPECT_NEAR(double(spurt), double(deviceRate), double(deviceRate) / 100);
                }
            }
        }
    }
}

TEST_F(StreamAudioPlayerTest, TimelineSpeakersOpenTheOutputOfTheRegistrysMode) {
    // A restart in the enhanced mode reopens a speaker's output as the voice-processing one, a restart
    // out of it as the plain one; a speaker made afterwards starts in the registry's mode.
    SpeakerManager registry;
    const std::vector<int16_t> tone = toneSamples(1024, 22050, 440);
    const auto feed = [&](TimelineSpeaker& speaker) {
        speaker.feed(makeMessage(0x0A, 0, reinterpret_cast<const uint8_t*>(tone.data()), 2048), SoundXform{});
        speaker.feed(makeMessage(0x0A, 46, reinterpret_cast<const uint8_t*>(tone.data()), 2048), SoundXform{});
        speaker.feed(makeMessage(0x0A, 92, reinterpret_cast<const uint8_t*>(tone.data()), 2048), SoundXform{});
    };
    TimelineSpeaker first(*host_, session_, registry);
    feed(first);
    EXPECT_FALSE(first.player().playsThroughVoiceProcessing());
    registry.stopAll();
    registry.restartAll(true);
    EXPECT_FALSE(first.player().isPlaying()) << "the stop dropped what was queued";
    feed(first);
    EXPECT_TRUE(first.player().playsThroughVoiceProcessing());
    TimelineSpeaker second(*host_, session_, registry);
    feed(second);
    EXPECT_TRUE(second.player().playsThroughVoiceProcessing());
    registry.stopAll();
    registry.restartAll(false);
    feed(first);
    EXPECT_FALSE(first.player().playsThroughVoiceProcessing());
}

TEST_F(StreamAudioPlayerTest, NellymoserDecodesBlockByBlock) {
    // Nellymoser at 8 kHz, two 64-byte blocks (512 samples, 64 ms) a message, arriving in order.
    const std::vector<int16_t> source = toneSamples(40 * 512, 8000, 440);
    NellyHandle* encoder = nullptr;
    ASSERT_EQ(NellyEncoderCreate(&encoder), 0);
    std::vector<uint8_t> coded(source.size() / 4);
    for (size_t block = 0; block < source.size() / 256; ++block) {
        std::vector<int16_t> pcm(source.begin() + ptrdiff_t(block * 256),
                                 source.begin() + ptrdiff_t(block * 256 + 256));
        NellyBlockIO io;
        io.pcm = pcm.data();
        io.coded = coded.data() + block * 64;
        io.codedSize = 64;
        ASSERT_EQ(NellyEncode(encoder, &io), 0);
    }
    (void)NellyEncoderDestroy(&encoder);
    std::vector<int16_t> reference(source.size());
    {
        const std::unique_ptr<SoundDecompressor> decoder = createSoundDecompressor(SoundDefinition::kNellymoser8k);
        SoundDefinition definition;
        definition.format = 0x52;
        definition.data = coded.data();
        definition.dataLength = static_cast<int32_t>(coded.size());
        decoder->attach(&definition, true, false);
        reference.resize(size_t(decoder->decompress(reference.data(), static_cast<int32_t>(reference.size()))));
    }
    std::vector<Arrival> arrivals;
    int32_t arrival = 0;
    for (size_t i = 0; i < 40; ++i) {
        const auto timestamp = static_cast<int32_t>(i * 64);
        arrival = std::max(arrival, timestamp + jitterFor(i, 50));
        arrivals.push_back({arrival, makeMessage(0x52, timestamp, coded.data() + i * 128, 128)});
    }
    play(std::move(arrivals), 600);
    EXPECT_FALSE(player_->isVoice());
    EXPECT_EQ(player_->frameSamples(), 512);
    const std::vector<int16_t> output = finish();
    EXPECT_GE(alignedSignalToError(output, reference), 40);
}

TEST_F(StreamAudioPlayerTest, SwitchingBetweenSpeexAndG711RebuildsTheJitterBuffer) {
    const std::vector<uint8_t> alaw(160, 0xD5);
    const std::vector<uint8_t> speex(70, 0);
    EXPECT_EQ(player_->jitterBuffersMade(), 1);
    EXPECT_EQ(player_->jitterStep(), 20);
    // From the initial format to G.711 keeps the first one.
    (void)player_->playMessage(makeMessage(0x72, 0, alaw.data(), alaw.size()));
    EXPECT_EQ(player_->jitterBuffersMade(), 1);
    (void)player_->playMessage(makeMessage(0x72, 20, alaw.data(), alaw.size()));
    EXPECT_EQ(player_->jitterBuffersMade(), 1);
    host_->advanceMillis(100);
    (void)player_->playMessage(makeMessage(0xB2, 40, speex.data(), speex.size()));
    EXPECT_EQ(player_->jitterBuffersMade(), 2);
    EXPECT_EQ(player_->jitterStep(), 10);
    EXPECT_EQ(player_->header(), 0xB2);
    EXPECT_EQ(player_->outputRate(), 16000u);
    host_->advanceMillis(100);
    (void)player_->playMessage(makeMessage(0x82, 80, alaw.data(), alaw.size()));
    EXPECT_EQ(player_->jitterBuffersMade(), 3);
    EXPECT_EQ(player_->jitterStep(), 20);
    // Each format played on an output of its own rate.
    host_->advanceMillis(100);
    player_.reset();
    host_.reset();
    for (const char* name : {"out.wav", "out-2.wav", "out-3.wav"}) EXPECT_TRUE(std::filesystem::exists(wav(name)));
    EXPECT_EQ(folder_.bytes("out-2.wav")[24] | folder_.bytes("out-2.wav")[25] << 8, 16000 & 0xFFFF);
}

// Speech for an output that plays no speech codec: PCM of the table's header, rate and count (the
// first message's samples at the new rate, truncated), the tone kept; other messages unchanged.
TEST(VoiceTranscoderTest, SpeechBecomesPcmOfTheTablesRateAndCount) {
    const std::vector<uint8_t> nelly(128, 0x5A);
    const std::vector<uint8_t> alaw(160, 0xD5);
    const std::vector<uint8_t> pcm(100, 7);
    const std::vector<uint8_t> speex =
        testing::speexPackets(SPEEX_MODEID_WB, toneSamples(640, 16000, 300), 2, 8).front();
    const struct {
        uint8_t header;
        const std::vector<uint8_t>* data;
        uint8_t pcmHeader;
        size_t samples;
    } cases[] = {
        {0x52, &nelly, 0x06, 705}, {0x42, &nelly, 0x0A, 705}, {0x72, &alaw, 0x06, 220},
        {0x82, &alaw, 0x06, 220},  {0xB2, &speex, 0x0A, 882},
    };
    VoiceTranscoder transcoder;
    for (const auto& c : cases) {
        const StreamMessage out = transcoder.transcode(makeMessage(c.header, 40, c.data->data(), c.data->size()));
        ASSERT_FALSE(out.payload.empty());
        EXPECT_EQ(out.payload[0], c.pcmHeader) << int(c.header);
        EXPECT_EQ(out.payload.size(), 1 + 2 * c.samples) << int(c.header);
        EXPECT_EQ(out.timestampMs, 40);
    }
    const StreamMessage kept = transcoder.transcode(makeMessage(0x0E, 0, pcm.data(), pcm.size()));
    EXPECT_EQ(kept.payload, makeMessage(0x0E, 0, pcm.data(), pcm.size()).payload);
    EXPECT_TRUE(transcoder.transcode(StreamMessage{}).payload.empty());

    // One second of A-law in 20 ms messages is one second at the new rate: the half sample each
    // message leaves over is carried into the next.
    transcoder.reset();
    std::vector<int16_t> sound;
    for (Arrival& arrival : toneMessages(0x72, 8000, 160, 50, 0)) {
        const StreamMessage out = transcoder.transcode(std::move(arrival.message));
        const size_t start = sound.size();
        sound.resize(start + (out.payload.size() - 1) / 2);
        std::memcpy(sound.data() + start, out.payload.data() + 1, out.payload.size() - 1);
    }
    EXPECT_NEAR(double(sound.size()), 11025, 1);
    EXPECT_EQ(toneHz(sound, 11025), 400);
    EXPECT_GE(alignedSignalToError(sound, resampledTone(sound.size())), 30);

    // After a reset the codec starts over: the same message makes what it made first.
    const StreamMessage tone = toneMessages(0x72, 8000, 160, 1, 0).front().message;
    transcoder.reset();
    const StreamMessage first = transcoder.transcode(tone);
    EXPECT_NE(transcoder.transcode(tone).payload.size(), first.payload.size());
    transcoder.reset();
    EXPECT_EQ(transcoder.transcode(tone).payload, first.payload);
}

TEST_F(StreamAudioPlayerTest, AnOutputWithoutSpeechCodecsPlaysSpeechAsPcm) {
    player_->setNativeVoice(false);
    std::vector<Arrival> arrivals = toneMessages(0x72, 8000, 160, 100, 0);
    for (size_t i = 0; i < arrivals.size(); ++i) arrivals[i].atMs += jitterFor(i, 30);
    // Two seconds of the tone at the output's rate.
    const std::vector<int16_t> reference = resampledTone(2 * 11025);
    play(std::move(arrivals), 600);
    EXPECT_FALSE(player_->isVoice());
    EXPECT_EQ(player_->header(), 0x06);
    EXPECT_EQ(player_->jitterBuffersMade(), 1);
    const std::vector<int16_t> output = finish();
    EXPECT_EQ(wavRate(folder_.bytes("out.wav")), 11025u);
    EXPECT_GE(alignedSignalToError(output, reference), 30);
}

TEST_F(StreamAudioPlayerTest, MediaPiledUpToTheMaximumIsSkipped) {
    // PCM messages arrive while the output plays nothing: the queue grows to the maximum, then the
    // excess over the estimate is dropped, message by message.
    const std::vector<uint8_t> silence(2048, 0);
    int32_t timestamp = 0;
    int32_t played = 0;
    while (player_->bufferedMs() < 3000 && played < 1000) {
        EXPECT_EQ(player_->playMessage(makeMessage(0x0A, timestamp, silence.data(), silence.size())), 46);
        timestamp += 46;
        ++played;
    }
    ASSERT_GE(player_->bufferedMs(), 3000);
    // Beyond 1.2 times the estimate the blocks were played faster: more messages than 3000 ms of them.
    EXPECT_GT(played, 3000 / 46 + 1);
    const int32_t buffered = player_->bufferedMs();
    (void)player_->playMessage(makeMessage(0x0A, timestamp, silence.data(), silence.size()));
    const int32_t skip = 3000 - static_cast<int32_t>(player_->estimate()) - 46;
    EXPECT_EQ(player_->skipMs(), skip);
    int32_t dropped = 0;
    while (player_->skipMs() >= 1) {
        (void)player_->playMessage(makeMessage(0x0A, timestamp, silence.data(), silence.size()));
        ++dropped;
        EXPECT_EQ(player_->bufferedMs(), buffered);
    }
    EXPECT_EQ(dropped, (skip + 45) / 46);
}

}  // namespace
}  // namespace lumio::media
