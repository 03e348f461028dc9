#pragma once

#include <cstdint>
#include <optional>

namespace lumio {

// The stage's quality as one byte of bits: the level (bits 0-2: 0 low, 1 medium, 2 high, 3 8x8, 4 16x16),
// automatic (bit 3), best (bit 4) and linear (bit 5). The Stage natives and legacy "_quality" share it.
inline constexpr uint32_t kQualityLevelMask = 0x07;
inline constexpr uint32_t kQualityAutomatic = 0x08;
inline constexpr uint32_t kQualityBest = 0x10;
inline constexpr uint32_t kQualityLinear = 0x20;
inline constexpr uint32_t kQualityHighLevel = 2;
inline constexpr uint32_t kDefaultQuality = kQualityHighLevel;

// The bits a quality name sets ("LOW", "best", "16X16LINEAR", ...; case is ignored); none for a name
// that is no quality, or null.
[[nodiscard]] std::optional<uint32_t> qualityBitsOfName(const char* name);
// The name a quality reads back as: its level alone ("LOW", "MEDIUM", "HIGH", "8X8", "16X16"), "BEST"
// for the high level with the best bit; automatic and linear settings are not named.
[[nodiscard]] const char* qualityNameOfBits(uint32_t bits);

}  // namespace lumio
