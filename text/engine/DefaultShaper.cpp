#include "text/engine/DefaultShaper.h"

#include <iterator>

#include "text/engine/ShapingFlags.h"
#include "text/fonts/FaceLayout.h"
#include "text/fonts/FontTag.h"
#include "text/fonts/layout/GlyphClasses.h"

namespace lumio::text {

using fonts::fontTag;

namespace {

struct ScriptTag {
    int script;
    uint32_t tag;
};
// Scripts with an OpenType tag of their own, by the font engine's script codes.
constexpr ScriptTag kScriptTags[] = {
    {1, fontTag("arab")},  {2, fontTag("armn")},  {4, fontTag("bng2")},  {5, fontTag("bopo")},  {6, fontTag("brai")},
    {9, fontTag("cans")},  {10, fontTag("cher")}, {13, fontTag("cyrl")}, {14, fontTag("dev2")}, {16, fontTag("ethi")},
    {17, fontTag("geor")}, {20, fontTag("grek")}, {21, fontTag("gjr2")}, {22, fontTag("gur2")}, {23, fontTag("hang")},
    {24, fontTag("hani")}, {26, fontTag("hebr")}, {27, fontTag("kana")}, {28, fontTag("kana")}, {30, fontTag("kana")},
    {32, fontTag("khmr")}, {33, fontTag("knd2")}, {34, fontTag("lao ")}, {35, fontTag("latn")}, {38, fontTag("mlm2")},
    {39, fontTag("mong")}, {40, fontTag("mymr")}, {42, fontTag("ogam")}, {43, fontTag("ory2")}, {47, fontTag("runr")},
    {49, fontTag("sinh")}, {51, fontTag("syrc")}, {55, fontTag("tml2")}, {56, fontTag("tel2")}, {59, fontTag("thaa")},
    {60, fontTag("thai")}, {61, fontTag("tibt")}, {65, fontTag("yi  ")},
};

constexpr ShapingFeature kDefaultSubstitutions[] = {
    {fontTag("ccmp"), nullptr, 0},
    {fontTag("locl"), nullptr, 0},
    {fontTag("rlig"), ligatureMaskAllows, 1},
    {fontTag("liga"), ligatureMaskAllows, 2},
    {fontTag("clig"), ligatureMaskAllows, 2},
};
constexpr ShapingFeature kDefaultPositioning[] = {
    {fontTag("mark"), nullptr, 0},
    {fontTag("mkmk"), nullptr, 0},
    {fontTag("kern"), nullptr, 0},
};
constexpr uint32_t kMaxPassFeatures = 24;

// The requested features of one layout pass, consulted through the layout engine's filter.
struct ShapingFeaturePass {
    ShapingFeature features[kMaxPassFeatures];
    uint32_t tags[kMaxPassFeatures];
    uint32_t count = 0;

