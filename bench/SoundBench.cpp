// MP3 decoding and mixing, run by hand: a 10 s stereo MP3 (made by sox and lame at start-up) decoded
// through Mp3Decompressor beside bare libmad (the same loop and sample conversion without our layer)
// and libmpg123; and one 32-channel mixing pass of 1024 frames on the clocked output beside
// SDL_MixAudioFormat summing 32 buffers of the same size (a buffer lasts 23 ms).

#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <mad.h>
#include <mpg123.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "media/codecs/Mp3Decoder.h"
#include "media/codecs/Mp3Decompressor.h"
#include "media/codecs/SoundDefinition.h"
#include "media/sound/AudioQueueSoundMix.h"
#include "media/sound/CSoundChannel.h"
#include "media/sound/SoundPlayer.h"
#include "platform/os/ClockedAudioOutput.h"

namespace {

using namespace lumio::media;

// Times three decoders on one generated MP3 and two mixers on 32 channels of synthetic samples.
// The MP3 is made once per process by external tools and held in a static vector, so the decoding
// benchmarks read the same bytes and may keep pointers into them. Each decoding iteration sets up
// a new decoder and runs it to the end of the data, so set-up is part of the time. The mixing
// benchmarks prepare their channels or buffers before timing starts.
const std::vector<uint8_t>& benchMp3() {
    static const std::vector<uint8_t> bytes = [] {
        const auto folder = std::filesystem::temp_directory_path() / "lumio-sound-bench";
        std::filesystem::create_directories(folder);
        const std::string command = "cd '" + folder.string() +
                                    "' && sox -V1 -n -r 44100 -b 16 -c 2 tone.wav synth 10 sine 440 sine 660 vol 0.5 && "
                                    "lame --quiet -t -b 128 tone.wav tone.mp3";
        // The && chain fails if either tool is missing or fails, and the run then stops rather
        // than time an empty or stale file.
        if (std::system(command.c_str()) != 0) std::abort();
        std::ifstream in(folder / "tone.mp3", std::ios::binary);
        return std::vector<uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }();
    return bytes;
}

void BM_Mp3Decompressor(benchmark::State& state) {
    const std::vector<uint8_t>& mp3 = benchMp3();
    std::vector<int16_t> out(4096 * 2);
    for (auto _ : state) {
        SoundDefinition definition;
        definition.format = (SoundDefinition::kMp3 << 4) | 0xF;
        definition.data = mp3.data();
        definition.dataLength = static_cast<int32_t>(mp3.size());
        definition.sampleCount = SoundDefinition::kNoEnd;
        definition.complete = true;
        Mp3Decompressor decompressor;
        decompressor.attach(&definition, true, false);
        int64_t frames = 0;
        // got starts at 1 only to enter the loop. Each result is added after its call, so the
        // final 0 that ends the stream adds nothing.
        for (int32_t got = 1; got > 0; frames += got) got = decompressor.decompress(out.data(), 4096);
        benchmark::DoNotOptimize(frames);
    }
}
BENCHMARK(BM_Mp3Decompressor)->Unit(benchmark::kMillisecond);

void BM_BareLibmad(benchmark::State& state) {
    const std::vector<uint8_t>& mp3 = benchMp3();
    // An MPEG-1 Layer III frame yields 1152 samples per channel, so one synthesised stereo frame
    // fits.
    std::vector<int16_t> out(1152 * 2);
    for (auto _ : state) {
        mad_stream stream;
        mad_frame frame;
        mad_synth synth;
        mad_stream_init(&stream);
        mad_frame_init(&frame);
        mad_synth_init(&synth);
        mad_stream_buffer(&stream, mp3.data(), mp3.size());
        int64_t frames = 0;
        for (;;) {
            if (mad_frame_decode(&frame, &stream) == -1) {
                // A recoverable error, such as a lost sync, moves on to the next frame. Running
                // out of buffered input does not count as recoverable in libmad, and that is how
                // the loop ends.
                if (MAD_RECOVERABLE(stream.error)) continue;
                break;
            }
            mad_synth_frame(&synth, &frame);
            for (unsigned i = 0; i < synth.pcm.length; ++i) {
                out[i * 2] = Mp3Decoder::toPcm16(synth.pcm.samples[0][i]);
                out[i * 2 + 1] = Mp3Decoder::toPcm16(synth.pcm.samples[1][i]);
            }
            frames += synth.pcm.length;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(frames);
        mad_synth_finish(&synth);
        mad_frame_finish(&frame);
        mad_stream_finish(&stream);
    }
}
BENCHMARK(BM_BareLibmad)->Unit(benchmark::kMillisecond);

void BM_Libmpg123(benchmark::State& state) {
    const std::vector<uint8_t>& mp3 = benchMp3();
    std::vector<uint8_t> out(1 << 16);
    for (auto _ : state) {
        mpg123_handle* handle = mpg123_new(nullptr, nullptr);
        mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        mpg123_open_feed(handle);
        size_t done = 0;
        size_t total = 0;
        int status = mpg123_decode(handle, mp3.data(), mp3.size(), out.data(), out.size(), &done);
        total += done;
        // The first call hands over the whole file; later ones pass no input and only drain
        // output, at most 64 KiB each. A new-format status must keep the loop going, while
        // MPG123_NEED_MORE means the input is used up. total counts bytes, not frames.
        while (status != MPG123_ERR && status != MPG123_NEED_MORE) {
            status = mpg123_decode(handle, nullptr, 0, out.data(), out.size(), &done);
            total += done;
        }
        benchmark::DoNotOptimize(total);
        mpg123_delete(handle);
    }
}
BENCHMARK(BM_Libmpg123)->Unit(benchmark::kMillisecond);

// The least that a channel's player must provide: it reports neither pause nor mute, and ignores
// completed channels, which the benchmark's own vector keeps alive.
class BenchPlayer final : public SoundPlayer {
public:
    [[nodiscard]] const SoundXform& globalTransform() const override { return global_; }
    [[nodiscard]] bool soundPaused() const override { return false; }
    [[nodiscard]] bool soundMuted() const override { return false; }
    void queueCompletedChannel(std::shared_ptr<CSoundChannel>) override {}
    void noteSoundActivity(bool) override {}

private:
    SoundXform global_;
};

// 32 channels of 16-bit stereo PCM at 44.1 kHz with a pan each: one pass per 1024 frames played.
void BM_MixingPass32(benchmark::State& state) {
    std::vector<int16_t> samples(44100 * 60 * 2);
    // The arithmetic is unsigned and wraps for remainders below 1000; the cast to 16 bits brings
    // back the signed value, so i = 0 gives -1000 and i = 1 gives -963.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i * 37) % 2000 - 1000);
    SoundDefinition definition;
    definition.format = (SoundDefinition::kPcmNative << 4) | 0xF;
    definition.data = reinterpret_cast<const uint8_t*>(samples.data());
    definition.dataLength = static_cast<int32_t>(samples.size() * 2);
    definition.sampleCount = 44100 * 60;
    definition.complete = true;
    platform::AudioSession session;
    platform::ClockedAudioOutput output;
    // The channels are given plain pointers to player and definition, and definition points into
    // samples. All three are therefore declared before the mixer and the channels, and destroyed
    // after them.
    BenchPlayer player;
    auto mixer = AudioQueueSoundMix::create(output, session);
    std::vector<std::shared_ptr<CSoundChannel>> channels;
    for (int32_t i = 0; i < 32; ++i) {
        auto channel = std::make_shared<CSoundChannel>(&player);
        channel->definition = &definition;
        channel->loopsLeft = 1000;
        SoundXform pan;
        pan.leftToLeft = 50 + i;
        channel->setTransform(pan);
        if (!mixer->addChannel(channel, 33)) std::abort();
        channels.push_back(channel);
    }
    // 1024 frames at 44.1 kHz last 23.2 ms, so a step of 23 ms makes about one buffer due.
    for (auto _ : state) output.advanceMillis(23);
}
BENCHMARK(BM_MixingPass32)->Unit(benchmark::kMicrosecond);

void BM_SdlMix32(benchmark::State& state) {
    std::vector<std::vector<int16_t>> buffers(32, std::vector<int16_t>(2048));
    for (size_t b = 0; b < buffers.size(); ++b) {
        for (size_t i = 0; i < 2048; ++i) buffers[b][i] = static_cast<int16_t>((i * 37 + b) % 2000 - 1000);
    }
    std::vector<int16_t> output(2048);
    for (auto _ : state) {
        // SDL adds into the destination, so each pass must start from silence, or the sums would
        // pile up over the iterations until they clip. One pass cannot clip: 32 samples of -1000
        // to 999 reach -32000 at the lowest.
        std::fill(output.begin(), output.end(), int16_t{0});
        for (const auto& buffer : buffers) {
            SDL_MixAudioFormat(reinterpret_cast<Uint8*>(output.data()), reinterpret_cast<const Uint8*>(buffer.data()),
                               AUDIO_S16LSB, 4096, SDL_MIX_MAXVOLUME);
        }
        benchmark::DoNotOptimize(output.data());
    }
}
BENCHMARK(BM_SdlMix32)->Unit(benchmark::kMicrosecond);

}  // namespace
