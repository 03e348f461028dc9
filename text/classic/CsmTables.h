#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumio::classic {

// Colour classes of text, as a CSM row stores them.
enum class CsmColourType : int32_t { Dark = 0, Light = 1 };

// Font styles a CSM table belongs to.
enum class CsmStyle : int32_t { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

// One row of a CSM table: the two edge cutoffs (in pixels of signed distance, positive inside) of
// text of one size and colour class. Stored rows leave the effective cutoffs at 0; the copy that
// interpolation returns carries them.
struct CSMEntry {
    float fontSize = 16.0f;  // pixels
    CsmColourType colourType = CsmColourType::Dark;
    float insideCutoff = 0.5f;     // coverage is full from this distance inward
    float outsideCutoff = -0.56f;  // coverage is 0 from this distance outward
    float unity = 1.0f;
    float effectiveInsideCutoff = 0.0f;
    float effectiveOutsideCutoff = 0.0f;

    bool operator==(const CSMEntry&) const = default;
};

// The rows of one font name and style, in insertion order.
struct CSMTable {
    std::string fontName;
    CsmStyle style = CsmStyle::Regular;
    std::vector<CSMEntry> rows;
};

// A list of tables: the context's global list (the built-in tables) or one movie's script-set
// tables. Tables are owned and keep their addresses while the list grows.
class CSMTableList {
public:
    // The built-in list: 49 tables in their load order.
    [[nodiscard]] static CSMTableList builtin();

    [[nodiscard]] size_t size() const { return tables_.size(); }
    [[nodiscard]] const CSMTable& at(size_t index) const { return *tables_[index]; }

    // The first table of this name and style; failing that, for a style other than regular, the
    // last table of this name in bold italic. Null when neither exists.
    [[nodiscard]] const CSMTable* find(std::string_view fontName, CsmStyle style) const;
    // The table of exactly this name and style with its rows cleared, made and appended when
    // there is none (the tables a script sets).
    CSMTable& resetTable(std::string_view fontName, CsmStyle style);

private:
    std::vector<std::unique_ptr<CSMTable>> tables_;
};

// What a font tells the table choice.
struct CsmFontKey {
    std::string_view name;
    bool bold = false;
    bool italic = false;
    bool outlineFontTag = false;  // defined by the version-4 (outline-font) tag
    int32_t tableHint = -1;       // the alignment-zone tag's hint: 0 thin, 1 medium, 2 thick
};

// The table a font's glyphs take their cutoffs from: the movie's tables before the global ones,
// the font's own style before regular, then the table its thickness hint names.
[[nodiscard]] const CSMTable* chooseCSMTable(const CSMTableList& global, const CSMTableList* movie,
                                             const CsmFontKey& font);

// The rows that bracket a pixel size in one colour class: lower has the largest size at or below
// it, upper the smallest above it.
struct CsmRowPair {
    std::optional<CSMEntry> lower, upper;
    [[nodiscard]] bool empty() const { return !lower && !upper; }
};

// Text is light when its luminance R x 30 + G x 59 + B x 11 exceeds 20000.
[[nodiscard]] bool isLightText(uint32_t rgb);

// The rows of `chosen` for the size and colour class (the other class when this one has none;
// the global table of the same name and style when the chosen one has neither). With the
// movie's anti-aliasing switch set (not "default") only the global table is searched.
[[nodiscard]] CsmRowPair selectCSMRows(const CSMTable* chosen, const CSMTableList& global, bool movieSwitchSet,
                                       bool light, float size);

// The row for a size: the bracketing rows interpolated (the default row when there are none),
// its effective cutoffs shifted by the field's sharpness and thickness.
[[nodiscard]] CSMEntry interpolateCSM(const CsmRowPair& rows, float size, float sharpness, float thickness);

}  // namespace lumio::classic
