/*
 * Translates between font families with style flags and PostScript names, in both directions, over
 * one constant table. Family lookups use binary search, so a new row must go in its sorted place;
 * the reverse lookup goes through the rows in turn. styleCell ties the flags to the table's
 * columns for both directions, so the two agree on what each column means.
 */
#include "platform/host/DeviceFontNames.h"

#include <algorithm>
#include <iterator>

namespace host {

namespace {

// Sorted by family in byte order: the lookup is a binary search.
constexpr DeviceFontFamily kDeviceFontFamilies[] = {
    {"American Typewriter", "AmericanTypewriter", "AmericanTypewriter-Bold", "", ""},
    {"Arial", "ArialMT", "Arial-BoldMT", "Arial-ItalicMT", "Arial-BoldItalicMT"},
    {"Arial Hebrew", "ArialHebrew", "ArialHebrew-Bold", "", ""},
    {"Arial Rounded MT Bold", "ArialRoundedMTBold", "", "", ""},
    {"Arial Unicode MS", "ArialUnicodeMS", "", "", ""},
    {"Courier", "Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"},
    {"Courier New", "CourierNewPSMT", "CourierNewPS-BoldMT", "CourierNewPS-ItalicMT", "CourierNewPS-BoldItalicMT"},
    {"DB LCD Temp", "DBLCDTempBlack", "", "", ""},
    {"Geeza Pro", "GeezaPro", "GeezaPro-Bold", "", ""},
    {"Georgia", "Georgia", "Georgia-Bold", "Georgia-Italic", "Georgia-BoldItalic"},
    {"Heiti J", "STHeitiJ-Light", "STHeitiJ-Medium", "", ""},
    {"Heiti K", "STHeitiK-Light", "STHeitiK-Medium", "", ""},
    {"Heiti SC", "STHeitiSC-Light", "STHeitiSC-Medium", "", ""},
    {"Heiti TC", "STHeitiTC-Light", "STHeitiTC-Medium", "", ""},
    {"Helvetica", "Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"},
    {"Helvetica Neue", "HelveticaNeue", "HelveticaNeue-Bold", "", ""},
    {"Hiragino Kaku Gothic ProN", "HiraKakuProN-W3", "HiraKakuProN-W6", "", ""},
    {"Marker Felt", "MarkerFelt-Thin", "MarkerFelt-Wide", "", ""},
    {"SFUIText", ".SFUIText-Regular", ".SFUIText-Bold", ".SFUIText-Italic", ".SFUIText-BoldItalic"},
    {"Thonburi", "Thonburi", "Thonburi-Bold", "", ""},
    {"Times New Roman", "TimesNewRomanPSMT", "TimesNewRomanPS-BoldMT", "TimesNewRomanPS-ItalicMT",
     "TimesNewRomanPS-BoldItalicMT"},
    {"Trebuchet MS", "TrebuchetMS", "TrebuchetMS-Bold", "TrebuchetMS-Italic", "Trebuchet-BoldItalic"},
    {"Verdana", "Verdana", "Verdana-Bold", "Verdana-Italic", "Verdana-BoldItalic"},
};

const char* styleCell(const DeviceFontFamily& row, bool bold, bool italic) {
    if (bold && italic) return row.boldItalic;
    if (bold) return row.bold;
    if (italic) return row.italic;
    return row.regular;
}

}  // namespace

// The result views either the static table or the caller's own family text, so in the fallback
// case it lasts only as long as that text.
std::string_view deviceFontPostScriptName(std::string_view family, bool bold, bool italic) {
    const auto* end = std::end(kDeviceFontFamilies);
    const auto* row =
        std::lower_bound(std::begin(kDeviceFontFamilies), end, family,
                         [](const DeviceFontFamily& r, std::string_view f) { return std::string_view(r.family) < f; });
    // lower_bound gives the first row not below the family, which may be another one: "Comic Sans"
    // lands on "Courier". Matching is exact, so "arial" is unknown too.
    if (row == end || row->family != family) return family;
    std::string_view name = styleCell(*row, bold, italic);
    // Thonburi in italic has an empty cell and so gives "Thonburi" back, while Arial in bold gives
    // "Arial-BoldMT".
    return name.empty() ? family : name;
}

std::optional<DeviceFontStyle> deviceFontStyleOf(std::string_view postScriptName) {
    for (const DeviceFontFamily& row : kDeviceFontFamilies) {
        // Bit 0 of style is bold and bit 1 italic, so the cells are tried as regular, bold,
        // italic, bold italic. "Trebuchet-BoldItalic" matches at style 3 of the Trebuchet MS row.
        for (int style = 0; style < 4; ++style) {
            bool bold = (style & 1) != 0, italic = (style & 2) != 0;
            if (postScriptName == styleCell(row, bold, italic)) return DeviceFontStyle{row.family, bold, italic};
        }
    }
    return std::nullopt;
}

}  // namespace host
