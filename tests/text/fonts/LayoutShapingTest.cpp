// GSUB and GPOS lookups of the micro-fonts against the shaping HarfBuzz gives them
// (fixtures/micro/expected_shaping.txt, written by make_micro_fonts.py with hb-shape): glyph ids,
// offsets and horizontal advances after substitution and positioning with the same features.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/text/fonts/FontTestSupport.h"
#include "text/fonts/FaceLayout.h"
#include "text/fonts/FontTag.h"

namespace lumio::fonts {
namespace {

using testing::TestAllocator;

struct ShapedGlyph {
    uint32_t glyph;
    int32_t xOffset, yOffset, xAdvance;
};

struct ShapingCase {
    std::string font, text;
    std::vector<uint32_t> features;
    std::vector<ShapedGlyph> expected;
};

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
    return parts;
}

std::vector<ShapingCase> readShapingCases() {
    std::vector<ShapingCase> cases;
    std::ifstream in(testing::fixturePath("micro/expected_shaping.txt"));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields = split(line, '|');
        ShapingCase c{fields[0], fields[1], {}, {}};
        for (const std::string& tag : split(fields[2], ',')) {
            c.features.push_back(fontTag({tag[0], tag[1], tag[2], tag[3], '\0'}));
        }
        for (const std::string& cell : split(fields[3], ' ')) {
            std::vector<std::string> v = split(cell, ':');
            c.expected.push_back({static_cast<uint32_t>(std::stoul(v[0])), std::stoi(v[1]), std::stoi(v[2]), std::stoi(v[3])});
        }
        cases.push_back(std::move(c));
    }
    return cases;
}

// Maps, substitutes, sets the advances from the metrics and positions, as the composer does: the
// case's text with its features, or with `features` when given, in the language system `language`
// (the default one when the font has no such language).
std::vector<ShapedGlyph> shape(FontFace& face, const ShapingCase& c, FontStatus& status,
                               const std::vector<uint32_t>* features = nullptr, uint32_t language = fontTag("dflt")) {
    ShapingBuffer* run = ShapingBuffer::create(*face.allocator);
    for (char ch : c.text) run->appendGlyph(glyphForCode(&status, face, static_cast<uint8_t>(ch)), 0, 0);
    const uint32_t latin = fontTag("latn");
    const std::vector<uint32_t>& tags = features ? *features : c.features;
    const auto count = static_cast<uint32_t>(tags.size());
    uint32_t end = run->glyphCount();
    end = applyLayout(face, &status, fontTag("GSUB"), latin, language, tags.data(), count, *run, {0, end, 0, end},
                      nullptr);
    for (uint32_t i = 0; i < run->glyphCount(); ++i) {
        uint32_t glyph = run->glyphAt(i);
        // A glyph that GDEF does not class as a mark is never attached as one.
        bool mark = face.tables.gdef && gdefGlyphClass(*face.tables.gdef, face.firstClassRange, &status, glyph) == kMarkGlyph;
        run->setFlags(i, mark ? 0 : ShapingBuffer::kNotMarkFlag);
        run->setPosition(i, 0, 0, advance(&status, face, glyph), 0);
    }
    (void)applyLayout(face, &status, fontTag("GPOS"), latin, language, tags.data(), count, *run, {0, end, 0, end},
                      nullptr);
    std::vector<ShapedGlyph> shaped;
    for (uint32_t i = 0; i < run->glyphCount(); ++i) {
        shaped.push_back({run->glyphAt(i), run->xOffsetOf(i), run->yOffsetOf(i), run->xAdvanceOf(i)});
    }
    EXPECT_EQ(end, run->glyphCount());
    run->destroy();
    return shaped;
}

std::string describeShaping(const std::vector<ShapedGlyph>& glyphs) {
    std::string text;
    for (const ShapedGlyph& g : glyphs) {
        text += std::to_string(g.glyph) + ":" + std::to_string(g.xOffset) + ":" + std::to_string(g.yOffset) + ":" +
                std::to_string(g.xAdvance) + " ";
    }
    return text;
}

TEST(LayoutShaping, MicroFontsShapeAsHarfBuzz) {
    std::vector<ShapingCase> cases = readShapingCases();
    ASSERT_GT(cases.size(), 30u);
    for (const ShapingCase& c : cases) {
        TestAllocator allocator;
        {
            auto opened = testing::openFace(allocator, testing::readFile(testing::fixturePath("micro/" + c.font + ".ttf")));
            ASSERT_NE(opened->face, nullptr) << c.font;
            FontStatus status = 0;
            std::vector<ShapedGlyph> shaped = shape(*opened->face, c, status);
            EXPECT_EQ(describeShaping(shaped), describeShaping(c.expected)) << c.font << " \"" << c.text << "\"";
            EXPECT_EQ(status, 0) << c.font << " \"" << c.text << "\"";
        }
        EXPECT_EQ(allocator.live(), 0) << c.font;
    }
}

// One face per font shapes each of its cases with its features and without them (a feature the
// font lacks alone), each in 12 language systems the font lacks (the default one serves) and with
// 12 such features added, three times in a row: more feature sets and lookup lists than the face
// keeps, each found kept again and replaced in turn. Each shapes as on a face of its own.
TEST(LayoutShaping, AFaceKeepsTheLayoutOfEachRequestApart) {
    std::vector<ShapingCase> cases = readShapingCases();
    std::vector<std::string> fonts;
    for (const ShapingCase& c : cases) {
        if (std::find(fonts.begin(), fonts.end(), c.font) == fonts.end()) fonts.push_back(c.font);
    }
    for (const std::string& font : fonts) {
        TestAllocator allocator;
        {
            const std::vector<uint8_t> file = testing::readFile(testing::fixturePath("micro/" + font + ".ttf"));
            auto kept = testing::openFace(allocator, file);
            ASSERT_NE(kept->face, nullptr) << font;
            for (const ShapingCase& c : cases) {
                if (c.font != font) continue;
                for (int variant = 0; variant < 24; ++variant) {
                    const uint32_t absent = fontTag({'z', 'z', 'z', static_cast<char>('a' + variant / 2), '\0'});
                    std::vector<uint32_t> features = {absent};
                    if (variant % 2 == 1) features.insert(features.begin(), c.features.begin(), c.features.end());
                    const uint32_t language = fontTag({'Z', 'Z', 'Z', static_cast<char>('a' + variant / 2), '\0'});
                    FontStatus status = 0;
                    auto own = testing::openFace(allocator, file);
                    const std::string expected = describeShaping(shape(*own->face, c, status, &features, language));
                    for (int repeat = 0; repeat < 3; ++repeat) {
                        const std::string shaped = describeShaping(shape(*kept->face, c, status, &features, language));
                        EXPECT_EQ(shaped, expected) << font << " \"" << c.text << "\" variant " << variant;
                    }
                    EXPECT_EQ(status, 0) << font << " \"" << c.text << "\"";
                }
            }
        }
        EXPECT_EQ(allocator.live(), 0) << font;
    }
}

}  // namespace
}  // namespace lumio::fonts
