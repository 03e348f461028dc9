// Equality, tab-stop lists and inset growth of the text field's formats.
#include "text/classic/FieldFormats.h"

#include <algorithm>

namespace lumio::classic {

bool ECharFormat::sameAs(const ECharFormat& other) const {
    return fontName == other.fontName && target == other.target && url == other.url &&
           imageMarkup == other.imageMarkup && size == other.size && letterSpacing == other.letterSpacing &&
           color == other.color && (styleFlags & ~kMetricsCached) == (other.styleFlags & ~kMetricsCached);
}

namespace {

std::size_t mixFormatHash(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9E3779B97F4A7C15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

std::size_t ECharFormat::hash() const {
    std::size_t h = std::hash<std::string>{}(fontName);
    h = mixFormatHash(h, std::hash<std::string>{}(url));
    h = mixFormatHash(h, static_cast<std::size_t>(static_cast<uint32_t>(size)) << 32 | color);
    h = mixFormatHash(h, static_cast<std::size_t>(static_cast<uint32_t>(letterSpacing)) << 32 |
                             (styleFlags & ~kMetricsCached));
    return h;
}

std::size_t EParaFormat::hash() const {
    std::size_t h = static_cast<std::size_t>(align) | static_cast<std::size_t>(bullet) << 8;
    for (int32_t v : {leftMargin, rightMargin, indent, leading, blockIndent}) {
        h = mixFormatHash(h, static_cast<uint32_t>(v));
    }
    for (int32_t stop : tabStops) h = mixFormatHash(h, static_cast<uint32_t>(stop));
    return h;
}

bool EParaFormat::sameAs(const EParaFormat& other) const {
    return leftInsets == other.leftInsets && rightInsets == other.rightInsets && leftMargin == other.leftMargin &&
           rightMargin == other.rightMargin && align == other.align && indent == other.indent &&
           blockIndent == other.blockIndent && bullet == other.bullet && tabStops == other.tabStops &&
           leading == other.leading;
}

bool EParaFormat::hasNoTextFormatAttributes() const {
    const auto zero = [](uint16_t v) { return v == 0; };
    return std::all_of(leftInsets.begin(), leftInsets.end(), zero) &&
           std::all_of(rightInsets.begin(), rightInsets.end(), zero) && leftMargin == 0 && rightMargin == 0 &&
           indent == 0 && blockIndent == 0 && leading == 0 && tabStops.empty();
}

void EParaFormat::growInsetsToCover(int32_t index) {
    const auto count = static_cast<int32_t>(leftInsets.size());
    if (index < count) return;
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
            value = std::min<int64_t>(value * 10 + (c - '0'), INT32_MAX);
        }
    }
    stops.push_back(static_cast<int32_t>(value));
    return stops;
}

std::string writeTabStops(const std::vector<int32_t>& stops) {
    std::string out;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        if (i != 0) out += ',';
        out += std::to_string(stops[i]);
    }
    return out;
}

}  // namespace lumio::classic
