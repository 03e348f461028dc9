#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace lumio {

// Case folding of ASCII letters: a byte XORed with its lowerCaseFold entry is its lower-case form, with
// its upperCaseFold entry its upper-case form; every other byte maps to itself.
namespace ctext_detail {
// 0x20 at the letters first..last, 0 elsewhere.
constexpr std::array<uint8_t, 256> foldTable(char first, char last) {
    std::array<uint8_t, 256> table{};
    for (int c = first; c <= last; ++c) table[c] = 0x20;
    return table;
}
}  // namespace ctext_detail

inline constexpr std::array<uint8_t, 256> lowerCaseFold = ctext_detail::foldTable('A', 'Z');
inline constexpr std::array<uint8_t, 256> upperCaseFold = ctext_detail::foldTable('a', 'z');

[[nodiscard]] inline char foldLower(char c) {
    return static_cast<char>(c ^ lowerCaseFold[static_cast<uint8_t>(c)]);
}
[[nodiscard]] inline char foldUpper(char c) {
    return static_cast<char>(c ^ upperCaseFold[static_cast<uint8_t>(c)]);
}

// The length of the UTF-8 sequence a first byte starts: 1 up to 0xBF (so a stray continuation byte
// stands for itself), 2 from 0xC0, 3 from 0xE0, 4 from 0xF0, 5 from 0xF8, 6 from 0xFC.
[[nodiscard]] inline int32_t utf8SequenceLength(uint8_t lead) {
    if (lead < 0xC0) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF8) return 4;
    if (lead < 0xFC) return 5;
    return 6;
}

// Helpers over NUL-terminated C texts. A new text comes from systemAlloc and is freed by the caller
// with systemFree. Helpers that accept null say what it gives; the others need text.

// Just past prefix when text starts with it; null otherwise or when either is null. An empty prefix
// answers text. The NoCase forms fold 'a'..'z' to upper case on both sides; the 16-bit forms compare
// UTF-16 units with the prefix's bytes.
[[nodiscard]] const char* matchPrefix(const char* text, const char* prefix);
[[nodiscard]] const char* matchPrefixNoCase(const char* text, const char* prefix);
[[nodiscard]] const char16_t* matchPrefix16(const char16_t* text, const char* prefix);
[[nodiscard]] const char16_t* matchPrefixNoCase16(const char16_t* text, const char* prefix);
// The first character that is not white space; null stays null.
[[nodiscard]] const char* skipSpace(const char* text);
// matchPrefixNoCase after skipSpace: URL scheme tests.
[[nodiscard]] const char* matchPrefixNoCaseSkipSpace(const char* text, const char* prefix);
// Past a leading run of '/'.
[[nodiscard]] const char* skipLeadingSlashes(const char* text);

// Equal without ASCII case; false when either is null.
[[nodiscard]] bool equalsNoCase(const char* a, const char* b);
// The difference of the first differing lower-cased bytes, 0 when equal (over at most n bytes).
[[nodiscard]] int compareNoCase(const char* a, const char* b);
[[nodiscard]] int compareNoCaseN(const char* a, const char* b, uint32_t n);
// Flags bit 0 set: exact equality, else equalsNoCase; false when either is null.
[[nodiscard]] bool equalsWithCase(const char* a, const char* b, uint32_t flags);

// A newly allocated copy (null gives null); the N form copies exactly n bytes and adds a NUL.
[[nodiscard]] char* stringDuplicate(const char* text);
[[nodiscard]] char* stringDuplicateN(const char* text, uint64_t n);
// The text of a newly allocated C text, which it frees (null gives empty).
[[nodiscard]] std::string takeSystemText(char* text);
// a followed by b, newly allocated; null when either is null.
[[nodiscard]] char* concatStrings(const char* a, const char* b);

// Searches: null (or -1) when absent; searching for NUL finds nothing; an empty text has no last char.
[[nodiscard]] const char* findChar(const char* text, char c);
[[nodiscard]] int32_t indexOfChar(const char* text, char c);
[[nodiscard]] const char* findLastChar(const char* text, char c);
// The first occurrence of pattern; a null or empty pattern answers text.
[[nodiscard]] const char* findSubstring(const char* text, const char* pattern);
[[nodiscard]] const char* findSubstringNoCase(const char* text, const char* pattern);

}  // namespace lumio
