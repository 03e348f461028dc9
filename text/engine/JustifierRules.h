#pragma once

#include <cstdint>

#include "text/engine/ComposerAllocator.h"
#include "text/engine/JustifierClasses.h"
#include "text/engine/LineJustification.h"
#include "text/fonts/FontStatus.h"
#include "text/fonts/unicode/Locale.h"

namespace lumio::text {

// A script number as the composer's 1/2048 fixed point: value x 2048 + 0.5 truncated toward zero,
// saturating at the int32 range; NaN gives 0. Every script value that reaches the composer as such
// a unit (justifier spacings, sizes, widths) goes through here.
[[nodiscard]] int32_t composerFixed(double value);

enum class JustifierKind : int32_t { Space = 0, EastAsian = 1 };

// The rules a justifier hands the composer, made once from the script object's settings with the
// device-font provider's allocator and freed through the memory under it, which outlives the
// provider (a justifier may be collected after the provider is gone). The line justification code: 0
// "unjustified", 1 "allButLast" (the default), 2 "allIncludingLast", 3 "allButMandatoryBreak".
class JustifierRules {
public:
    // The class number of the ordinary space, whose spacing a script justifier sets.
    static constexpr int kOrdinarySpaceClass = 1;

    // The space rules of a locale: the fixed, ordinary and French narrow spaces and letter spacing
    // (whose maximum starts at one space for Thai and Lao). None with a status when memory is short.
    [[nodiscard]] static JustifierRules* createSpace(ComposerAllocator& allocator, fonts::FontStatus* status,
                                                     const fonts::LocaleRow* locale);
    // The East Asian rules of a locale, style "pushInKinsoku", trailing ideographic spaces hanging.
    [[nodiscard]] static JustifierRules* createEastAsian(ComposerAllocator& allocator, fonts::FontStatus* status,
                                                         const fonts::LocaleRow* locale);
    void release();

    [[nodiscard]] JustifierKind kind() const { return kind_; }
    [[nodiscard]] const fonts::LocaleRow* locale() const { return locale_; }
    [[nodiscard]] int32_t lineJustification() const { return lineJustification_; }
    void setLineJustification(int32_t code) { lineJustification_ = code; }

    // Space rules. Class 1 is the ordinary space: its record keeps priorities 0.
    void setSpacing(int spaceClass, int32_t minimum, int32_t optimum, int32_t maximum);
    void setLetterSpacing(int32_t minimum, int32_t optimum, int32_t maximum);
    [[nodiscard]] const SpacingRule& fixedSpace() const { return fixedSpace_; }
    [[nodiscard]] const SpacingRule& ordinarySpace() const { return ordinarySpace_; }
    [[nodiscard]] const SpacingRule& frenchSpace() const { return frenchSpace_; }
    [[nodiscard]] const SpacingRule& letterSpacing() const { return letterSpacing_; }
    [[nodiscard]] bool french() const { return french_; }

    // The justification class of a cluster of length characters at text[at] (count in all) by these
    // rules (see JustifierClasses.h), for a glyph of odd rotation or not; noBreakAfter is set when
    // no line may end between the cluster and the character after it.
    [[nodiscard]] int classOf(const int32_t* text, int32_t count, int32_t at, int32_t length, bool oddRotation,
                              bool* noBreakAfter) const;
    // Whether atoms of a class hang at a line end.
    [[nodiscard]] bool classHangs(int justifyClass) const;
    // Where punctuation sits in its full-width cell for glyphs of odd rotation or not (see
    // punctuationWidthClass); the space rules know no punctuation (3).
    [[nodiscard]] int punctuationClassOf(int32_t c, bool oddRotation) const;

    // East Asian rules: the style code (0 "pushInKinsoku", 1 "pushOutOnly", 2
    // "prioritizeLeastAdjustment") and whether trailing ideographic spaces hang past the line end.
    static constexpr int32_t kPushInKinsokuStyle = 0;
    static constexpr int32_t kPushOutOnlyStyle = 1;
    [[nodiscard]] int32_t justificationStyle() const { return style_; }
    void setJustificationStyle(int32_t code) { style_ = code; }
    [[nodiscard]] bool trailingIdeographicSpacesHang() const { return trailingSpacesHang_; }
    void setTrailingIdeographicSpacesHang(bool hang) { trailingSpacesHang_ = hang; }
    // The allocator's option 1, read once when the rules were made.
    [[nodiscard]] int32_t allocatorOption() const { return allocatorOption_; }

private:
    [[nodiscard]] static JustifierRules* allocate(ComposerAllocator& allocator, fonts::FontStatus* status,
                                                  JustifierKind kind, const fonts::LocaleRow* locale);
    JustifierRules(fonts::FontAllocator& memory, JustifierKind kind, const fonts::LocaleRow* locale)
        : memory_(memory), kind_(kind), locale_(locale) {}

    fonts::FontAllocator& memory_;
    JustifierKind kind_;
    const fonts::LocaleRow* locale_;
    int32_t lineJustification_ = 1;
    bool french_ = false;
    SpacingRule fixedSpace_{1, 2048, 2048, 2048, 1, 1};
    SpacingRule ordinarySpace_{0, 1536, 2048, 3072, 0, 0};
    SpacingRule frenchSpace_{1, 1024, 1024, 1024, 1, 1};
    SpacingRule letterSpacing_{2, 0, 0, 0, 2, 2};
    int32_t style_ = 0;
    int32_t allocatorOption_ = 0;
    bool trailingSpacesHang_ = true;
};

}  // namespace lumio::text
