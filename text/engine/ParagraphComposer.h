#pragma once

#include <cstdint>

#include "text/engine/GlyphFeatures.h"
#include "text/engine/LineFitting.h"
#include "text/engine/LineGlyphStream.h"
#include "text/engine/LineJustification.h"
#include "text/fonts/FontAllocator.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/FontStatus.h"
#include "text/fonts/unicode/Locale.h"

namespace lumio::fonts {
class ShapingBuffer;
}

namespace lumio::text {

class DeviceFontProvider;
class JustifierRules;

// The face and whole pixel size of one UTF-16 unit of a paragraph's text, and the values of its
// format that choose its glyphs' optional layout features.
struct UnitFont {
    fonts::FontFace* face;
    // In composer units (1/2048 pixel): sizes need not be whole pixels.
    int32_t size;
    GlyphFeatures features{};
    // The language of the unit's element (none: the default locale): its layout lookups, and the
    // fonts tried when its face lacks a character.
    const fonts::LocaleRow* locale = nullptr;
    // Room added before and after each of the unit's characters, in composer units: counted in the
    // character's atom, so lines are measured and broken with it.
    int32_t trackingLeft = 0;
    int32_t trackingRight = 0;
    // When not negative the unit stands for an inline object this wide (composer units): it is an
    // atom of its own that shows no glyph, a break may come before and after it, and its line's
    // stream gives its place (LineGlyphVisitor::graphic).
    int32_t inlineWidth = -1;
    // With an inline width: the unit stands for a nested group set by itself, whose glyphs the
    // line's stream gives in its place (LineGlyphVisitor::groupStart); it must outlive the paragraph.
    const LineGroup* group = nullptr;
    // How far the unit's glyphs sit above the baseline (composer units; negative: below).
    int32_t rise = 0;
};

// A paragraph of UTF-16 text in runs of faces and pixel sizes, analysed once and cut into lines on
// request: its atoms, break opportunities, word boundaries and bidi levels, its glyphs (each run of
// one script, level, face and size through its script's shaper: joining forms, reordering,
// decompositions, ligatures, kerning and marks), and a glyph stream per line. Each glyph keeps the
// character it comes from; the atoms lines are fitted in are stretches of characters whose glyphs
// lie together: the characters' own atoms, joined where a glyph spans them (a ligature across
// letters) or glyphs reorder across them. A line's stream has an atom per atom of its characters
// again, a ligature's room cut between its components. All its memory comes from the allocator it
// is made with.
class ParagraphComposer {
public:
    // None with a status: kind 18 for an unpaired surrogate (script error 2192), kind 1 when memory
    // is short. paragraphLevel is 0, 1 or -1 (the first strong character decides). colours, when
    // given, holds the ARGB colour of each UTF-16 unit (else every glyph is opaque black); unitFonts, when
    // given, the face, size and layout features of each unit (else all are in face at pixelSize pixels with
    // the default features). A code point takes the colour and font of its first unit. justifier, when given,
    // classifies the atoms for justification (for vertical lines when vertical is set), says which hang at line ends
    // and where punctuation sits in its cell (full-width punctuation is then set at half width). fallback, when given,
    // offers the fonts tried in order for an atom its own face cannot show (by the script and block of its first
    // character, the unit's locale and the style of the face's installed file): the first that shows it sets the atom;
    // when none does, the atom keeps its face's missing glyphs.
    [[nodiscard]] static ParagraphComposer* create(fonts::FontAllocator& allocator, fonts::FontStatus* status,
                                                   const char16_t* text, int32_t length, fonts::FontFace& face,
                                                   int32_t pixelSize, int paragraphLevel,
                                                   const uint32_t* colours = nullptr,
                                                   const UnitFont* unitFonts = nullptr,
                                                   const JustifierRules* justifier = nullptr, bool vertical = false,
                                                   DeviceFontProvider* fallback = nullptr);
    void destroy();

