// The mixer on the clocked audio output: what a listener hears of PCM definitions with known
// samples (the priming silence, the fade-in, loops, in and out points, envelopes, transforms, rate,
// depth and channel conversion, saturating sums), the channel limits and the priority rule, the
// sync flags, positions that trail the queue and the queue's start times, the player's pause and
// resume, the queue volume kept across opens, and completions handed to the player once.

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

#include "media/codecs/SoundDefinition.h"
#include "media/sound/AudioQueueSoundMix.h"
#include "media/sound/CSoundChannel.h"
#include "media/sound/SoundPlayer.h"
#include "media/sound/SoundXform.h"
#include "platform/os/ClockSource.h"
#include "platform/os/ClockedAudioOutput.h"

namespace lumio::media {
namespace {

// Frames of silence before the first mixed buffer: a full queue buffer, then a priming one.
constexpr size_t kPrimingFrames = 1024 + 32;

class RecordingSink final : public platform::AudioSink {
public:
    explicit RecordingSink(std::vector<int16_t>& heard) : heard_(heard) {}
    void play(std::span<const uint8_t> bytes) override {
        const auto* samples = reinterpret_cast<const int16_t*>(bytes.data());
        heard_.insert(heard_.end(), samples, samples + bytes.size() / 2);
    }

private:
    std::vector<int16_t>& heard_;
};

class TestPlayer final : public SoundPlayer {
public:
    [[nodiscard]] const SoundXform& globalTransform() const override { return global; }
    [[nodiscard]] bool soundPaused() const override { return paused; }
    [[nodiscard]] bool soundMuted() const override { return false; }
    void queueCompletedChannel(std::shared_ptr<CSoundChannel> channel) override { completed.push_back(std::move(channel)); }
    void noteSoundActivity(bool starting) override { activity += starting ? 1 : -1; }

    SoundXform global;
    bool paused = false;
    std::vector<std::shared_ptr<CSoundChannel>> completed;
    int32_t activity = 0;
};

class CountingLink final : public ScriptChannelLink {
public:
    void soundCompleted() override { ++completions; }
    void requestSampleData() override {}
    int32_t completions = 0;
};

// A PCM definition of frames frames in the format (rate, depth and channel bits), every sample
// given by the function of the frame and channel.
struct PcmSound {
    PcmSound(uint32_t format, int32_t frames, int32_t (*sample)(int32_t frame, int32_t channel)) {
        definition.format = format & 0xF;
        const int32_t channels = definition.channels();
        bytes.resize(static_cast<size_t>(frames) * definition.bytesPerFrame());
        for (int32_t f = 0; f < frames; ++f) {
            for (int32_t c = 0; c < channels; ++c) {
                const int32_t value = sample(f, c);
                if (definition.sixteenBit()) {
                    reinterpret_cast<int16_t*>(bytes.data())[f * channels + c] = static_cast<int16_t>(value);
                } else {
                    bytes[static_cast<size_t>(f * channels + c)] = static_cast<uint8_t>(value);
                }
            }
        }
        definition.data = bytes.data();
        definition.dataLength = static_cast<int32_t>(bytes.size());
        definition.sampleCount = static_cast<uint32_t>(frames);
        definition.complete = true;
    }
    SoundDefinition definition;
    std::vector<uint8_t> bytes;
};

class SoundMixTest : public ::testing::Test {
protected:
    SoundMixTest()
        : output_([this](const platform::AudioStreamFormat&, int) { return std::make_unique<RecordingSink>(heard_); }),
          mixer_(AudioQueueSoundMix::create(output_, session_)) {}

    std::shared_ptr<CSoundChannel> channel(PcmSound& sound, bool script = true) {
        auto made = std::make_shared<CSoundChannel>(&player_);
        made->definition = &sound.definition;
        if (script) made->scriptChannel = &link_;
        return made;
    }
    // Plays the given number of frames of the queue.
    void play(int32_t frames) { output_.advanceMillis(static_cast<uint32_t>(frames * 1000 / 44100 + 1)); }
    // The heard stereo frame i after the priming silence.
    [[nodiscard]] std::pair<int32_t, int32_t> heard(size_t i) const {
        return {heard_[(kPrimingFrames + i) * 2], heard_[(kPrimingFrames + i) * 2 + 1]};
    }

