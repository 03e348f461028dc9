// The time stretcher beside SoundTouch on the same audio: 10 s of a 44.1 kHz tone with a moving
// pitch, stereo (ours through mid and side) and mono, played faster at 1.25, 1.5 and 2 without a
// change of pitch. Each figure is per pass over all the audio, fed 4096 frames at a time as a
// stream's decoded blocks come; the items are input frames.

#include <benchmark/benchmark.h>

#include <SoundTouch.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "media/codecs/TimeStretcher.h"

namespace {

using lumio::media::StreamStretcher;

constexpr int32_t kRate = 44100;
constexpr int32_t kChunkFrames = 4096;

const std::vector<int16_t>& input(int32_t channels) {
    static const auto make = [](int32_t count) {
        std::vector<int16_t> samples(static_cast<size_t>(kRate) * 10 * count);
        double phase = 0;
        for (size_t frame = 0; frame < samples.size() / count; ++frame) {
            const double t = double(frame) / kRate;
            phase += 2 * std::numbers::pi * (220 + 60 * std::sin(2 * std::numbers::pi * 0.5 * t)) / kRate;
            const double value = 8000 * std::sin(phase) + 3000 * std::sin(3 * phase);
            for (int32_t c = 0; c < count; ++c)
                samples[frame * count + c] = static_cast<int16_t>(value * (c == 0 ? 1 : 0.7));
        }
        return samples;
    };
    static const std::vector<int16_t> mono = make(1);
    static const std::vector<int16_t> stereo = make(2);
    return channels == 2 ? stereo : mono;
}

// The catch-up factor a of speed a / (a - 1): 5, 3 and 2 for 1.25, 1.5 and 2.
int32_t factorFor(int64_t speedPercent) { return speedPercent == 125 ? 5 : speedPercent == 150 ? 3 : 2; }

void BM_Stretcher(benchmark::State& state) {
    const int32_t factor = factorFor(state.range(0));
    const auto channels = static_cast<int32_t>(state.range(1));
    const std::vector<int16_t>& samples = input(channels);
    const auto frames = static_cast<int32_t>(samples.size() / static_cast<size_t>(channels));
    std::vector<int16_t> output;
    for (auto _ : state) {
        StreamStretcher stretcher;
        int64_t produced = 0;
        for (int32_t at = 0; at < frames; at += kChunkFrames) {
            produced += stretcher.process(samples.data() + ptrdiff_t{at} * channels,
                                          std::min(kChunkFrames, frames - at), channels, kRate, factor, output);
        }
        benchmark::DoNotOptimize(produced);
    }
    state.SetItemsProcessed(state.iterations() * frames);
}

void BM_SoundTouch(benchmark::State& state) {
    const double speed = double(state.range(0)) / 100;
    const auto channels = static_cast<int32_t>(state.range(1));
    const std::vector<int16_t>& samples = input(channels);
    const auto frames = static_cast<int32_t>(samples.size() / static_cast<size_t>(channels));
    std::vector<soundtouch::SAMPLETYPE> chunk(static_cast<size_t>(kChunkFrames) * channels);
    std::vector<soundtouch::SAMPLETYPE> output(static_cast<size_t>(kChunkFrames) * channels * 2);
    for (auto _ : state) {
        soundtouch::SoundTouch touch;
        touch.setSampleRate(kRate);
        touch.setChannels(static_cast<uint32_t>(channels));
        touch.setTempo(speed);
        int64_t produced = 0;
        for (int32_t at = 0; at < frames; at += kChunkFrames) {
            const int32_t count = std::min(kChunkFrames, frames - at);
            // SoundTouch takes its own sample type; the conversion is part of its cost here as ours is.
            for (size_t i = 0; i < size_t(count) * channels; ++i) {
                chunk[i] = static_cast<soundtouch::SAMPLETYPE>(samples[size_t(at) * channels + i]);
            }
            touch.putSamples(chunk.data(), static_cast<uint32_t>(count));
            while (const uint32_t got = touch.receiveSamples(output.data(), static_cast<uint32_t>(kChunkFrames * 2))) {
                produced += got;
            }
        }
        benchmark::DoNotOptimize(produced);
    }
    state.SetItemsProcessed(state.iterations() * frames);
}

void speedsAndLayouts(benchmark::internal::Benchmark* bench) {
    for (int64_t speed : {125, 150, 200}) {
        for (int64_t channels : {2, 1}) bench->Args({speed, channels});
    }
    bench->ArgNames({"speed%", "channels"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Stretcher)->Apply(speedsAndLayouts);
BENCHMARK(BM_SoundTouch)->Apply(speedsAndLayouts);

}  // namespace

BENCHMARK_MAIN();
