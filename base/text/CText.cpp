/*
 * Scans, compares, copies and searches C texts without keeping any state. The four prefix tests
 * share one template, while the caseless comparisons and the caseless search come down to
 * compareNoCaseN. New texts get their block from allocateText, and takeSystemText turns such a
 * block into a std::string and gives it back.
 */
#include "base/text/CText.h"

#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"

#include <cctype>
#include <cstring>
#include <type_traits>

namespace lumio {

namespace {

// A byte as its ASCII upper-case form, for the NoCase prefix tests (which fold 'a'..'z' only).
template <typename Unit>
uint32_t upperUnit(Unit unit) {
    // Made unsigned before widening: where char is signed, the byte 0xE9 would otherwise become
    // 0xFFFFFFE9.
    const uint32_t u = static_cast<std::make_unsigned_t<Unit>>(unit);
    return u >= 'a' && u <= 'z' ? u - 0x20 : u;
}

template <typename Unit, bool kFold>
const Unit* matchPrefixOf(const Unit* text, const char* prefix) {
    if (text == nullptr || prefix == nullptr) return nullptr;
    for (; *prefix != '\0'; ++prefix, ++text) {
        const uint32_t t = kFold ? upperUnit(*text) : static_cast<std::make_unsigned_t<Unit>>(*text);
        const uint32_t p = kFold ? upperUnit(*prefix) : static_cast<uint8_t>(*prefix);
        // A text shorter than the prefix stops here too, since its NUL differs from every prefix
        // character; nothing past the NUL is read.
        if (t != p) return nullptr;
    }
    return text;
}

// A new block for n bytes and a NUL; a length whose block would reach 2^32 stops the process.
char* allocateText(uint64_t n) {
    if (n + 1 >= UINT32_MAX) pelgc::GCHeap::abortObjectTooLarge();
    return static_cast<char*>(pelgc::systemAlloc(static_cast<size_t>(n + 1)));
}

uint8_t lowerByte(char c) { return static_cast<uint8_t>(foldLower(c)); }

}  // namespace

const char* matchPrefix(const char* text, const char* prefix) { return matchPrefixOf<char, false>(text, prefix); }
const char* matchPrefixNoCase(const char* text, const char* prefix) { return matchPrefixOf<char, true>(text, prefix); }
const char16_t* matchPrefix16(const char16_t* text, const char* prefix) {
    return matchPrefixOf<char16_t, false>(text, prefix);
}
const char16_t* matchPrefixNoCase16(const char16_t* text, const char* prefix) {
    return matchPrefixOf<char16_t, true>(text, prefix);
}

// isspace is defined only for unsigned char values and EOF, hence the cast for bytes from 0x80 up.
// Which bytes count as space follows the C locale.
const char* skipSpace(const char* text) {
    if (text == nullptr) return nullptr;
    while (*text != '\0' && std::isspace(static_cast<unsigned char>(*text))) ++text;
    return text;
}

// A null text passes through skipSpace and gives null from the prefix test.
const char* matchPrefixNoCaseSkipSpace(const char* text, const char* prefix) {
    return matchPrefixNoCase(skipSpace(text), prefix);
}

const char* skipLeadingSlashes(const char* text) {
    while (*text == '/') ++text;
    return text;
}

bool equalsNoCase(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return false;
    return compareNoCase(a, b) == 0;
}

// The largest n serves as no limit; the NUL ends the comparison.
int compareNoCase(const char* a, const char* b) { return compareNoCaseN(a, b, UINT32_MAX); }

int compareNoCaseN(const char* a, const char* b, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        const int difference = lowerByte(a[i]) - lowerByte(b[i]);
        // Equal bytes that are NUL end both texts together and give 0. The sign follows the
        // lower-case forms: "_" against "A" is 0x5F - 0x61 = -2, so '_' sorts before the letters.
        if (difference != 0 || a[i] == '\0') return difference;
    }
    return 0;
}

bool equalsWithCase(const char* a, const char* b, uint32_t flags) {
    if (a == nullptr || b == nullptr) return false;
    return (flags & 1) != 0 ? std::strcmp(a, b) == 0 : equalsNoCase(a, b);
}

char* stringDuplicate(const char* text) {
    if (text == nullptr) return nullptr;
    return stringDuplicateN(text, std::strlen(text));
}

char* stringDuplicateN(const char* text, uint64_t n) {
    if (text == nullptr) return nullptr;
    char* copy = allocateText(n);
    // Does not stop at a NUL, so text must have n readable bytes, and zeros among them are copied
    // too.
    std::memcpy(copy, text, n);
    copy[n] = '\0';
    return copy;
}

std::string takeSystemText(char* text) {
    std::string copy = text != nullptr ? text : "";
    // Freed only after the copy is made; text is invalid for the caller from here on.
    pelgc::systemFree(text);
    return copy;
}

char* concatStrings(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return nullptr;
    const size_t lengthA = std::strlen(a);
    const size_t lengthB = std::strlen(b);
    char* joined = allocateText(uint64_t{lengthA} + lengthB);
    std::memcpy(joined, a, lengthA);
    // The extra byte is b's own NUL, which ends the joined text.
    std::memcpy(joined + lengthA, b, lengthB + 1);
    return joined;
}

const char* findChar(const char* text, char c) {
    // strchr would answer the terminator's position for NUL, so that case is settled first.
    if (c == '\0') return nullptr;
    return std::strchr(text, c);
}

int32_t indexOfChar(const char* text, char c) {
    const char* found = findChar(text, c);
    return found == nullptr ? -1 : static_cast<int32_t>(found - text);
}

const char* findLastChar(const char* text, char c) {
    if (c == '\0') return nullptr;
    return std::strrchr(text, c);
}

const char* findSubstring(const char* text, const char* pattern) {
    if (pattern == nullptr || *pattern == '\0') return text;
    return std::strstr(text, pattern);
}

const char* findSubstringNoCase(const char* text, const char* pattern) {
    if (pattern == nullptr || *pattern == '\0') return text;
    const size_t patternLength = std::strlen(pattern);
    for (; *text != '\0'; ++text) {
        // Near the end of text the comparison meets its NUL before the pattern is used up and
        // differs there, so the remaining length needs no check.
        if (compareNoCaseN(text, pattern, static_cast<uint32_t>(patternLength)) == 0) return text;
    }
    return nullptr;
}

}  // namespace lumio
