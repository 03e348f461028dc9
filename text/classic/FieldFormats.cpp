// Equality, tab-stop lists and inset growth of the text field's formats.
#include "text/classic/FieldFormats.h"

#include <algorithm>

#include "platform/os/AsciiCase.h"

namespace lumio::classic {

namespace {

// The length of the longest prefix of text within limit bytes that does not end inside a UTF-8
// sequence.
std::size_t faceNamePrefixWithin(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    // text[end] is the first byte dropped, so the cut steps back while that byte continues a
    // sequence. With limit 127 and a three-byte character at bytes 126 to 128, end moves to 126
    // and the character is dropped whole.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return end;
}

std::size_t mixFormatHash(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

void EFont::setName(std::string_view face, int32_t version) {
    // Both slots are emptied because equals compares both and face prefers name6, so a leftover
    // name would still count.
    name.clear();
    name6.clear();
    const std::size_t kept = version <= 5 ? std::min(face.size(), kNameLimit) : faceNamePrefixWithin(face, kNameLimit);
    (version <= 5 ? name : name6).assign(face.substr(0, kept));
}

void ECharFormat::setURL(std::string_view text, bool keepWhole) {
    std::size_t end = text.size();
    if (!keepWhole) {
        // Counts characters, a UTF-8 sequence being one.
        std::size_t characters = 0;
        for (end = 0; end < text.size(); ++end) {
            if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) continue;
            // Breaks on the first byte of character 129, which leaves end just past the last byte
            // of character 128.
            if (characters++ == kUrlLimit) break;
        }
    }
    url.assign(text.substr(0, end));
    invalidateMetrics();
}

bool ECharFormat::equalsIgnoringLinks(const ECharFormat& other) const {
    return font.equals(other.font) && size == other.size && letterSpacing == other.letterSpacing &&
           color == other.color && (styleFlags & ~kMetricsCached) == (other.styleFlags & ~kMetricsCached);
}

bool ECharFormat::equals(const ECharFormat& other) const {
    return equalsIgnoringLinks(other) && platform::asciiEqualsNoCase(target, other.target) && url == other.url &&
           imageMarkup == other.imageMarkup;
}

// Formats that equals accepts must hash alike, or FormatTable::intern would store duplicates. So
// target, compared without ASCII case, stays out and the cached-metrics bit is masked. Formats
// that differ only in target or imageMarkup share a hash, and intern separates them with equals.
std::size_t ECharFormat::hash() const {
    std::size_t h = std::hash<std::string>{}(font.name);
    h = mixFormatHash(h, std::hash<std::string>{}(font.name6));
    h = mixFormatHash(h, std::hash<std::string>{}(url));
    h = mixFormatHash(h, static_cast<std::size_t>(static_cast<uint32_t>(size)) << 32 | color);
    h = mixFormatHash(h, static_cast<std::size_t>(static_cast<uint32_t>(letterSpacing)) << 32 |
                             (styleFlags & ~kMetricsCached));
    return h;
}

// The inset arrays are not mixed in; intern tells formats that differ only there apart with
// equals.
std::size_t EParaFormat::hash() const {
    std::size_t h = static_cast<std::size_t>(align) | static_cast<std::size_t>(bullet) << 8;
    for (int32_t v : {leftMargin, rightMargin, indent, leading, blockIndent}) {
        h = mixFormatHash(h, static_cast<uint32_t>(v));
    }
    for (int32_t stop : tabStops) h = mixFormatHash(h, static_cast<uint32_t>(stop));
    return h;
}

bool EParaFormat::equals(const EParaFormat& other) const {
    return leftInsets == other.leftInsets && rightInsets == other.rightInsets && leftMargin == other.leftMargin &&
           rightMargin == other.rightMargin && align == other.align && indent == other.indent &&
           blockIndent == other.blockIndent && bullet == other.bullet && tabStops == other.tabStops &&
           leading == other.leading;
}

bool EParaFormat::hasNoTextFormatAttributes() const {
    const auto zero = [](uint16_t v) { return v == 0; };
    // Insets are judged by value, so arrays grown with zeros still pass, but the tab-stop list
    // must be empty: a single stop at 0 counts as an attribute.
    return std::all_of(leftInsets.begin(), leftInsets.end(), zero) &&
           std::all_of(rightInsets.begin(), rightInsets.end(), zero) && leftMargin == 0 && rightMargin == 0 &&
           indent == 0 && blockIndent == 0 && leading == 0 && tabStops.empty();
}

void EParaFormat::growInsetsToCover(int32_t index) {
    const auto count = static_cast<int32_t>(leftInsets.size());
    if (index < count) return;
    // With 1 entry and index 5 this adds max(10, 14) = 14 entries, giving 15. Both arrays end up
    // with the same length.
    const int32_t grown = count + std::max(10, index - count + 10);
    leftInsets.resize(static_cast<std::size_t>(grown), 0);
    rightInsets.resize(static_cast<std::size_t>(grown), 0);
}

std::vector<int32_t> parseTabStops(std::string_view text) {
    std::vector<int32_t> stops;
    if (text.empty()) return stops;
    int64_t value = 0;
    for (char c : text) {
        if (c == ',') {
            stops.push_back(static_cast<int32_t>(value));
            value = 0;
        } else if (c >= '0' && c <= '9') {
            // Capping at each digit keeps value times 10 well inside 64 bits; 9999999999 becomes
            // 2147483647.
            value = std::min<int64_t>(value * 10 + (c - '0'), INT32_MAX);
        }
    }
    // The last number has no comma after it, so n commas give n + 1 stops, and "12," reads as 12,
    // 0.
    stops.push_back(static_cast<int32_t>(value));
    return stops;
}

// For stops of 0 or more, parseTabStops reads the result back as the same list.
std::string writeTabStops(const std::vector<int32_t>& stops) {
    std::string out;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        if (i != 0) out += ',';
        out += std::to_string(stops[i]);
    }
    return out;
}

}  // namespace lumio::classic
