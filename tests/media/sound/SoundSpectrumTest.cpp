// The spectrum of the captured samples: the waveform's index mapping by stretch factor, and the FFT
// mode against a direct discrete Fourier transform of the same 512 samples zero-padded to 2048.

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "media/sound/SoundSpectrum.h"

namespace lumio::media {
namespace {

// The same samples on every run: two waves plus a scrambled offset of -200 to 200. The sum stays
// within 15200 either way, so the cast to 16 bits can't overflow.
std::array<int16_t, 512> testSignal() {
    std::array<int16_t, 512> samples{};
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(12000 * std::sin(2 * M_PI * 40 * double(i) / 2048) + 3000 * std::cos(0.7 * double(i)) +
                                          int32_t(i * 7919 % 401) - 200);
    }
    return samples;
}

TEST(SoundSpectrum, WaveformIndicesByStretch) {
    const auto samples = testSignal();
    const struct {
        int32_t stretch;
        // Above 1 the divisor is one less than the stretch: at 10, values 0 to 8 all read sample 0
        // and value 9 reads sample 1.
        size_t (*index)(size_t);
    } cases[] = {
        {0, [](size_t k) { return 2 * k; }},
        {1, [](size_t k) { return k; }},
        {3, [](size_t k) { return k / 2; }},
        {10, [](size_t k) { return k / 9; }},
    };
    for (const auto& c : cases) {
        const auto values = spectrumValues(samples, false, c.stretch);
        for (size_t k = 0; k < values.size(); ++k) {
            ASSERT_FLOAT_EQ(values[k], static_cast<float>(samples[c.index(k)] / 32768.0)) << c.stretch << " " << k;
        }
    }
}

TEST(SoundSpectrum, FftModeMatchesADirectTransform) {
    const auto samples = testSignal();
    for (const int32_t stretch : {0, 1, 3}) {
        const auto values = spectrumValues(samples, true, stretch);
        for (size_t k = 0; k < values.size(); ++k) {
            // For k = 5 the stretches 0, 1 and 3 give bins 10, 5 and 2.
            const size_t bin = stretch == 0 ? 2 * k : stretch == 1 ? k : k / 2;
            double real = 0;
            // Only the cosine sum counts, not the magnitude. The padding zeros would add nothing,
            // so the sum ends at 512 while the period stays 2048.
            for (size_t n = 0; n < samples.size(); ++n) real += samples[n] / 32768.0 * std::cos(2 * M_PI * double(bin * n) / 2048);
            // A zero sum has no logarithm and counts as 0. Sums below 1 have a negative one, which
            // the check below expects as 0.
            const double e = real != 0 ? std::log(std::fabs(real)) : 0;
            ASSERT_NEAR(values[k], e > 0 ? 0.25 * e : 0.0, 1e-5) << stretch << " " << k;
        }
    }
}

}  // namespace
}  // namespace lumio::media
