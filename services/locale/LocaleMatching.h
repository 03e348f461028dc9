#pragma once

#include "services/locale/LocaleRecord.h"

#include <cstdint>

namespace lumio::locale {

// Score thresholds: at least `localeScoreSameLanguage` the offered locale can serve the wanted one,
// at least `localeScoreClose` it does so without a fallback, and `localeScoreBothMissing` is the score
// of two missing ids.
inline constexpr uint32_t localeScoreSameLanguage = 0xC000;
inline constexpr uint32_t localeScoreClose = 0xE400;
inline constexpr uint32_t localeScoreBothMissing = 0xFE00;

// How well `offered` suits `wanted`; 0 when the languages differ. `keyword` is the service or
// "userinterface" (which compares regions by presence), or null.
[[nodiscard]] uint32_t localeMatchScore(const LocaleRecord* wanted, const LocaleRecord* offered, const char* keyword,
                                        GlobalizationStatus* status);
// The score of two ids, each parsed; 0xFE00 when both are missing.
[[nodiscard]] uint32_t localeMatchScoreOfIds(const char* wanted, const char* offered, const char* keyword,
                                             GlobalizationStatus* status);

// Moves the offered ids that suit a wanted one to the front of `offered`, best first for each wanted
// id, and returns how many were moved. Both arrays end at their first null entry.
int32_t orderPreferredLocales(const char* const* wanted, const char** offered, const char* keyword,
                              GlobalizationStatus* status);

} // namespace lumio::locale
