#include "platform/os/Legacy8BitText.h"

#include "platform/os/CodePageConversion.h"
#include "platform/os/IcuConverter.h"
#include "platform/os/Utf8Append.h"

#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <optional>

namespace platform {

namespace {

// What Windows-1252 puts at 0x80 to 0x9F.
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

constexpr const char* kWindows1252Name = "windows-1252";

bool isSevenBit(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) >= 0x80; });
}

bool readsAsWindowsLatin1(LegacyEncodingKind kind, bool latin1) {
    return latin1 || kind == LegacyEncodingKind::kWindowsLatin1 || kind == LegacyEncodingKind::kLatin1;
}

// The length of the UTF-8 sequence a lead byte starts (1 for a byte that cannot lead one).
size_t sequenceLength(uint8_t lead) {
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The Windows-1252 byte of one UTF-8 sequence of three or four bytes, or of two bytes led by 0xC4 and
// above: the position of its character among 0x80 to 0x9F, else '?'.
char windows1252ByteOfSequence(std::string_view sequence) {
    int32_t offset = 0;
    UChar32 code = 0;
    U8_NEXT(reinterpret_cast<const uint8_t*>(sequence.data()), offset, static_cast<int32_t>(sequence.size()), code);
    if (code < 0 || static_cast<size_t>(offset) != sequence.size()) return '?';
    auto found = std::find(kWindows1252High.begin(), kWindows1252High.end(), static_cast<char32_t>(code));
    return found == kWindows1252High.end() ? '?' : static_cast<char>(0x80 + (found - kWindows1252High.begin()));
}

std::string utf8ToWindows1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        // Bytes up to 0xC0 pass unchanged.
        if (lead <= 0xC0) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        // Two-byte sequences led by 0xC1 to 0xC3 carry their character's low byte.
        if (lead <= 0xC3) {
            if (i + 1 >= utf8.size()) {
                out += '?';
                break;
            }
            out += static_cast<char>((lead << 6) | (static_cast<uint8_t>(utf8[i + 1]) & 0x3F));
            i += 2;
            continue;
        }
        // Longer sequences are looked up among the characters at 0x80 to 0x9F.
        const size_t length = std::min(sequenceLength(lead), utf8.size() - i);
        out += windows1252ByteOfSequence(utf8.substr(i, length));
        i += length;
    }
    return out;
}

std::optional<std::u16string> utf8ToUtf16(std::string_view utf8) {
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    if (text.isBogus()) return std::nullopt;
    return std::u16string(text.getBuffer(), static_cast<size_t>(text.length()));
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    icu::UnicodeString(false, text.data(), static_cast<int32_t>(text.size())).toUTF8String(out);
    return out;
}

}  // namespace

char32_t windows1252HighCharacter(uint8_t index) { return index < kWindows1252High.size() ? kWindows1252High[index] : 0; }

std::string utf8ToSystemCodePage(std::string_view utf8, bool latin1) {
    if (utf8.empty() || isSevenBit(utf8)) return std::string(utf8);
    return utf8ToLegacy8Bit(utf8, LegacyEncodingKind::kSystemCodePage, latin1);
}

std::string utf8ToLegacy8Bit(std::string_view utf8, LegacyEncodingKind kind, bool latin1) {
    if (readsAsWindowsLatin1(kind, latin1)) return utf8ToWindows1252(utf8);
    std::optional<std::u16string> text = utf8ToUtf16(utf8);
    std::optional<IcuConverter> converter = IcuConverter::open(converterNameForCodePage(kCodePageMacRoman));
    std::optional<std::string> converted = text && converter ? converter->fromUtf16(*text) : std::nullopt;
    return converted ? std::move(*converted) : std::string();
}

std::u16string legacy8BitToUtf16(std::string_view text, LegacyEncodingKind kind, bool latin1) {
    if (isSevenBit(text)) return std::u16string(text.begin(), text.end());
    const char* name = readsAsWindowsLatin1(kind, latin1) ? kWindows1252Name : converterNameForCodePage(kCodePageMacRoman);
    std::optional<IcuConverter> converter = IcuConverter::open(name);
    std::optional<std::u16string> converted = converter ? converter->toUtf16(text) : std::nullopt;
    return converted ? std::move(*converted) : std::u16string();
}

std::string legacy8BitToUtf8(std::string_view text, LegacyEncodingKind kind, bool latin1) {
    if (isSevenBit(text)) return std::string(text);
    return utf16ToUtf8(legacy8BitToUtf16(text, kind, latin1));
}

std::string codePageToUtf8(std::string_view text, int32_t kind, bool latin1) {
    if (text.empty()) return {};
    switch (static_cast<LegacyEncodingKind>(kind)) {
        case LegacyEncodingKind::kWindowsLatin1: {
            std::string out;
            out.reserve(text.size() * 2);
            for (char c : text) {
                const auto byte = static_cast<uint8_t>(c);
                if (byte >= 0x80 && byte < 0xA0) {
                    appendUtf8(out, kWindows1252High[byte - 0x80]);
                } else {
                    appendUtf8(out, byte);
                }
            }
            return out;
        }
        case LegacyEncodingKind::kMacRoman:
        case LegacyEncodingKind::kLatin1:
            return legacy8BitToUtf8(text, static_cast<LegacyEncodingKind>(kind), false);
        case LegacyEncodingKind::kSystemCodePage:
            return legacy8BitToUtf8(text, LegacyEncodingKind::kSystemCodePage, latin1);
    }
    return {};
}

}  // namespace platform
