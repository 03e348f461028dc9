#include "media/sound/SoundSpectrum.h"

#include <cmath>
#include <complex>
#include <utility>
#include <vector>

namespace lumio::media {

namespace {

constexpr size_t kSpectrumPoints = 2048;

// In place: the bit-reversal permutation, then butterflies of spans 2 to the size, each span's
// twiddle factors by the trigonometric recurrence.
void fourierTransform(std::vector<std::complex<double>>& values) {
    const size_t n = values.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(values[i], values[j]);
    }
    for (size_t span = 2; span <= n; span <<= 1) {
        const double angle = -2.0 * M_PI / double(span);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (size_t start = 0; start < n; start += span) {
            std::complex<double> twiddle(1.0, 0.0);
            for (size_t k = 0; k < span / 2; ++k) {
                const std::complex<double> odd = values[start + k + span / 2] * twiddle;
                values[start + k + span / 2] = values[start + k] - odd;
                values[start + k] += odd;
                twiddle *= step;
            }
        }
    }
}

}  // namespace

std::array<float, 256> spectrumValues(std::span<const int16_t, 512> samples, bool fftMode, int32_t stretch) {
    auto index = [&](size_t k) { return stretch == 0 ? 2 * k : stretch == 1 ? k : k / static_cast<size_t>(stretch - 1); };
    std::array<float, 256> values{};
    if (!fftMode) {
        for (size_t k = 0; k < values.size(); ++k) values[k] = static_cast<float>(samples[index(k)] / 32768.0);
        return values;
    }
    std::vector<std::complex<double>> points(kSpectrumPoints);
    for (size_t i = 0; i < samples.size(); ++i) points[i] = samples[i] / 32768.0;
    fourierTransform(points);
    for (size_t k = 0; k < values.size(); ++k) {
        const double real = points[index(k)].real();
        const double e = real != 0 ? std::log(std::fabs(real)) : 0;
        values[k] = e > 0 ? static_cast<float>(0.25 * e) : 0.0f;
    }
    return values;
}

}  // namespace lumio::media