    void add(const ShapingFeature* list, uint32_t n) {
        for (uint32_t i = 0; i < n && count < kMaxPassFeatures; ++i) {
            features[count] = list[i];
            tags[count++] = list[i].tag;
        }
    }
};

int featurePassAllows(void* context, fonts::ShapingBuffer& run, const uint32_t* positions, uint32_t count,
                      const int32_t* featureIndexes, uint32_t featureIndexCount) {
    const auto* pass = static_cast<const ShapingFeaturePass*>(context);
    for (uint32_t i = 0; i < count; ++i) {
        if (run.flagsOf(positions[i]) & kSpaceSubstituteFlag) return 0;
    }
    for (uint32_t i = 0; i < featureIndexCount; ++i) {
        const ShapingFeature& feature = pass->features[featureIndexes[i]];
        if (!feature.test || feature.test(run, positions, count, feature.value)) return 1;
    }
    return 0;
}

uint32_t applyFeaturePass(fonts::FontFace& face, fonts::FontStatus* status, uint32_t table, uint32_t scriptTag,
                          ShapingFeaturePass& pass, fonts::ShapingBuffer& run, uint32_t first, uint32_t end) {
    fonts::LayoutFilterObject filter{&pass, featurePassAllows};
    return fonts::applyLayout(face, status, table, scriptTag, fontTag("dflt"), pass.tags, pass.count, run,
                              {first, end, first, end}, &filter);
}

// A font whose positioning tables give no kerning for the script kerns from its legacy table:
// each adjacent pair's value goes into the first glyph's advance.
void applyLegacyKerning(fonts::FontFace& face, fonts::FontStatus* status, fonts::ShapingBuffer& run, uint32_t first,
                        uint32_t end, uint32_t scriptTag) {
    if (!fonts::hasKerning(face)) return;
    const uint32_t kern = fontTag("kern");
    if (fonts::hasGpos(face) &&
        fonts::layoutHasLookups(face, status, fontTag("GPOS"), scriptTag, fontTag("dflt"), &kern, 1))
        return;
    for (uint32_t i = first; i + 1 < end; ++i) {
        if ((run.flagsOf(i) | run.flagsOf(i + 1)) & kSpaceSubstituteFlag) continue;
        const int32_t value = fonts::kernValue(status, *face.kernTable, run.glyphAt(i), run.glyphAt(i + 1));
        if (value != 0) run.addAdjustment(i, 0, 0, value, 0);
    }
}

}  // namespace

uint32_t applySubstitutions(fonts::FontFace& face, fonts::FontStatus* status, fonts::ShapingBuffer& run, uint32_t first,
                            uint32_t end, uint32_t scriptTag, const ShapingFeature* features, uint32_t count) {
    ShapingFeaturePass pass;
    pass.add(features, count);
    return applyFeaturePass(face, status, fontTag("GSUB"), scriptTag, pass, run, first, end);
}

uint32_t openTypeScriptTag(int script) {
    for (const ScriptTag& entry : kScriptTags) {
        if (entry.script == script) return entry.tag;
    }
    return fontTag("DFLT");
}

bool ligatureMaskNonZero(const fonts::ShapingBuffer& run, const uint32_t* positions, uint32_t count, uint32_t) {
    for (uint32_t p = positions[0] + 1; count > 1 && p <= positions[count - 1]; ++p) {
        if ((run.flagsOf(p) & kLigatureMaskBits) == 0) return false;
    }
    return true;
}

bool ligatureMaskAllows(const fonts::ShapingBuffer& run, const uint32_t* positions, uint32_t count, uint32_t value) {
    for (uint32_t p = positions[0] + 1; count > 1 && p <= positions[count - 1]; ++p) {
        if ((run.flagsOf(p) & value) != value) return false;
    }
    return true;
}

uint32_t applyFeatures(fonts::FontFace& face, fonts::FontStatus* status, fonts::ShapingBuffer& run, uint32_t first,
                       uint32_t end, uint32_t scriptTag, const ShapingOptions& options, const ScriptFeatures& extra) {
    ShapingFeaturePass substitutions;
    substitutions.add(kDefaultSubstitutions, static_cast<uint32_t>(std::size(kDefaultSubstitutions)));
    substitutions.add(extra.substitutions, extra.substitutionCount);
    end = applyFeaturePass(face, status, fontTag("GSUB"), scriptTag, substitutions, run, first, end);
    // Advances from the metrics (a space substitute keeps its own); a glyph that GDEF does not class
    // as a mark is never attached as one.
    for (uint32_t i = first; i < end; ++i) {
        if (run.flagsOf(i) & kSpaceSubstituteFlag) continue;
        uint32_t glyph = run.glyphAt(i);
        bool mark = face.tables.gdef &&
                    fonts::gdefGlyphClass(*face.tables.gdef, face.firstClassRange, status, glyph) == fonts::kMarkGlyph;
        uint32_t flags = run.flagsOf(i) & ~fonts::ShapingBuffer::kNotMarkFlag;
        run.setFlags(i, mark ? flags : flags | fonts::ShapingBuffer::kNotMarkFlag);
        int32_t advance = (flags & kZeroAdvanceFlag) ? 0 : fonts::advance(status, face, glyph);
        run.setPosition(i, 0, 0, advance, 0);
    }
    if (options.kerning) applyLegacyKerning(face, status, run, first, end, scriptTag);
    ShapingFeaturePass positioning;
    auto defaultPositioning = static_cast<uint32_t>(std::size(kDefaultPositioning));
    positioning.add(kDefaultPositioning, options.kerning ? defaultPositioning : defaultPositioning - 1);
    positioning.add(extra.positioning, extra.positioningCount);
    (void)applyFeaturePass(face, status, fontTag("GPOS"), scriptTag, positioning, run, first, end);
    return end;
}

}  // namespace lumio::text
