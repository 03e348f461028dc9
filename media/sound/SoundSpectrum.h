#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace lumio::media {

// The 256 values per channel that computeSpectrum writes for 512 captured samples of one channel.
// Waveform mode: the samples over 32768 at index 2k (stretch 0), k (stretch 1) or k / (stretch - 1).
// FFT mode: a 2048-point radix-2 FFT of the samples zero-padded; at the same indices, 0.25 times
// the natural log of the real part's magnitude where that log is positive, else 0.
[[nodiscard]] std::array<float, 256> spectrumValues(std::span<const int16_t, 512> samples, bool fftMode, int32_t stretch);

}  // namespace lumio::media
