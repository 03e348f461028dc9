// The audio decoder filter: stream samples of PCM, MP3 (made by sox and lame) and G.711 decoded to the
// PCM the sound decompressors give for the same data, voice codecs stretched to sound rates, the
// sample times stamped on the PCM, and the samples it refuses or drops.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "media/codecs/G711.h"
#include "media/codecs/SoundDefinition.h"
#include "media/codecs/SpeexDecompressor.h"
#include "media/codecs/VoiceDecompressors.h"
#include "media/decoding/AudioDecoderFilter.h"
#include "media/video/filters/MediaSample.h"
#include "tests/media/MediaFixtures.h"
#include "tests/media/decoding/Mp3Streams.h"

namespace lumio {
namespace {

using media::testing::ScratchFolder;

struct AudioFilterRelease {
    void operator()(MediaFilter* filter) const { filter->release(); }
};
using AudioFilterHandle = std::unique_ptr<AudioDecoderFilter, AudioFilterRelease>;

// A filter opened for the sound format with the stream's announced PCM format; out gets the PCM
// format it produces.
AudioFilterHandle openAudioFilter(int32_t soundFormat, int32_t rate, uint8_t channels, uint8_t bytes, MediaFormat& out,
                                  bool expectOpen = true) {
    AudioFilterHandle filter(AudioDecoderFilter::create());
    MediaFormat in;
    in.kind = MediaFormat::kSoftwareDecoding;
    in.audioFormat = soundFormat;
    out.sampleRate = rate;
    out.channels = channels;
    out.sampleBytes = bytes;
    EXPECT_EQ(filter->setFormats(in, out), expectOpen);
    return filter;
}

MediaSample* audioSample(uint8_t header, const uint8_t* data, size_t length, int32_t timeMs) {
    std::vector<uint8_t> payload = {header};
    payload.insert(payload.end(), data, data + length);
    return MediaSample::create(MediaSample::kAudio, timeMs, MediaSample::kOther, std::move(payload), 1);
}

// Pulls the sample's PCM in blocks of capacity bytes until the filter has no more of it.
std::vector<uint8_t> pullAll(AudioDecoderFilter& filter, int32_t capacity, std::vector<int32_t>* times = nullptr) {
    std::vector<uint8_t> pcm;
    std::vector<uint8_t> block(static_cast<size_t>(capacity));
    while (filter.loaded()) {
        PcmPull pull;
        pull.buffer = block.data();
        pull.capacity = capacity;
        if (!filter.pullAudio(pull) && pull.written == 0) break;
        pcm.insert(pcm.end(), block.begin(), block.begin() + pull.written);
        if (times != nullptr && pull.written > 0) times->push_back(pull.timestampMs);
    }
    return pcm;
}

TEST(AudioDecoderFilterTest, SoundFlagsOfPcmFormats) {
    struct Case {
        int32_t rate;
        uint8_t channels;
        uint8_t bytes;
        uint32_t flags;
    };
    const Case cases[] = {{44100, 2, 2, 15}, {5512, 1, 1, 0}, {5513, 2, 1, 1}, {11025, 1, 2, 6}, {22050, 2, 2, 11},
                          {48000, 1, 1, 12}, {8000, 1, 2, 14}};
    for (const Case& c : cases) {
        EXPECT_EQ(AudioDecoderFilter::soundFlagsOf(c.rate, c.channels, c.bytes), c.flags) << c.rate;
        MediaFormat back;
        AudioDecoderFilter::applySoundFlags(c.flags, back);
        EXPECT_EQ(back.channels, c.channels);
        EXPECT_EQ(back.sampleBytes, c.bytes);
    }
}

TEST(AudioDecoderFilterTest, PcmComesOutAsStoredStampedByItsPosition) {
    MediaFormat out;
    AudioFilterHandle filter = openAudioFilter(48, 44100, 2, 2, out);
    EXPECT_EQ(out.sampleRate, 44100);
    EXPECT_EQ(out.sampleBytes, 2);
    // 100 ms of stereo 16-bit samples, at 1000 ms.
    std::vector<uint8_t> data(17640);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7 + i / 251);
    EXPECT_TRUE(filter->pushSample(audioSample(0x3F, data.data(), data.size(), 1000), true));
    // A second sample waits until the first one's PCM is out.
    MediaSample* next = audioSample(0x3F, data.data(), 4, 1100);
    EXPECT_FALSE(filter->pushSample(next, true));
    next->release();
    std::vector<int32_t> times;
    EXPECT_EQ(pullAll(*filter, 8820, &times), data);
    EXPECT_EQ(times, (std::vector<int32_t>{1000, 1050}));
    EXPECT_EQ(AudioDecoderFilter::decodedSamplesFor(48, 4000, 4, 44100), 1000);
}

// An output record left at zeros (a default record, a short format change) takes the PCM format the
// sound flags give the decompressor: 44.1 kHz 16-bit stereo.
TEST(AudioDecoderFilterTest, AnOpenOutputFormatIsTakenFromTheSoundFlags) {
    MediaFormat out;
    AudioFilterHandle filter = openAudioFilter(48, 0, 0, 0, out);
    EXPECT_EQ(out.sampleRate, 44100);
    EXPECT_EQ(out.channels, 2);
    EXPECT_EQ(out.sampleBytes, 2);
    std::vector<uint8_t> data(64);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 5 + 1);
    ASSERT_TRUE(filter->pushSample(audioSample(0x3F, data.data(), data.size(), 0), true));
    EXPECT_EQ(pullAll(*filter, 4096), data);
}

