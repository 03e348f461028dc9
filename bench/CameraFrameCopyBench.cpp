// Copies of a 1280 x 720 captured frame into a 640 x 480 camera buffer (the centre, as the capture
// delivers it at 30 fps): plain, flipped vertically, mirrored and turned half way, through the
// camera's frame copy and through libyuv's ARGB copy and mirror on the same crop.
#include <benchmark/benchmark.h>
#include <libyuv/planar_functions.h>

#include <cstdint>
#include <vector>

#include "media/camera/CameraFrameCopy.h"

namespace {

using lumio::media::CameraFlips;

constexpr int32_t kFrameWidth = 1280;
constexpr int32_t kFrameHeight = 720;
constexpr int32_t kFrameStride = kFrameWidth * 4;
constexpr int32_t kBufferWidth = 640;
constexpr int32_t kBufferHeight = 480;

struct CameraBenchFrames {
    std::vector<uint8_t> frame = std::vector<uint8_t>(static_cast<size_t>(kFrameStride) * kFrameHeight);
    std::vector<uint8_t> buffer = std::vector<uint8_t>(static_cast<size_t>(kBufferWidth) * kBufferHeight * 4);
    CameraBenchFrames() {
        for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 7);
    }
    [[nodiscard]] const uint8_t* crop() const {
        return frame.data() + static_cast<size_t>((kFrameHeight - kBufferHeight) / 2) * kFrameStride +
               static_cast<size_t>((kFrameWidth - kBufferWidth) / 2) * 4;
    }
};

CameraFlips benchFlips(int64_t kind) { return {kind == 1 || kind == 3, kind == 2 || kind == 3}; }

void BM_CameraFrameCopy(benchmark::State& state) {
    CameraBenchFrames frames;
    const CameraFlips flips = benchFlips(state.range(0));
    const lumio::media::CapturedFrame frame{frames.frame.data(), frames.frame.size(), kFrameWidth, kFrameHeight, kFrameStride};
    const lumio::media::CameraBufferTarget target{frames.buffer.data(), frames.buffer.size(), kBufferWidth, kBufferHeight};
    for (auto _ : state) {
        benchmark::DoNotOptimize(lumio::media::copyCapturedFrame(frame, target, flips));
        benchmark::ClobberMemory();
    }
}

void BM_LibyuvFrameCopy(benchmark::State& state) {
    CameraBenchFrames frames;
    const CameraFlips flips = benchFlips(state.range(0));
    // A negative height reads the rows last to first.
    const int height = flips.vertical ? -kBufferHeight : kBufferHeight;
    for (auto _ : state) {
        if (flips.horizontal) {
            libyuv::ARGBMirror(frames.crop(), kFrameStride, frames.buffer.data(), kBufferWidth * 4, kBufferWidth, height);
        } else {
            libyuv::ARGBCopy(frames.crop(), kFrameStride, frames.buffer.data(), kBufferWidth * 4, kBufferWidth, height);
        }
        benchmark::ClobberMemory();
    }
}

// 0 plain, 1 vertical flip, 2 mirror, 3 both.
BENCHMARK(BM_CameraFrameCopy)->DenseRange(0, 3);
BENCHMARK(BM_LibyuvFrameCopy)->DenseRange(0, 3);

}  // namespace