    [[nodiscard]] int32_t atomCount() const { return atomCount_; }
    [[nodiscard]] int paragraphLevel() const { return paragraphLevel_; }
    // The UTF-16 index where an atom starts (atomCount() gives the text's length).
    [[nodiscard]] int32_t atomTextIndex(int32_t atom) const;
    // The justification class the justifier gave an atom.
    [[nodiscard]] int atomJustifyClass(int32_t atom) const { return atoms_[atom].justifyClass; }

    // The next line from atom start (see fitLine).
    [[nodiscard]] FittedLine composeLine(int32_t start, int32_t widthLimit, bool fitFirstAtom,
                                         const TabStopQuery* tabs = nullptr, const SpacingRule* spaces = nullptr,
                                         FitGaps gaps = FitGaps::None);
    // The widths of a line's content atoms spread to target (see justifyLine); answers the line's width.
    [[nodiscard]] int32_t justify(int32_t start, const FittedLine& line, int32_t target, const LineSpacing& spacing,
                                  int32_t* widths) const;
    // The same by the East Asian rules (see justifyEastAsianLine), each atom's gaps in the em of its
    // first character's size.
    [[nodiscard]] int32_t justifyEastAsian(int32_t start, const FittedLine& line, int32_t target,
                                           int32_t* widths) const;
    // The glyph stream of a line that starts at atom start, its content atoms at widths when given
    // (from justify); free it with freeLineGlyphStream.
    [[nodiscard]] LineGlyphStream* buildStream(fonts::FontStatus* status, int32_t start, const FittedLine& line,
                                               const int32_t* widths = nullptr);
    // The whole paragraph as the glyphs of a nested group: one line with no width limit whose first
    // atom always fits, unjustified, its entries from the allocator (releaseGroup frees them).
    // Answers the line's natural width (0 with a status when memory is short).
    [[nodiscard]] int32_t composeGroup(fonts::FontStatus* status, LineGroup& group);
    void releaseGroup(LineGroup& group);

private:
    // A line's width when spread (a line's content spread to a target answers its width) beside the
    // hyphen of a hyphenated line, which keeps its width.
    template <class Spread>
    [[nodiscard]] int32_t spreadBesideHyphen(const FittedLine& line, int32_t target, Spread spread) const;
    // The stream entries of a line's atoms (from the allocator), their count and where its trailing
    // atoms' begin; none with a status when memory is short.
    [[nodiscard]] LineGlyph* lineEntries(fonts::FontStatus* status, int32_t start, const FittedLine& line,
                                         const int32_t* widths, int32_t& count, int32_t& contentEnd) const;
    // What the character flags say of a code point.
    static constexpr uint8_t kCharAtomStart = 1;  // an atom of the characters starts here
    static constexpr uint8_t kCharWordStart = 2;
    static constexpr uint8_t kCharHidden = 4;  // a control or ignorable character: it shows nothing
    static constexpr uint8_t kCharFallback = 8;  // a fallback face shows its atom
    static constexpr int kCharRotationShift = 4;  // bits 4-5: the quarter turns of its glyphs
    static constexpr uint8_t kCharInline = 64;  // an inline object stands here
    // The stream flags of the glyphs of a code point with these character flags.
    [[nodiscard]] static constexpr uint8_t lineGlyphFlagsOf(uint8_t charFlags) {
        return static_cast<uint8_t>(((charFlags >> kCharRotationShift) & kLineGlyphRotationMask) |
                                    (charFlags & kCharFallback ? kLineGlyphFallback : 0) |
                                    (charFlags & kCharInline ? kLineGlyphInlineObject : 0));
    }

    // One glyph of the paragraph in logical order: its id, the code point it comes from (the first
    // of a ligature's) and the last one merged into it, its placement and advance in composer units
    // and its bidi level.
    struct ComposedGlyph {
        uint32_t glyph;
        int32_t character;
        int32_t lastCharacter;
        // While shaping: where a fitting atom starts (the code point), else -1.
        int32_t atomStart;
        int32_t xOffset, yOffset, advance;
        uint8_t level;
    };

