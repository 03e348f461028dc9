/*
 * Converts text to and from numbered code pages through ICU, and maps between those numbers and
 * encoding names. The two UTF-16 code pages bypass ICU and are packed byte by byte; the others go
 * through a converter found by table or by derived name, with Mac Roman standing in for unknown
 * numbers. If that fails too, both directions still return something: UTF-8 one way, widened bytes
 * the other. The system's code page comes from the locale variables by the same name lookup.
 */
#include "platform/os/CodePageConversion.h"

#include "platform/os/IcuConverter.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace platform {

namespace {

// Code pages whose ICU name is not derived from the number (or whose derived name has no converter).
struct NamedCodePage {
    uint32_t codePage;
    const char* name;
};
// Searched in both directions, number to name and name to number, and ahead of ICU's own names
// each time.
constexpr NamedCodePage kNamedCodePages[] = {
    {28591, "ISO-8859-1"},   {38598, "ISO-8859-8-I"}, {50220, "ISO-2022-JP"}, {50225, "ISO-2022-KR"},
    {51932, "EUC-JP"},       {51936, "EUC-CN"},       {52936, "HZ"},          {20273, "ibm-273"},
    {20277, "ibm-277"},      {20278, "ibm-278"},      {20280, "ibm-280"},     {20284, "ibm-284"},
    {20285, "ibm-285"},      {20290, "ibm-290"},      {20297, "ibm-297"},     {20420, "ibm-420"},
    {20424, "ibm-424"},      {20838, "ibm-838"},      {20871, "ibm-871"},     {21025, "ibm-1025"},
    {50930, "ibm-930"},      {50933, "ibm-933"},      {50935, "ibm-935"},     {50937, "ibm-937"},
    {50939, "ibm-939"},
};

// ICU's canonical name for an alias, or null when the alias is unknown.
const char* canonicalName(const char* alias) {
    // ICU calls return at once when the code passed in already holds a failure, so it has to start
    // at zero.
    UErrorCode error = U_ZERO_ERROR;
    const char* name = ucnv_getAlias(alias, 0, &error);
    return U_SUCCESS(error) ? name : nullptr;
}

std::string utf8Of(std::u16string_view text) {
    std::string out;
    // This constructor refers to the text without copying it; false says that the view need not
    // end in a null.
    icu::UnicodeString(false, text.data(), static_cast<int32_t>(text.size())).toUTF8String(out);
    return out;
}

// Writes no byte order mark. U+20AC becomes AC 20 in little-endian order and 20 AC in big-endian.
std::string utf16Bytes(std::u16string_view text, bool bigEndian) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}

std::u16string utf16FromBytes(std::string_view bytes, bool bigEndian) {
    std::u16string out;
    out.reserve(bytes.size() / 2);
    // Comparing i + 1 with the size, rather than i with size - 1, keeps empty input from wrapping
    // the unsigned size.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<uint8_t>(bytes[i]);
        const auto second = static_cast<uint8_t>(bytes[i + 1]);
        out += static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return out;
}

// The converter of a code page, falling back to Mac Roman for code pages ICU does not know.
std::optional<IcuConverter> converterForCodePage(uint32_t codePage) {
    const char* name = converterNameForCodePage(codePage);
    return IcuConverter::open(name ? name : converterNameForCodePage(kCodePageMacRoman));
}

// The codeset part of a locale name ("en_US.UTF-8@euro" -> "UTF-8"); "C" and "POSIX" mean ASCII.
std::string codesetOfLocale(std::string_view locale) {
    if (locale == "C" || locale == "POSIX") return "US-ASCII";
    size_t dot = locale.find('.');
    // A locale without a codeset, such as "en_US", gives an empty string, which later maps to code
    // page 0 and so to Mac Roman.
    if (dot == std::string_view::npos) return {};
    std::string_view codeset = locale.substr(dot + 1);
    return std::string(codeset.substr(0, codeset.find('@')));
}