TEST(AudioDecoderFilterTest, Mp3PacketsDecodeAsTheWholeFileDoes) {
    ScratchFolder folder;
    const media::testing::Mp3Stream mp3 = media::testing::makeMp3Stream(folder, "0.4");
    ASSERT_GT(mp3.frames.size(), 10u);
    ASSERT_GT(mp3.pcm.size(), 60000u);
    // One sample a frame, as a stream carries them.
    MediaFormat out;
    AudioFilterHandle filter = openAudioFilter(32, 44100, 2, 2, out);
    std::vector<uint8_t> pcm;
    for (size_t i = 0; i < mp3.frames.size(); ++i) {
        const std::vector<uint8_t>& frame = mp3.frames[i];
        ASSERT_TRUE(filter->pushSample(
            audioSample(media::testing::kMp3StereoHeader, frame.data(), frame.size(), int32_t(i) * 26), true));
        const std::vector<uint8_t> part = pullAll(*filter, 4096);
        pcm.insert(pcm.end(), part.begin(), part.end());
    }
    EXPECT_TRUE(pcm == mp3.pcm);
}

// The voice codecs' blocks stretched to the sound rates: the frame counts, and G.711's stretched
// frames each the decompressor's frame at its time.
TEST(AudioDecoderFilterTest, VoiceCodecsAreStretchedToSoundRates) {
    struct Case {
        const char* name;
        int32_t format;
        size_t payload;
        int32_t rate;
        size_t frames;
    };
    const Case cases[] = {
        {"Nellymoser 8 kHz", 80, 64, 11025, 352},
        {"Nellymoser 16 kHz", 64, 128, 22050, 705},
        {"Nellymoser at the announced rate", 96, 64, 5512, 256},
        {"A-law", 112, 640, 11025, 882},
        {"mu-law", 128, 640, 11025, 882},
    };
    for (const Case& c : cases) {
        MediaFormat out;
        AudioFilterHandle filter = openAudioFilter(c.format, c.format == 96 ? 5512 : 8000, 1, 2, out);
        EXPECT_EQ(out.sampleRate, c.rate) << c.name;
        std::vector<uint8_t> data(c.payload);
        for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 37 + 11);
        ASSERT_TRUE(filter->pushSample(audioSample(uint8_t(c.format | 2), data.data(), data.size(), 500), true));
        std::vector<int32_t> times;
        const std::vector<uint8_t> pcm = pullAll(*filter, 512, &times);
        EXPECT_EQ(pcm.size(), c.frames * 2) << c.name;
        EXPECT_EQ(times.front(), 500) << c.name;
        if (c.format != 112) continue;
        media::SoundDefinition definition;
        definition.format = uint32_t(c.format) | 14;
        definition.data = data.data();
        definition.dataLength = int32_t(data.size());
        media::G711Decompressor reference;
        reference.attach(&definition, true, true);
        std::vector<int16_t> decoded(640);
        ASSERT_EQ(reference.decompress(decoded.data(), 640), 640);
        const auto* stretched = reinterpret_cast<const int16_t*>(pcm.data());
        for (size_t j = 0; j < c.frames; ++j) ASSERT_EQ(stretched[j], decoded[j * 640 / c.frames]) << j;
    }
}