    // Gives each atom its own face cannot show the first of the fallback fonts that shows it.
    void useFallbackFaces(fonts::FontStatus* status, DeviceFontProvider& fallback, const int32_t* codePoints,
                          const GlyphFeatures* features, const uint8_t* atomStart,
                          const fonts::LocaleRow* const* locales);
    // Shapes each run of one script, level, face, size and locale through its script's shaper into
    // glyphs_, marking where the glyphs let an atom start; an inline object is a glyph of its own
    // as wide as inlineWidths gives.
    void shapeRuns(fonts::FontStatus* status, const int32_t* codePoints, const GlyphFeatures* features,
                   const uint8_t* punctuation, const fonts::LocaleRow* const* locales, const uint8_t* levels,
                   const uint8_t* invisible, const int32_t* inlineWidths);
    // Adds each visible character's tracking to its glyphs: the glyphs move by the room before it and
    // the visually last one's advance takes the room on both sides (a ligature's for every letter it
    // joins).
    void applyTracking(const int32_t* left, const int32_t* right);
    // Appends a shaped run whose characters start at code point first; false when memory is short.
    [[nodiscard]] bool appendRun(const fonts::ShapingBuffer& run, int32_t first, const uint8_t* invisible);
    // Room for added more glyphs; false when memory is short.
    [[nodiscard]] bool reserveGlyphs(int32_t added);
    // The atoms: where the glyphs allow one to start at an atom of the characters.
    [[nodiscard]] bool buildAtoms(const int32_t* codePoints, const uint8_t* atomStart, const uint8_t* breaks,
                                  const uint8_t* wordStart, const JustifierRules* justifier, bool vertical);
    // The stream entries of an atom's glyphs (one per glyph, and one per further component of a
    // ligature), the atom's width changed by change; answers their count. scratch holds four words
    // per character and eight per glyph of the atom.
    [[nodiscard]] int32_t atomEntries(int32_t atom, int32_t change, LineGlyph* out, int32_t* scratch) const;
    // The hyphen shown after the soft hyphen ending atom, in the stream atom of last (the atom's last
    // entry); answers the entries written (none when the face lost its hyphen).
    [[nodiscard]] int32_t hyphenEntry(int32_t atom, const LineGlyph& last, LineGlyph* out) const;
    // The next code point after character that starts an atom of the characters, at most atomEnd.
    [[nodiscard]] int32_t nextCharacterAtom(int32_t character, int32_t atomEnd) const;
    // Font units of code point i's face at its size, in composer units.
    [[nodiscard]] int32_t scaled(int32_t fontUnits, int32_t i) const;

    explicit ParagraphComposer(fonts::FontAllocator& allocator) : allocator_(allocator) {}

    fonts::FontAllocator& allocator_;
    int paragraphLevel_ = 0;
    int32_t count_ = 0;
    int32_t atomCount_ = 0;
    void* block_ = nullptr;
    fonts::FontFace** faces_ = nullptr;  // per code point
    const LineGroup** groups_ = nullptr;  // per code point: the nested group it stands for, or none
    int32_t* sizes_ = nullptr;           // per code point, composer units
    int32_t* textIndex_ = nullptr;       // per code point, and the length at the end
    uint32_t* colours_ = nullptr;        // per code point (ARGB)
    int32_t* rises_ = nullptr;           // per code point, composer units above the baseline
    uint8_t* charFlags_ = nullptr;       // per code point (kChar* bits)
    ComposedGlyph* glyphs_ = nullptr;
    int32_t glyphCount_ = 0;
    int32_t glyphCapacity_ = 0;
    void* atomBlock_ = nullptr;
    int32_t* atomFirst_ = nullptr;  // first glyph of each atom, and the glyph count at the end
    int32_t* atomChar_ = nullptr;   // first code point of each atom, and the code point count at the end
    FitAtom* atoms_ = nullptr;
};

}  // namespace lumio::text
