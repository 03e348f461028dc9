#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/classic/FieldFormats.h"

namespace lumio::classic {

class RichEdit;

// One set of text format properties, each with a presence bit (an absent property reads as null),
// in script units: sizes, margins, indents, leading and letter spacing in points, colours 0xRRGGBB.
// It moves formats between scripts and a field's character and paragraph formats.
struct TextFormatRecord {
    enum Bit : uint32_t {
        kFont = 0x1, kSize = 0x2, kColor = 0x4, kBold = 0x8, kItalic = 0x10, kUnderline = 0x20, kUrl = 0x40,
        kTarget = 0x80, kAlign = 0x100, kLeftMargin = 0x200, kRightMargin = 0x400, kIndent = 0x800,
        kLeading = 0x1000, kBlockIndent = 0x2000, kTabStops = 0x4000, kBullet = 0x8000, kKerning = 0x20000,
        kLetterSpacing = 0x40000,
    };
    static constexpr uint32_t kCharacterBits = 0x600FF;
    static constexpr uint32_t kParagraphBits = 0xFF00;
    // How a styled element shows: as a paragraph of its own, within its paragraph, or not at all;
    // an unknown display word leaves the element without a trace, as an unstyled tag.
    enum Display : int32_t { kDisplayBlock = 0, kDisplayInline = 1, kDisplayNone = 2, kDisplayUnknown = 3 };

    std::vector<int32_t> tabStops;
    std::string font;
    int32_t size = 0;
    uint32_t color = 0;
    std::string url;
    std::string target;
    bool bold = false, italic = false, underline = false;
    int32_t align = 0;
    int32_t leftMargin = 0, rightMargin = 0, indent = 0, blockIndent = 0, leading = 0;
    bool bullet = false;
    uint32_t present = 0;
    int32_t display = kDisplayBlock;
    bool kerning = false;
    double letterSpacing = 0;

    // The script names of the alignments and of the displays, by value (TextFormatRecord.cpp takes
    // them from the script classes' constants).
    static const std::array<const char*, 4> kAlignNames;
    static const std::array<const char*, 3> kDisplayNames;

    [[nodiscard]] bool has(uint32_t bit) const { return (present & bit) != 0; }
    // The font face, marked as set.
    void setFontName(std::string_view name);
    // The alignment a script name gives, compared exactly and marked as set; another name changes
    // nothing (false).
    bool setAlignByName(std::string_view name);

    // Every property from the field's formats for new text.
    static TextFormatRecord fromDefault(RichEdit& field);
    // The properties equal over characters [begin, end); the others absent.
    static TextFormatRecord fromRange(RichEdit& field, int64_t begin, int64_t end);
    void applyToCharFormat(ECharFormat& format, int32_t version) const;
    void applyToParaFormat(EParaFormat& format) const;
    void applyAsDefault(RichEdit& field) const;
    // False when the field ran out of format indices.
    bool applyToRange(RichEdit& field, int64_t begin, int64_t end) const;
};

}  // namespace lumio::classic