std::string systemCodeset() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that is not empty decides, even when it names no codeset: with
        // LC_ALL=en_US, a LANG of de_DE.UTF-8 is not consulted.
        if (value && *value) return codesetOfLocale(value);
    }
    return "US-ASCII";
}

}  // namespace

const char* converterNameForCodePage(uint32_t codePage) {
    for (const NamedCodePage& named : kNamedCodePages) {
        // A table entry is final: the derived names below are not tried for it.
        if (named.codePage == codePage) return canonicalName(named.name);
    }
    // ICU knows most Windows code pages as "windows-N", the others as IBM's "cpN" or "ibm-N".
    for (const char* prefix : {"windows-", "cp", "ibm-"}) {
        std::string alias = prefix + std::to_string(codePage);
        if (const char* name = canonicalName(alias.c_str())) return name;
    }
    return nullptr;
}

uint32_t codePageForEncodingName(const char* name) {
    if (!name || !*name) return 0;
    const char* canonical = canonicalName(name);
    if (!canonical) return 0;
    for (const NamedCodePage& named : kNamedCodePages) {
        // Both sides are canonical names, so any alias ICU knows will match: "latin1" resolves to
        // ISO-8859-1 and gives 28591.
        if (ucnv_compareNames(canonicalName(named.name), canonical) == 0) return named.codePage;
    }
    UErrorCode error = U_ZERO_ERROR;
    const char* windowsName = ucnv_getStandardName(canonical, "WINDOWS", &error);
    constexpr std::string_view kPrefix = "windows-";
    if (U_FAILURE(error) || !windowsName || std::strncmp(windowsName, kPrefix.data(), kPrefix.size()) != 0) return 0;
    std::string_view number = windowsName + kPrefix.size();
    uint32_t codePage = 0;
    auto [end, result] = std::from_chars(number.data(), number.data() + number.size(), codePage);
    // The whole rest must be a number that fits 32 bits: "windows-1252" gives 1252, while
    // "windows-12x" would stop after 12 and gives 0.
    return result == std::errc() && end == number.data() + number.size() ? codePage : 0;
}

std::string utf16ToCodePage(std::u16string_view text, uint32_t codePage) {
    // Handled before any converter is opened, so units are copied as they are, unpaired surrogates
    // included.
    if (codePage == kCodePageUtf16LittleEndian || codePage == kCodePageUtf16BigEndian) {
        return utf16Bytes(text, codePage == kCodePageUtf16BigEndian);
    }
    std::optional<IcuConverter> converter = converterForCodePage(codePage);
    std::optional<std::string> converted = converter ? converter->fromUtf16(text) : std::nullopt;
    // Reached with no value only when the converter did not open or the conversion failed; an
    // unknown code page alone has already become Mac Roman.
    return converted ? std::move(*converted) : utf8Of(text);
}

std::u16string codePageToUtf16(std::string_view bytes, uint32_t codePage) {
    if (codePage == kCodePageUtf16LittleEndian || codePage == kCodePageUtf16BigEndian) {
        return utf16FromBytes(bytes, codePage == kCodePageUtf16BigEndian);
    }
    std::optional<IcuConverter> converter = converterForCodePage(codePage);
    std::optional<std::u16string> converted = converter ? converter->toUtf16(bytes) : std::nullopt;
    if (converted) return std::move(*converted);
    std::u16string widened;
    widened.reserve(bytes.size());
    // The step through uint8_t stops sign extension where char is signed: byte E9 becomes 00E9,
    // not FFE9.
    for (char byte : bytes) widened += static_cast<char16_t>(static_cast<uint8_t>(byte));
    return widened;
}

uint32_t systemCodePage(std::span<const uint32_t> supportedCodePages) {
    const uint32_t codePage = codePageForEncodingName(systemCodeset().c_str());
    const bool supported =
        std::find(supportedCodePages.begin(), supportedCodePages.end(), codePage) != supportedCodePages.end();
    // 0 means that no code page was found, so it is refused even if the list holds it; an empty
    // list always gives Mac Roman.
    return codePage != 0 && supported ? codePage : kCodePageMacRoman;
}

}  // namespace platform
