#pragma once

#include <cstdint>

namespace lumio::fonts {

// A row of the built-in locale table: language and region codes (NUL-padded), flags and the
// OpenType language system tag. A locale is passed as a pointer to its row; null means no locale.
struct LocaleRow {
    char language[4];
    char region[3];
    uint8_t flags;
    uint32_t tag;
};

constexpr uint8_t kRightToLeftLanguage = 1;
constexpr uint8_t kTurkicLanguage = 2;

// The row a locale name selects (language, optional four-letter script, optional region); the
// default row when none matches. Never null.
[[nodiscard]] const LocaleRow* parseLocale(const char* text, int32_t length);
[[nodiscard]] const char* localeLanguage(const LocaleRow* row);
[[nodiscard]] uint32_t localeTag(const LocaleRow* row);
[[nodiscard]] bool isTurkicLocale(const LocaleRow* row);
[[nodiscard]] bool isRightToLeftLocale(const LocaleRow* row);
// The language's row without region for a row with one; the default row for a plain row; null for
// the default row or a null row.
[[nodiscard]] const LocaleRow* parentLocale(const LocaleRow* row);
// Row 1, the default.
[[nodiscard]] const LocaleRow* defaultLocale();

}  // namespace lumio::fonts