    std::vector<int16_t> heard_;
    platform::AudioSession session_;
    platform::ClockedAudioOutput output_;
    TestPlayer player_;
    CountingLink link_;
    std::unique_ptr<AudioQueueSoundMix> mixer_;
};

int32_t constant1000(int32_t, int32_t channel) { return channel == 0 ? 1000 : -1000; }

TEST_F(SoundMixTest, PrimingFadeInLoopsAndCompletion) {
    PcmSound sound(0xF, 3000, constant1000);
    auto playing = channel(sound);
    playing->loopsLeft = 2;
    ASSERT_TRUE(mixer_->addChannel(playing, 33));
    play(10000);
    // The priming silence, then a linear ramp over the first 1024 frames, then the sound twice.
    ASSERT_GE(heard_.size(), (kPrimingFrames + 7000) * 2);
    for (size_t i = 0; i < kPrimingFrames * 2; ++i) ASSERT_EQ(heard_[i], 0) << i;
    EXPECT_EQ(heard(0).first, 0);
    EXPECT_EQ(heard(512).first, 1000 * 512 / 1024);
    EXPECT_EQ(heard(512).second, -1000 * 512 / 1024);
    for (size_t i = 1024; i < 6000; ++i) ASSERT_EQ(heard(i), std::make_pair(1000, -1000)) << i;
    for (size_t i = 6000; i < 7000; ++i) ASSERT_EQ(heard(i), std::make_pair(0, 0)) << i;
    // Completion reaches the player once, with the loop's full position.
    mixer_->pollChannels(&player_);
    mixer_->pollChannels(&player_);
    ASSERT_EQ(player_.completed.size(), 1u);
    EXPECT_EQ(player_.completed[0]->playedSamples, 3000);
    EXPECT_EQ(mixer_->channelCount(), 0u);
}

TEST_F(SoundMixTest, PositionsTrailTheQueue) {
    PcmSound sound(0xF, 100000, constant1000);
    auto playing = channel(sound);
    ASSERT_TRUE(mixer_->addChannel(playing, 33));
    EXPECT_EQ(playing->playedSamples, 0);
    play(1056 + 1024);
    // The first mixed buffer has been heard only once its index comes round again.
    const int32_t heardFrames = playing->playedSamples;
    EXPECT_GE(heardFrames, 0);
    EXPECT_LE(static_cast<size_t>(heardFrames), heard_.size() / 2 - kPrimingFrames);
    play(44100);
    EXPECT_GT(playing->playedSamples, 40000);
    EXPECT_LE(static_cast<size_t>(playing->playedSamples), heard_.size() / 2 - kPrimingFrames);
    // A stop of a priority 10 channel counts what was mixed but not heard yet.
    playing->stop();
    EXPECT_EQ(static_cast<size_t>(playing->playedSamples) % 1024, 0u);
    EXPECT_GE(static_cast<size_t>(playing->playedSamples), heard_.size() / 2 - kPrimingFrames);
    EXPECT_TRUE(player_.completed.empty());
}

TEST_F(SoundMixTest, InAndOutPointsEnvelopeAndTransforms) {
    // Sample value = the frame's number, so the in and out points show in what is heard.
    PcmSound sound(0xF, 20000, [](int32_t frame, int32_t) { return frame; });
    auto cut = channel(sound, false);
    cut->inPoint = 5000;
    cut->outPoint = 9000;
    cut->fadeIn = false;
    ASSERT_TRUE(mixer_->addChannel(cut, 33));
    // Whole buffers are heard: enough of them to reach past the out point's silence.
    play(7000);
    ASSERT_GE(heard_.size(), (kPrimingFrames + 4500) * 2);
    for (size_t i = 0; i < 4000; ++i) ASSERT_EQ(heard(i).first, static_cast<int32_t>(5000 + i)) << i;
    for (size_t i = 4000; i < 4500; ++i) ASSERT_EQ(heard(i).first, 0) << i;
    heard_.clear();

    // Nothing between the in and out points: refused.
    auto empty = channel(sound, false);
    empty->inPoint = 9000;
    empty->outPoint = 9000;
    EXPECT_FALSE(mixer_->addChannel(empty, 33));

    // An envelope whose points lie inside one buffer, on a channel at volume 50 under a global 50.
    PcmSound flat(0xF, 4096, [](int32_t, int32_t) { return 16000; });
    auto shaped = channel(flat, false);
    shaped->fadeIn = false;
    shaped->envelopeCount = 3;
    shaped->envelope[0] = {100, 32768, 32768};
    shaped->envelope[1] = {300, 0, 16384};
    shaped->envelope[2] = {500, 32768, 32768};
    SoundXform half;
    half.volume = 50;
    shaped->setTransform(half);
    player_.global = half;
    ASSERT_TRUE(mixer_->addChannel(shaped, 33));
    play(3000);
    // The mixer's first buffer went out before this channel came: find its start.
    size_t start = 0;
    while (start < heard_.size() / 2 && heard_[start * 2] == 0) ++start;
    auto at = [&](size_t i) { return std::make_pair(heard_[(start + i) * 2], heard_[(start + i) * 2 + 1]); };
    // Global 50 x own 50 = 25 %: 16000 becomes 4000 where the envelope is 1.
    EXPECT_EQ(at(50), std::make_pair(int16_t{4000}, int16_t{4000}));
    // Halfway down the first segment: left at half level, right at three quarters.
    EXPECT_NEAR(at(200).first, 2000, 20);
    EXPECT_NEAR(at(200).second, 3000, 20);
    EXPECT_NEAR(at(300).second, 2000, 20);
    EXPECT_NEAR(at(400).first, 2000, 20);
    EXPECT_EQ(at(600), std::make_pair(int16_t{4000}, int16_t{4000}));
}

TEST_F(SoundMixTest, ConversionOfA22kMono8BitSound) {
    // 22.05 kHz mono unsigned 8-bit: each source frame gives two output frames, the first the
    // average with the frame before (across buffers too), each sample (u << 8) ^ 0x8000.
    PcmSound sound(0x8, 3000, [](int32_t frame, int32_t) { return (frame * 7) & 0xFF; });
    auto playing = channel(sound, false);
    playing->fadeIn = false;
    ASSERT_TRUE(mixer_->addChannel(playing, 33));
    play(8000);
    auto wide = [](int32_t u) { return static_cast<int16_t>((u << 8) ^ 0x8000); };
    for (int32_t k = 1; k < 2900; ++k) {
        const int32_t u = (k * 7) & 0xFF;
        const int32_t previous = ((k - 1) * 7) & 0xFF;
        ASSERT_EQ(heard(static_cast<size_t>(2 * k + 1)), std::make_pair(int32_t{wide(u)}, int32_t{wide(u)})) << k;
        const int16_t average = wide((u + previous) >> 1);
        ASSERT_EQ(heard(static_cast<size_t>(2 * k)), std::make_pair(int32_t{average}, int32_t{average})) << k;
    }
}

TEST_F(SoundMixTest, SumsSaturateAndVolumesClip) {
    PcmSound loud(0xF, 4096, [](int32_t, int32_t) { return 30000; });
    PcmSound low(0xF, 4096, [](int32_t, int32_t) { return -20000; });
    PcmSound mid(0xF, 4096, [](int32_t, int32_t) { return 20000; });
    for (PcmSound* sound : {&loud, &loud}) {
        auto playing = channel(*sound, false);
        playing->fadeIn = false;
        ASSERT_TRUE(mixer_->addChannel(playing, 33));
    }
    play(4000);
    ASSERT_GT(heard_.size(), (kPrimingFrames + 100) * 2);
    EXPECT_EQ(heard(100).first, 32767);
    mixer_->stopAll();
    play(3000);
    heard_.clear();
    // Three channels are summed in 32 bits before saturating: 20000 + 20000 - 20000.
    for (PcmSound* sound : {&mid, &mid, &low}) {
        auto playing = channel(*sound, false);
        playing->fadeIn = false;
        ASSERT_TRUE(mixer_->addChannel(playing, 33));
    }
    play(5000);
    size_t start = 0;
    while (start < heard_.size() / 2 && heard_[start * 2] == 0) ++start;
    EXPECT_EQ(heard_[(start + 100) * 2], 20000);

    // A volume of 1000 % clips, it never wraps; 50 % halves toward zero.
    int16_t samples[4] = {20000, -20000, 3, -3};
    SoundXform tenfold;
    tenfold.volume = 1000;
    SoundXform::apply(samples, 2, 0xF, tenfold);
    EXPECT_EQ(samples[0], 32767);
    EXPECT_EQ(samples[1], -32768);
    EXPECT_EQ(samples[2], 30);
    SoundXform half;
    half.volume = 50;
    int16_t odd[2] = {3, -3};
    SoundXform::apply(odd, 1, 0xF, half);
    EXPECT_EQ(odd[0], 1);
    EXPECT_EQ(odd[1], -1);
    EXPECT_EQ(SoundXform::concat(half, half).volume, 25);
}

// The stereo transform picks the narrowest integer type its products fit: each transform of the
// table, near the 32-bit and 64-bit limits and beyond, gives the 128-bit formula's samples.
TEST(SoundXformTest, StereoMixesMatchTheWideFormulaAtEveryWidth) {
    struct Case {
        int32_t volume, leftToLeft, rightToLeft, leftToRight, rightToRight;
    };
    const Case cases[] = {
        {100, 50, 0, 0, 81},                        // a pan: 32 bits
        {-73, -100, 37, 12, -5},                    // negative factors: 32 bits
        {0, INT32_MAX, INT32_MIN, 1, -1},           // no volume, a mix past 32 bits
        {100, 327, 327, 0, 0},                      // just within 32 bits
        {100, 328, 328, 0, 0},                      // just past: 64 bits
        {INT32_MAX, 70000, -70000, 3, 4},           // 64 bits
        {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX},  // 128 bits
    };
    std::vector<int16_t> input = {0, 0, 1, -1, -1, 1, 32767, -32768, -32768, 32767, 32767, 32767, -32768, -32768};
    uint32_t seed = 7;
    for (int i = 0; i < 200; ++i) {
        seed = seed * 1664525u + 1013904223u;
        input.push_back(static_cast<int16_t>(seed >> 16));
    }
    for (const Case& c : cases) {
        const SoundXform xform{c.volume, c.leftToLeft, c.rightToLeft, c.leftToRight, c.rightToRight};
        std::vector<int16_t> samples = input;
        SoundXform::apply(samples.data(), static_cast<int32_t>(samples.size() / 2), 0xF, xform);
        for (size_t frame = 0; frame < input.size() / 2; ++frame) {
            const __int128 left = input[2 * frame], right = input[2 * frame + 1];
            const __int128 mixes[2] = {c.volume * (c.leftToLeft * left + c.rightToLeft * right) / 10000,
                                       c.volume * (c.leftToRight * left + c.rightToRight * right) / 10000};
            for (int side = 0; side < 2; ++side) {
                const __int128 clamped = mixes[side] < -32768 ? -32768 : mixes[side] > 32767 ? 32767 : mixes[side];
                ASSERT_EQ(samples[2 * frame + side], static_cast<int16_t>(clamped))
                    << "volume " << c.volume << " leftToLeft " << c.leftToLeft << " frame " << frame << " side " << side;
            }
        }
    }
}

TEST_F(SoundMixTest, LimitsPriorityAndSyncFlags) {
    PcmSound sound(0xF, 100000, constant1000);
    std::vector<std::shared_ptr<CSoundChannel>> kept;
    // Eight channels of content version 7 fill the low-priority share: a ninth of version 7 is
    // refused, one of version 8 is taken.
    for (int32_t i = 0; i < 8; ++i) {
        kept.push_back(channel(sound, false));
        ASSERT_TRUE(mixer_->addChannel(kept.back(), 7));
    }
    EXPECT_FALSE(mixer_->addChannel(channel(sound, false), 7));
    kept.push_back(channel(sound, false));
    EXPECT_TRUE(mixer_->addChannel(kept.back(), 8));
    // 32 in all.
    while (mixer_->channelCount() < 32) {
        kept.push_back(channel(sound, false));
        ASSERT_TRUE(mixer_->addChannel(kept.back(), 33));
    }
    EXPECT_FALSE(mixer_->addChannel(channel(sound, false), 33));
    // A refused stop channel still stops the channels of its definition.
    auto stopper = channel(sound, false);
    stopper->syncFlags = CSoundChannel::kSyncStop;
    EXPECT_FALSE(mixer_->addChannel(stopper, 33));
    EXPECT_EQ(mixer_->channelCount(), 0u);

    // No multiple: not started while the definition plays; a stop channel never enters the list.
    ASSERT_TRUE(mixer_->addChannel(channel(sound, false), 33));
    auto single = channel(sound, false);
    single->syncFlags = CSoundChannel::kSyncNoMultiple;
    EXPECT_FALSE(mixer_->addChannel(single, 33));
    EXPECT_EQ(mixer_->channelCount(), 1u);
    auto stop = channel(sound, false);
    stop->syncFlags = CSoundChannel::kSyncStop;
    EXPECT_FALSE(mixer_->addChannel(stop, 33));
    EXPECT_EQ(mixer_->channelCount(), 0u);
}

// Time that stands still while the queue plays: a buffer's delay is then only the sound ahead of it.
class StoppedClock final : public platform::ClockSource {
public:
    StoppedClock() { platform::installClockSource(this); }
    ~StoppedClock() override { platform::installClockSource(nullptr); }
    [[nodiscard]] uint64_t monotonicNanos() const override { return 5'000'000'000; }
    [[nodiscard]] uint64_t wallClockNanos() const override { return 0; }
};

TEST_F(SoundMixTest, BuffersAreHeardAtTheQueuesStartTimes) {
    const StoppedClock clock;
    PcmSound sound(0xF, 100000, constant1000);
    auto playing = channel(sound);
    ASSERT_TRUE(mixer_->addChannel(playing, 33));
    play(20000);
    // Each refilled buffer waits behind the other full one: 4096 bytes, 23.2 ms.
    EXPECT_EQ(playing->playedAtMs, 4096 * 1000 / 176400);
}

TEST_F(SoundMixTest, PauseHoldsThePlayersSoundsAndResumeFadesThemIn) {
    PcmSound sound(0xF, 100000, constant1000);
    auto playing = channel(sound);
    ASSERT_TRUE(mixer_->addChannel(playing, 33));
    play(10000);
    // Paused, the player's only channel closes the output and keeps its place.
    player_.paused = true;
    mixer_->pausePlayer(&player_);
    EXPECT_EQ(output_.liveQueues(), 0u);
    const int32_t position = playing->position;
    const size_t heardBefore = heard_.size() / 2;
    play(10000);
    EXPECT_EQ(playing->position, position);
    EXPECT_EQ(heard_.size() / 2, heardBefore);
    // Resumed: primed again, then a fade-in, then the sound where it stopped.
    player_.paused = false;
    mixer_->resumePlayer(&player_);
    EXPECT_EQ(output_.liveQueues(), 1u);
    play(10000);
    ASSERT_GT(heard_.size() / 2, heardBefore + kPrimingFrames + 2000);
    EXPECT_EQ(heard_[(heardBefore + kPrimingFrames + 512) * 2], 1000 * 512 / 1024);
    EXPECT_EQ(heard_[(heardBefore + kPrimingFrames + 1500) * 2], 1000);
    EXPECT_GT(playing->position, position);

    // Another player's channel keeps the output open through this player's pause; its sound goes on.
    TestPlayer other;
    auto others = std::make_shared<CSoundChannel>(&other);
    others->definition = &sound.definition;
    ASSERT_TRUE(mixer_->addChannel(others, 33));
    player_.paused = true;
    mixer_->pausePlayer(&player_);
    EXPECT_EQ(output_.liveQueues(), 1u);
    const int32_t othersPosition = others->position;
    const int32_t pausedPosition = playing->position;
    play(5000);
    EXPECT_EQ(playing->position, pausedPosition);
    EXPECT_GT(others->position, othersPosition);
    others->stop();
}

// A host whose first queue starts at half volume, as a system may set it; later queues start at full.
class HalfVolumeFirstQueue final : public platform::HostAudioOutput {
public:
    explicit HalfVolumeFirstQueue(platform::HostAudioOutput& inner) : inner_(inner) {}
    std::unique_ptr<platform::HostAudioQueue> createQueue(const platform::AudioStreamFormat& format,
                                                          platform::HostAudioQueue::RefillCallback refill) override {
        auto queue = inner_.createQueue(format, std::move(refill));
        if (queue != nullptr && made_++ == 0) queue->setVolume(0.5f);
        return queue;
    }

private:
    platform::HostAudioOutput& inner_;
    int32_t made_ = 0;
};

TEST_F(SoundMixTest, TheFirstQueuesVolumeIsKeptOnLaterQueues) {
    mixer_.reset();
    heard_.clear();
    HalfVolumeFirstQueue host(output_);
    auto mixer = AudioQueueSoundMix::create(host, session_);
    PcmSound sound(0xF, 100000, constant1000);
    auto playing = channel(sound);
    ASSERT_TRUE(mixer->addChannel(playing, 33));
    play(5000);
    EXPECT_EQ(heard(3000), std::make_pair(500, -500));
    mixer->close();
    const size_t reopenedAt = heard_.size() / 2;
    mixer->open();
    play(5000);
    EXPECT_EQ(heard_[(reopenedAt + kPrimingFrames + 3000) * 2], 500);
    EXPECT_EQ(heard_[(reopenedAt + kPrimingFrames + 3000) * 2 + 1], -500);
    playing->stop();
}

}  // namespace
}  // namespace lumio::media
