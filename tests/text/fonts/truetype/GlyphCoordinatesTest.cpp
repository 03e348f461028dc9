// A simple glyph's points as the reader decodes them: each kind of coordinate (short positive,
// short negative, repeated, 16-bit, wrapping in 16 bits) in both axes, and the data cut short at
// every byte, which the reader refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "text/fonts/truetype/GlyphReader.h"
#include "text/fonts/truetype/TrueTypeCodes.h"

namespace lumio::fonts::truetype {
namespace {

// One contour of six points after the glyph header.
const std::vector<uint8_t> kGlyphBody = {
    0x00, 0x05,  // the contour ends at point 5
    0x00, 0x00,  // no instructions
    // Flags: on-curve bit 0; x short 0x02, x same-or-positive 0x10; y short 0x04, y same 0x20.
    0x13,        // point 0: x short +, y 16-bit
    0x03,        // point 1: x short -, y 16-bit
    0x30,        // point 2: x repeated, y repeated
    0x25,        // point 3: x 16-bit, y short +
    0x01,        // point 4: x 16-bit, y 16-bit
    0x16,        // point 5: x short +, y short -
    // x: +200, -50, (repeated), +1000, -32768 (16-bit, wraps), +7
    200, 50, 0x03, 0xE8, 0x80, 0x00, 7,
    // y: -300 (16-bit), +5 (16-bit), (repeated), +9 (short), 0x7FFF (16-bit), -1 (short)
    0xFE, 0xD4, 0x00, 0x05, 9, 0x7F, 0xFF, 1,
};

struct ParsedGlyph {
    int32_t code = 0;
    int32_t x[8]{}, y[8]{};
    uint8_t on[8]{};
};

ParsedGlyph parse(const std::vector<uint8_t>& body) {
    MaxProfile maxp{};
    maxp.maxPoints = 8;
    maxp.maxContours = 1;
    GlyphSource source;
    source.maxp = &maxp;
    ParsedGlyph parsed;
    uint16_t starts[1], ends[1];
    Zone zone;
    zone.unitX = parsed.x;
    zone.unitY = parsed.y;
    zone.onCurve = parsed.on;
    zone.contourStarts = starts;
    zone.contourEnds = ends;
    GlyphElement element;
    element.zone = &zone;
    element.hasOutline = true;
    element.cursor = body.data();
    element.dataEnd = body.data() + body.size();
    parsed.code = parseSimpleGlyph(source, element, 1, 0, 0);
    return parsed;
}

TEST(GlyphCoordinates, EachKindDecodesInBothAxes) {
    const ParsedGlyph parsed = parse(kGlyphBody);
    ASSERT_EQ(parsed.code, kTTOk);
    const int32_t x[6] = {200, 150, 150, 1150, 1150 - 32768, 1150 - 32768 + 7};
    const int32_t y[6] = {-300, -295, -295, -286, static_cast<int16_t>(-286 + 0x7FFF), static_cast<int16_t>(-286 + 0x7FFF - 1)};
    const uint8_t on[6] = {1, 1, 0, 1, 1, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(parsed.x[i], x[i]) << "point " << i;
        EXPECT_EQ(parsed.y[i], y[i]) << "point " << i;
        EXPECT_EQ(parsed.on[i], on[i]) << "point " << i;
    }
}

TEST(GlyphCoordinates, DataCutShortAnywhereIsRefused) {
    for (size_t length = 0; length < kGlyphBody.size(); ++length) {
        const std::vector<uint8_t> cut(kGlyphBody.begin(), kGlyphBody.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_EQ(parse(cut).code, kTTDataEnds) << length << " bytes";
    }
}

}  // namespace
}  // namespace lumio::fonts::truetype
