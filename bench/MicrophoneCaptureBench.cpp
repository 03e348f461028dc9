// The microphone's capture thread, run by hand: the time the capture run spends on one 20 ms block (gain,
// activity, silence, the copy for sample listeners and the packet in the codec) for Speex at 16 kHz
// and G.711 at 8 kHz, over a device that hands out 500 blocks (10 s) of a tone as fast as read.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "media/microphone/MicrophoneCore.h"
#include "media/microphone/MicrophonePackets.h"

namespace {

using namespace lumio::media;

constexpr int kBenchBlocks = 500;

class ToneBlocks final : public MicrophoneDevice {
public:
    explicit ToneBlocks(int32_t* left) : left_(left) {}
    bool read(int16_t* buffer, bool& gotData) override {
        if (*left_ == 0) return false;
        --*left_;
        for (int32_t i = 0; i < samples_; ++i) {
            buffer[i] = static_cast<int16_t>(9000 * std::sin(2 * M_PI * 440 * double(position_ + i) / rate_));
        }
        position_ += samples_;
        gotData = true;
        return true;
    }
    bool open(int32_t blockBytes, int32_t rate) override {
        samples_ = blockBytes / 2;
        rate_ = rate;
        return true;
    }
    void close() override {}
    [[nodiscard]] int32_t maxLevel() const override { return 16384; }

private:
    int32_t* left_;
    int32_t samples_ = 0;
    int32_t rate_ = 8000;
    int64_t position_ = 0;
};

class DroppedMessages final : public MicrophoneConsumer {
public:
    void deliver(StreamMessage message) override { benchmark::DoNotOptimize(message.payload.data()); }
    void activityChanged() override {}
};

void captureBlocks(benchmark::State& state, const char* codec, int32_t framesPerPacket) {
    int32_t left = 0;
    MicrophoneCore core(0, "bench", 50, false, [&] { return std::make_unique<ToneBlocks>(&left); });
    (void)core.setCodec(codec);
    core.setFramesPerPacket(framesPerPacket);
    core.setSilenceLevel(0, -1);
    core.setRawMode(true);
    for (auto _ : state) {
        left = kBenchBlocks;
        DroppedMessages consumer;
        MicrophonePackets packets(core, consumer);
        core.captureRun(packets);
        int64_t position = 0;
        benchmark::DoNotOptimize(core.drainRaw(position));
    }
    state.SetItemsProcessed(state.iterations() * kBenchBlocks);
}

void BM_CaptureSpeex16k(benchmark::State& state) { captureBlocks(state, "speex", 1); }
void BM_CapturePcmu8k(benchmark::State& state) { captureBlocks(state, "pcmu", 2); }

BENCHMARK(BM_CaptureSpeex16k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CapturePcmu8k)->Unit(benchmark::kMillisecond);

}  // namespace
