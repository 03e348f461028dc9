/*
 * Turns a locale name into a pointer to a row of one constant table and answers questions about
 * that row. parseLocale picks the row, the small accessors read it with a fallback for null, and
 * parentLocale steps from a regional row to its plain language row and then to the default. Rows
 * live as long as the program and the default is recognised by its address, so callers pass the
 * pointer on and do not copy the row.
 */
#include "text/fonts/unicode/Locale.h"

#include <cstring>
#include <iterator>
#include <string_view>

#include "text/fonts/FontTag.h"

namespace lumio::fonts {

namespace {

constexpr LocaleRow kLocales[] = {
    {},  // row 0: never searched
#define LUMIO_LOCALE(language, region, tag, flags) {language, region, flags, fontTag(tag)},
#include "text/fonts/unicode/LocaleTable.def"
#undef LUMIO_LOCALE
};
static_assert(std::size(kLocales) == 145);

constexpr size_t kDefaultRow = 1;

bool isSeparator(char c) { return c == '-' || c == '_' || c == '\0'; }

// The subtag starting at `from`, up to the next separator or the end.
std::string_view subtagAt(const char* text, int32_t length, int32_t from) {
    int32_t end = from;
    while (end < length && !isSeparator(text[end])) ++end;
    return {text + from, static_cast<size_t>(end - from)};
}

// strnlen stops at the field's size, so a code that fills its whole field needs no NUL after it.
std::string_view field(const char* bytes, size_t size) { return {bytes, strnlen(bytes, size)}; }

}  // namespace

const LocaleRow* defaultLocale() { return &kLocales[kDefaultRow]; }

const LocaleRow* parseLocale(const char* text, int32_t length) {
    // Null text or a negative length is read as an empty name, so the text is not touched.
    if (!text || length < 0) length = 0;
    std::string_view language = subtagAt(text, length, 0);
    int32_t at = static_cast<int32_t>(language.size());
    std::string_view region;
    // After the language: a separator, an optional four-letter script subtag, then a region of two
    // or three characters.
    if (at < length && text[at] != '\0') {
        std::string_view next = subtagAt(text, length, at + 1);
        // For "zh-Hant-TW" the language ends at 2, the script moves `at` to 7, and the region is
        // read from 8.
        if (next.size() == 4) {
            at += 1 + 4;
            next = at < length && text[at] != '\0' ? subtagAt(text, length, at + 1) : std::string_view{};
        }
        if (next.size() == 2 || next.size() == 3) region = next;
    }
    // The search runs upwards from the last row, so the lowest match in the table wins. A row
    // without a region accepts any region, so it has to stand above the regional rows of its
    // language or it would hide them.
    for (size_t row = std::size(kLocales) - 1; row >= 1; --row) {
        const LocaleRow& candidate = kLocales[row];
        if (field(candidate.language, 4) != language) continue;
        std::string_view candidateRegion = field(candidate.region, 3);
        if (candidateRegion.empty() || candidateRegion == region) return &candidate;
    }
    return defaultLocale();
}

const char* localeLanguage(const LocaleRow* row) { return row ? row->language : nullptr; }

uint32_t localeTag(const LocaleRow* row) { return row ? row->tag : fontTag("dflt"); }

bool isTurkicLocale(const LocaleRow* row) { return row && (row->flags & kTurkicLanguage); }

bool isRightToLeftLocale(const LocaleRow* row) { return row && (row->flags & kRightToLeftLanguage); }

const LocaleRow* parentLocale(const LocaleRow* row) {
    if (!row || row == defaultLocale()) return nullptr;
    if (row->region[0] == '\0') return defaultLocale();
    for (size_t i = kDefaultRow; i < std::size(kLocales); ++i) {
        // Comparing all 4 bytes works because the codes are padded with NULs.
        if (std::memcmp(kLocales[i].language, row->language, 4) == 0 && kLocales[i].region[0] == '\0') {
            return &kLocales[i];
        }
    }
    return defaultLocale();
}

}  // namespace lumio::fonts
