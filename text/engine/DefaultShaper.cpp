#include "text/engine/DefaultShaper.h"

#include <iterator>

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

constexpr uint32_t kCommonSubstitutions[] = {fontTag("ccmp"), fontTag("locl")};
constexpr uint32_t kLigatureSubstitutions[] = {fontTag("ccmp"), fontTag("locl"), fontTag("rlig"), fontTag("liga"),
                                               fontTag("clig")};
constexpr uint32_t kCommonPositioning[] = {fontTag("mark"), fontTag("mkmk")};
constexpr uint32_t kKerningPositioning[] = {fontTag("mark"), fontTag("mkmk"), fontTag("kern")};

}  // namespace

uint32_t openTypeScriptTag(int script) {
    for (const ScriptTag& entry : kScriptTags) {
        if (entry.script == script) return entry.tag;
    }
    return fontTag("DFLT");
}

uint32_t shapeDefaultRun(fonts::FontFace& face, fonts::FontStatus* status, fonts::ShapingBuffer& run, int script,
                         const ShapingOptions& options) {
    const uint32_t scriptTag = openTypeScriptTag(script);
    const uint32_t language = fontTag("dflt");
    uint32_t end = run.glyphCount();
    const uint32_t* substitutions = options.ligatures ? kLigatureSubstitutions : kCommonSubstitutions;
    auto substitutionCount =
        static_cast<uint32_t>(options.ligatures ? std::size(kLigatureSubstitutions) : std::size(kCommonSubstitutions));
    end = fonts::applyLayout(face, status, fontTag("GSUB"), scriptTag, language, substitutions, substitutionCount, run,
                             {0, end, 0, end}, nullptr);
    // Advances from the metrics; a glyph that GDEF does not class as a mark is never attached as one.
    for (uint32_t i = 0; i < run.glyphCount(); ++i) {
        uint32_t glyph = run.glyphAt(i);
        bool mark = face.tables.gdef &&
                    fonts::gdefGlyphClass(*face.tables.gdef, face.firstClassRange, status, glyph) == fonts::kMarkGlyph;
        run.setFlags(i, mark ? 0 : fonts::ShapingBuffer::kNotMarkFlag);
        run.setPosition(i, 0, 0, fonts::advance(status, face, glyph), 0);
    }
    const uint32_t* positioning = options.kerning ? kKerningPositioning : kCommonPositioning;
    auto positioningCount =
        static_cast<uint32_t>(options.kerning ? std::size(kKerningPositioning) : std::size(kCommonPositioning));
    (void)fonts::applyLayout(face, status, fontTag("GPOS"), scriptTag, language, positioning, positioningCount, run,
                             {0, end, 0, end}, nullptr);
    return run.glyphCount();
}

}  // namespace lumio::text
