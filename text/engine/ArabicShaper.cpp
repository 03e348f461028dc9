// Arabic joining: each letter's form (isolated, initial, medial, final) from the joining types of
// its neighbours, chosen by the form features only where the letter takes that form.

#include <iterator>

#include "text/engine/ScriptShaperSteps.h"
#include "text/engine/ShapingFlags.h"
#include "text/fonts/FontTag.h"
#include "text/fonts/unicode/CharacterProperties.h"

namespace lumio::text {

namespace {

using fonts::fontTag;

// Joining types of the font engine: non-joining, join causing, transparent, dual, left, right.
enum ArabicJoiningType {
    kJoinNone = 0,
    kJoinCausing = 1,
    kJoinTransparent = 2,
    kJoinDual = 3,
    kJoinLeft = 4,
    kJoinRight = 5
};
// Shaping classes: the forms, and transparent letters that take none.
enum ArabicForm : uint32_t {
    kIsolatedForm = 0,
    kInitialForm = 1,
    kMedialForm = 2,
    kFinalForm = 3,
    kTransparentForm = 4
};

bool arabicJoinsFollowing(int type) { return type == kJoinCausing || type == kJoinDual || type == kJoinLeft; }
bool arabicJoinsPreceding(int type) { return type == kJoinCausing || type == kJoinDual || type == kJoinRight; }

bool everyGlyphHasArabicForm(const FeatureMatch& match, uint32_t form) {
    for (uint32_t i = 0; i < match.count; ++i) {
        if (shapingClassOf(match.run.flagsOf(match.positions[i])) != form) return false;
    }
    return true;
}

constexpr ShapingFeature kArabicSubstitutions[] = {
    {fontTag("init"), everyGlyphHasArabicForm, kInitialForm},
    {fontTag("medi"), everyGlyphHasArabicForm, kMedialForm},
    {fontTag("fina"), everyGlyphHasArabicForm, kFinalForm},
    {fontTag("isol"), everyGlyphHasArabicForm, kIsolatedForm},
    {fontTag("calt"), nullptr, 0},
    {fontTag("cswh"), nullptr, 0},
    {fontTag("mset"), nullptr, 0},
};
constexpr ShapingFeature kArabicPositioning[] = {{fontTag("curs"), nullptr, 0}};

}  // namespace

void analyseArabic(fonts::FontAllocator& allocator, fonts::FontStatus* status, fonts::ShapingBuffer& run) {
    const uint32_t count = run.glyphCount();
    // Links of the letters so far: bit 0 to the preceding letter, bit 1 to the following one.
    int64_t previous = -1;  // the last letter that is not transparent
    int previousType = kJoinNone;
    uint32_t previousLinks = 0;
    auto setForm = [&run](uint32_t position, uint32_t links) {
        static constexpr uint32_t kFormOfLinks[] = {kIsolatedForm, kFinalForm, kInitialForm, kMedialForm};
        run.setFlags(position, withShapingClass(run.flagsOf(position), kFormOfLinks[links]));
    };
    for (uint32_t i = 0; i < count; ++i) {
        const int type = fonts::joiningType(static_cast<int32_t>(run.glyphAt(i)));
        if (type == kJoinTransparent) {
            run.setFlags(i, withShapingClass(run.flagsOf(i), kTransparentForm));
            continue;
        }
        uint32_t links = 0;
        if (previous >= 0 && arabicJoinsPreceding(type) && arabicJoinsFollowing(previousType)) {
            previousLinks |= 2;
            links = 1;
        }
        if (previous >= 0) setForm(static_cast<uint32_t>(previous), previousLinks);
        previous = i;
        previousType = type;
        previousLinks = links;
    }
    if (previous >= 0) setForm(static_cast<uint32_t>(previous), previousLinks);
    markNonspacingMarks(run);
    prepareControls(allocator, status, run, 0, 0);
}

ScriptFeatures arabicFeatures() {
    return {kArabicSubstitutions, static_cast<uint32_t>(std::size(kArabicSubstitutions)), kArabicPositioning,
            static_cast<uint32_t>(std::size(kArabicPositioning))};
}

}  // namespace lumio::text
