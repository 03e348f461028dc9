/*
 * Resamples stereo float frames to 44.1 kHz by keeping the newest 32 in a ring and weighting them
 * with a filter row picked for the fraction of an input frame the output falls on. Rows and ring
 * are local to the call and the ring starts as zeros, so nothing carries over to the next call.
 */
#include "media/sound/PcmResampler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace lumio::media {

namespace {

constexpr int32_t kTaps = 32;

// The modified Bessel function I0 at 2y: 1 + the sum of (y^k / k!)^2 until a term is negligible.
double besselI0Of2y(double y) {
    double sum = 1;
    double term = 1;
    for (int32_t k = 1;; ++k) {
        term *= y / k;
        const double square = term * term;
        sum += square;
        if (square <= sum * 1e-21) return sum;
    }
}

// Rows of kTaps taps: one per phase, then one more equal to the first.
std::vector<std::array<double, kTaps>> filterRows(int32_t sampleRate, int32_t& phases) {
    // Quarter steps hit these rates exactly: 11025 Hz advances a quarter frame per output, 22050 a
    // half and 88200 two whole frames.
    const bool quarterSteps = sampleRate == 11025 || sampleRate == 22050 || sampleRate == 88200;
    phases = quarterSteps ? 4 : 64;
    const double cutoff = std::min(1.0, 44100.0 / sampleRate);
    std::vector<std::array<double, kTaps>> rows(static_cast<size_t>(phases) + 1);
    for (int32_t r = 0; r < phases; ++r) {
        const double phase = double(r) / phases;
        double sum = 0;
        for (int32_t i = 0; i < kTaps; ++i) {
            const double w = i - 15 - phase;
            const double angle = cutoff * w * 3.14159265;
            // At phase 0, tap 15 has an angle of 0, where the quotient would be 0 / 0.
            const double sinc = std::fabs(angle) < 1.8e-8 ? 1.0 : std::sin(angle) / angle;
            const double window = besselI0Of2y(8.0 * std::sqrt(std::max(0.0, 1.0 - (w / 16.0) * (w / 16.0))));
            rows[static_cast<size_t>(r)][static_cast<size_t>(i)] = sinc * window;
            sum += sinc * window;
        }
        // Taps that sum to 1 keep a constant input at its level in every phase.
        for (double& tap : rows[static_cast<size_t>(r)]) tap /= sum;
    }
    rows.back() = rows.front();
    return rows;
}

int16_t pcmSample(double value) { return static_cast<int16_t>(std::clamp<double>(std::round(value), -32768, 32767)); }

}  // namespace

void resamplePcmTo44100(std::span<const float> input, int32_t sampleRate, int16_t* output, int32_t outFrames) {
    int32_t phases = 0;
    const bool filtered = sampleRate != 44100;
    const auto rows = filtered ? filterRows(sampleRate, phases) : std::vector<std::array<double, kTaps>>{};
    // The 32 most recent input frames.
    std::array<std::array<float, 2>, kTaps> ring{};
    const auto inFrames = static_cast<int64_t>(input.size() / 2);
    int64_t read = 0;
    int64_t accumulator = 0;
    for (int32_t j = 0; j < outFrames; ++j) {
        // The accumulator counts in 1/44100 of an input frame. At 22050 Hz it stands at -44100,
        // then -22050, then 0, which reads the next frame: two outputs per input.
        while (accumulator >= 0 && read < inFrames) {
            ring[static_cast<size_t>(read % kTaps)] = {input[static_cast<size_t>(read) * 2], input[static_cast<size_t>(read) * 2 + 1]};
            ++read;
            accumulator -= 44100;
        }
        if (accumulator >= 0) break;
        std::array<double, 2> frame{};
        if (filtered) {
            // The sum lies in 0 to 44099, so rounding can reach phases itself (64 * 44099 / 44100
            // gives 64), which is why the table has one row more.
            const auto row = static_cast<size_t>(std::lround(double(phases) * double(accumulator + 44100) / 44100.0));
            for (int32_t i = 0; i < kTaps; ++i) {
                // read % 32 is the slot written longest ago, so tap 0 weighs the oldest frame and
                // tap 31 the newest.
                const auto& sample = ring[static_cast<size_t>((read + i) % kTaps)];
                frame[0] += sample[0] * rows[row][static_cast<size_t>(i)];
                frame[1] += sample[1] * rows[row][static_cast<size_t>(i)];
            }
        } else {
            const auto& sample = ring[static_cast<size_t>(read % kTaps)];
            frame = {sample[0], sample[1]};
        }
        output[2 * j] = pcmSample(frame[0]);
        output[2 * j + 1] = pcmSample(frame[1]);
        accumulator += sampleRate;
    }
}

}  // namespace lumio::media