// The audio tags of an FLV file: each tag's header byte and payload.
std::vector<std::vector<uint8_t>> flvAudioTags(const std::vector<uint8_t>& flv) {
    std::vector<std::vector<uint8_t>> tags;
    size_t at = 13;
    while (at + 11 <= flv.size()) {
        const size_t size = size_t(flv[at + 1]) << 16 | size_t(flv[at + 2]) << 8 | flv[at + 3];
        if (at + 11 + size > flv.size()) break;
        if (flv[at] == 8 && size > 1) tags.emplace_back(flv.begin() + ptrdiff_t(at + 11), flv.begin() + ptrdiff_t(at + 11 + size));
        at += 11 + size + 4;
    }
    return tags;
}

// Speex packets made by ffmpeg: each sample's PCM is the decompressor's decode of the packet,
// stretched from 16000 Hz to 22050 Hz.
TEST(AudioDecoderFilterTest, SpeexPacketsDecodeToTheDecompressorsPcmStretched) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.run("ffmpeg -v error -y -f lavfi -i sine=frequency=440:duration=0.4 -ar 16000 -ac 1 "
                           "-c:a libspeex sp.flv"));
    const std::vector<std::vector<uint8_t>> tags = flvAudioTags(folder.bytes("sp.flv"));
    ASSERT_GT(tags.size(), 5u);
    ASSERT_EQ(tags[0][0] >> 4, 11);
    MediaFormat out;
    AudioFilterHandle filter = openAudioFilter(176, 16000, 1, 2, out);
    EXPECT_EQ(out.sampleRate, 22050);
    EXPECT_TRUE(out.stretched);
    media::SpeexDecompressor reference;
    media::SoundDefinition definition;
    definition.format = 176 | AudioDecoderFilter::soundFlagsOf(16000, 1, 2);
    for (size_t i = 0; i < tags.size(); ++i) {
        const std::vector<uint8_t>& tag = tags[i];
        ASSERT_TRUE(filter->pushSample(audioSample(tag[0], tag.data() + 1, tag.size() - 1, int32_t(i) * 20), true));
        const std::vector<uint8_t> pcm = pullAll(*filter, 4096);
        definition.data = tag.data() + 1;
        definition.dataLength = int32_t(tag.size() - 1);
        reference.attach(&definition, true, true);
        std::vector<int16_t> decoded(2560);
        const int32_t frames = reference.decompress(decoded.data(), 2560);
        ASSERT_GT(frames, 0);
        const auto stretchedFrames = size_t(frames * 1.378125);
        ASSERT_EQ(pcm.size(), stretchedFrames * 2) << i;
        const auto* stretched = reinterpret_cast<const int16_t*>(pcm.data());
        for (size_t j = 0; j < stretchedFrames; ++j) ASSERT_EQ(stretched[j], decoded[j * size_t(frames) / stretchedFrames]) << i;
    }
}

TEST(AudioDecoderFilterTest, RefusedFormatsAndSamplesTooLargeForTheBuffer) {
    // AAC has no decompressor: the open fails, the output format still says what AAC would give.
    MediaFormat aacOut;
    AudioFilterHandle aac = openAudioFilter(160, 22050, 1, 2, aacOut, false);
    EXPECT_EQ(aacOut.sampleRate, 44100);
    EXPECT_EQ(aacOut.channels, 2);
    EXPECT_EQ(aacOut.sampleBytes, 2);
    MediaSample* refused = audioSample(0xA0, nullptr, 0, 0);
    EXPECT_FALSE(aac->pushSample(refused, true));
    refused->release();
    MediaFormat mp38k;
    (void)openAudioFilter(224, 8000, 1, 2, mp38k, false);

    // A Nellymoser sample of 8400 frames would not fit the 32 KB buffer: dropped, nothing out.
    MediaFormat out;
    AudioFilterHandle nelly = openAudioFilter(80, 8000, 1, 2, out);
    const std::vector<uint8_t> big(2100, 0x55);
    MediaSample* sample = audioSample(0x52, big.data(), big.size(), 0);
    sample->addRef();
    ASSERT_TRUE(nelly->pushSample(sample, true));
    EXPECT_TRUE(pullAll(*nelly, 4096).empty());
    EXPECT_FALSE(nelly->loaded());
    // The filter gave its reference back.
    EXPECT_EQ(sample->referenceCount(), 1);
    sample->release();
}

}  // namespace
}  // namespace lumio
