// Shape definitions read from tag bytes into GPU shapes: style arrays, bit-packed records, style
// groups, and damaged data that yields nothing without reading past the tag.
#include <gtest/gtest.h>

#include "player/movie/DataBlock.h"
#include "player/movie/LmvReader.h"
#include "player/movie/shapes/MorphStyleReader.h"
#include "player/movie/shapes/ShapeStyleReader.h"
#include "tests/render/gpu/renderer/support/TestShapes.h"

#include <algorithm>
#include <vector>

namespace lumio::test {
namespace {

// Builds tag bytes: whole bytes, and bit fields most significant bit first.
class TagBytes {
public:
    TagBytes& u8(uint32_t v) {
        align();
        bytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    TagBytes& u16(uint32_t v) { return u8(v & 0xff).u8(v >> 8); }
    TagBytes& bits(uint32_t v, int32_t n) {
        for (int32_t i = n - 1; i >= 0; --i) {
            if (used_ == 0) bytes.push_back(0);
            if (((v >> i) & 1) != 0) bytes.back() |= static_cast<uint8_t>(0x80 >> used_);
            used_ = (used_ + 1) % 8;
        }
        return *this;
    }
    TagBytes& align() {
        used_ = 0;
        return *this;
    }
    // A matrix record with no scale, no rotation and no translation bits.
    TagBytes& identityMatrix() { return bits(0, 1).bits(0, 1).bits(0, 5).align(); }

    std::vector<uint8_t> bytes;

private:
    int32_t used_ = 0;
};

class NoBitmaps final : public ShapeDefinitionSource {
public:
    GPUBitmapTexture* bitmapTexture(uint16_t) override { return nullptr; }
};

// The records of a 100 x 100 square filled with style 1 (fill bits 1, line bits `lineBits`).
void squareRecords(TagBytes& t, uint32_t styleBits = 0x10, uint32_t lineStyle = 0) {
    t.bits(styleBits, 8);
    // Style change: fill 1 = 1 (and the line style when asked).
    t.bits(lineStyle != 0 ? 0x0C : 0x04, 6).bits(1, 1);
    if (lineStyle != 0) t.bits(lineStyle, static_cast<int32_t>(styleBits & 15));
    // Four straight edges of 9 bits per field (head 0x30 | 7): right, down, left, up as
    // horizontal or vertical lines.
    const int32_t moves[4][2] = {{100, 0}, {0, 100}, {-100, 0}, {0, -100}};
    for (const auto& m : moves) {
        t.bits(0x30 | 7, 6).bits(0, 1);  // straight, not general
        if (m[0] != 0) {
            t.bits(0, 1).bits(static_cast<uint32_t>(m[0]) & 0x1ff, 9);
        } else {
            t.bits(1, 1).bits(static_cast<uint32_t>(m[1]) & 0x1ff, 9);
        }
    }
    t.bits(0, 6).align();  // end of shape
}

struct ReadOutcome {
    std::optional<ShapeStyleReader::ShapeList> shapes;
    bool failed = false;
    int32_t position = 0;
};

// Reads bytes [0, tagEnd) of data that continues with other bytes after the tag.
ReadOutcome readTag(const std::vector<uint8_t>& data, int32_t tagEnd, bool withAlpha = false, bool lines2 = false) {
    DataBlock* block = DataBlock::create(data.data(), static_cast<int32_t>(data.size()));
    LmvReader reader;
    reader.attachShared(block, 0, tagEnd);
    block->release();
    NoBitmaps bitmaps;
    GPUShapeBuilder builder;
    ShapeStyleReader shapeReader(reader, bitmaps, withAlpha, lines2);
    ReadOutcome out;
    out.shapes = shapeReader.readShape(builder, false);
    out.failed = reader.failed();
    out.position = reader.position();
    return out;
}

TEST(ShapeReaderRecords, ASquareWithOneSolidFill) {
    TagBytes t;
    t.u8(1).u8(0x00).u8(0xff).u8(0x00).u8(0x00);  // one fill: solid, red
    t.u8(0);                                      // no line styles
    squareRecords(t);
    const auto outcome = readTag(t.bytes, static_cast<int32_t>(t.bytes.size()));
    ASSERT_TRUE(outcome.shapes.has_value());
    ASSERT_EQ(outcome.shapes->size(), 1u);
    GPUShape& shape = *outcome.shapes->front();
    EXPECT_EQ(shape.edges().size(), 4u);
    ASSERT_TRUE(shape.prepare(1));
    EXPECT_EQ(meshArea(shape), 10000.0);
    EXPECT_EQ(shape.fillCount(), 2u) << "index 0 stands for no style";
}

TEST(ShapeReaderStyles, GradientsLinesAndMissingBitmaps) {
    struct Case {
        const char* what;
        TagBytes styles;
        bool lines2;
        bool reads;
    };
    std::vector<Case> cases;
    {
        TagBytes t;  // a linear gradient, header 0x4A: reflect, 10 stops
        t.u8(1).u8(0x10).identityMatrix().u8(0x4A);
        for (int i = 0; i < 10; ++i) t.u8(i * 20).u8(i).u8(i).u8(i);
        t.u8(0);
        cases.push_back({"gradient 0x4A", t, false, true});
    }
    {
        TagBytes t;  // the second line form with a miter join reads its limit, then a colour
        t.u8(0).u8(1).u16(40).u8(0x20).u8(0x02).u16(0x0300).u8(1).u8(2).u8(3);
        cases.push_back({"miter line", t, true, true});
    }
    {
        TagBytes t;  // a round join reads no limit
        t.u8(0).u8(1).u16(40).u8(0x00).u8(0x00).u8(1).u8(2).u8(3);
        cases.push_back({"round line", t, true, true});
    }
    {
        TagBytes t;  // a bitmap fill of a missing character: opaque red
        t.u8(1).u8(0x41).u16(7).identityMatrix().u8(0);
        cases.push_back({"missing bitmap", t, false, true});
    }
    {
        TagBytes t;  // an unknown fill type fails the whole read
        t.u8(1).u8(0x20).u8(0);
        cases.push_back({"unknown type", t, false, false});
    }
    {
        TagBytes t;  // an escaped count of 0 reads no styles
        t.u8(255).u16(0).u8(0);
        cases.push_back({"escaped zero count", t, false, true});
    }
    for (Case& c : cases) {
        squareRecords(c.styles, 0x11, 0);
        const auto outcome = readTag(c.styles.bytes, static_cast<int32_t>(c.styles.bytes.size()), false, c.lines2);
        EXPECT_EQ(outcome.shapes.has_value(), c.reads) << c.what;
    }
    // The gradient's header decoded.
    {
        TagBytes t;
        t.u8(1).u8(0x10).identityMatrix().u8(0x8A);
        for (int i = 0; i < 10; ++i) t.u8(i * 20).u8(i).u8(i).u8(i);
        t.u8(0);
        squareRecords(t);
        const auto outcome = readTag(t.bytes, static_cast<int32_t>(t.bytes.size()));
        ASSERT_TRUE(outcome.shapes.has_value());
        const auto* gradient = dynamic_cast<GPUGradientParams*>(outcome.shapes->front()->fillRecord(1));
        ASSERT_NE(gradient, nullptr);
        EXPECT_EQ(gradient->spread, 1) << "header bits 2 in the spread field: repeat";
        EXPECT_EQ(gradient->stopCount, 10u);
    }
    {
        TagBytes t;  // the missing bitmap became opaque red
        t.u8(1).u8(0x41).u16(7).identityMatrix().u8(0);
        squareRecords(t);
        const auto outcome = readTag(t.bytes, static_cast<int32_t>(t.bytes.size()));
        ASSERT_TRUE(outcome.shapes.has_value());
        const GPURenderParams* red = outcome.shapes->front()->fillRecord(1);
        ASSERT_NE(red, nullptr);
        EXPECT_EQ(red->kind, GPUFillKind::Solid);
        EXPECT_EQ(red->color, 0xffff0000u);
    }
}

TEST(ShapeReaderRecords, StyleGroupsAndSilentShapes) {
    // A new-styles record starts a second shape whose pen starts at (0, 0).
    TagBytes t;
    t.u8(1).u8(0x00).u8(1).u8(2).u8(3).u8(0);
    t.bits(0x10, 8);
    t.bits(0x04, 6).bits(1, 1);
    t.bits(0x30 | 7, 6).bits(0, 1).bits(0, 1).bits(100, 9);
    t.bits(0x30 | 7, 6).bits(0, 1).bits(1, 1).bits(100, 9);
    t.bits(0x10, 6).align();  // new styles
    t.u8(1).u8(0x00).u8(4).u8(5).u8(6).u8(0);
    squareRecords(t);
    const auto groups = readTag(t.bytes, static_cast<int32_t>(t.bytes.size()));
    ASSERT_TRUE(groups.shapes.has_value());
    ASSERT_EQ(groups.shapes->size(), 2u);
    EXPECT_EQ((*groups.shapes)[1]->edges().size(), 4u);
    EXPECT_EQ((*groups.shapes)[1]->edges()[0].x0, 0) << "the second group's pen starts at the origin";

    // Style bits of 0: edges are read but none is drawn.
    TagBytes silent;
    silent.u8(0).u8(0);
    silent.bits(0, 8);
    silent.bits(0x30 | 7, 6).bits(0, 1).bits(0, 1).bits(100, 9);
    silent.bits(0, 6).align();
    const auto none = readTag(silent.bytes, static_cast<int32_t>(silent.bytes.size()));
    ASSERT_TRUE(none.shapes.has_value());
    EXPECT_TRUE(none.shapes->front()->isEmpty());
}

TEST(ShapeReaderDamage, EveryTruncationFailsInsideTheTag) {
    TagBytes t;
    t.u8(2).u8(0x00).u8(0xff).u8(0x00).u8(0x00);
    t.u8(0x12).identityMatrix().u8(0x02).u8(0).u8(1).u8(2).u8(3).u8(255).u8(4).u8(5).u8(6);
    t.u8(1).u16(20).u8(9).u8(9).u8(9);
    squareRecords(t, 0x21, 1);
    const auto whole = readTag(t.bytes, static_cast<int32_t>(t.bytes.size()));
    ASSERT_TRUE(whole.shapes.has_value());
    // The tag continues with bytes of another tag that would read as more records.
    std::vector<uint8_t> data = t.bytes;
    data.insert(data.end(), 16, 0xff);
    for (int32_t end = 0; end < static_cast<int32_t>(t.bytes.size()); ++end) {
        const auto cut = readTag(data, end);
        EXPECT_FALSE(cut.shapes.has_value()) << "cut at " << end;
        EXPECT_TRUE(cut.failed);
    }
}

// The records of a square of side `side` (straight edges of 10 bits), or with its first edge curved.
void morphSquareRecords(TagBytes& t, int32_t side, bool firstCurved) {
    t.bits(0x10, 8);
    t.bits(0x04, 6).bits(1, 1);  // fill 1 = 1
    const int32_t moves[4][2] = {{side, 0}, {0, side}, {-side, 0}, {0, -side}};
    for (int i = 0; i < 4; ++i) {
        if (i == 0 && firstCurved) {
            // A curve bulging outwards: control (side / 2, −20), anchor delta (side / 2, 20).
            t.bits(0x20 | 8, 6)
                .bits(static_cast<uint32_t>(side / 2) & 0x3ff, 10)
                .bits(static_cast<uint32_t>(-20) & 0x3ff, 10);
            t.bits(static_cast<uint32_t>(side / 2) & 0x3ff, 10).bits(20, 10);
            continue;
        }
        t.bits(0x30 | 8, 6).bits(0, 1);
        if (moves[i][0] != 0) {
            t.bits(0, 1).bits(static_cast<uint32_t>(moves[i][0]) & 0x3ff, 10);
        } else {
            t.bits(1, 1).bits(static_cast<uint32_t>(moves[i][1]) & 0x3ff, 10);
        }
    }
    t.bits(0, 6).align();
}

// A morph tag: styles, the start square of side 100 and the end square of side 200.
std::vector<uint8_t> morphSquareTag(bool endCurved) {
    TagBytes styles;
    styles.u8(1).u8(0x00).u8(255).u8(0).u8(0).u8(255).u8(0).u8(0).u8(255).u8(255);  // red to blue
    styles.u8(0);
    morphSquareRecords(styles, 100, false);
    TagBytes ends;
    morphSquareRecords(ends, 200, endCurved);
    TagBytes tag;
    tag.u16(static_cast<uint32_t>(styles.bytes.size()) & 0xffff).u16(0);  // offset to the end edges
    tag.bytes.insert(tag.bytes.end(), styles.bytes.begin(), styles.bytes.end());
    tag.bytes.insert(tag.bytes.end(), ends.bytes.begin(), ends.bytes.end());
    return tag.bytes;
}

std::optional<MorphStyleReader::MorphList> readMorphTag(const std::vector<uint8_t>& data, int32_t tagEnd) {
    DataBlock* block = DataBlock::create(data.data(), static_cast<int32_t>(data.size()));
    LmvReader reader;
    reader.attachShared(block, 0, tagEnd);
    block->release();
    NoBitmaps bitmaps;
    GPUMorphShapeRecorder recorder;
    MorphStyleReader morphReader(reader, bitmaps, false);
    return morphReader.readMorphShape(recorder, false);
}

TEST(ShapeReaderMorph, ShapesAtSeveralRatios) {
    const std::vector<uint8_t> tag = morphSquareTag(false);
    auto morphs = readMorphTag(tag, static_cast<int32_t>(tag.size()));
    ASSERT_TRUE(morphs.has_value());
    GPUMorphShape& morph = *morphs->front();
    struct Case {
        float ratio;
        double area;
        uint32_t colour;
    };
    const Case cases[] = {
        {0.0f, 100.0 * 100.0, 0xffff0000}, {0.5f, 150.0 * 150.0, 0xff800080}, {1.0f, 200.0 * 200.0, 0xff0000ff}};
    for (const Case& c : cases) {
        GPUShape* shape = morph.realise(c.ratio);
        ASSERT_NE(shape, nullptr);
        ASSERT_TRUE(shape->prepare(1));
        EXPECT_NEAR(meshArea(*shape), c.area, 1.0) << c.ratio;
        EXPECT_EQ(shape->fillRecord(1)->color, c.colour) << c.ratio;
    }
    const int32_t built = morph.realisations();
    morph.realise(1.0f);
    EXPECT_EQ(morph.realisations(), built) << "the same ratio reuses the realised shape";

    // A straight start edge paired with a curved end edge is recorded as two curves.
    const std::vector<uint8_t> curved = morphSquareTag(true);
    auto mixed = readMorphTag(curved, static_cast<int32_t>(curved.size()));
    ASSERT_TRUE(mixed.has_value());
    const auto& commands = mixed->front()->commands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), GPUMorphShape::kCurveTo), commands.end());

    // Every truncation that cuts into what the walk reads fails inside the tag. (The last byte holds
    // only the end list's terminator, which the walk never reads: the start list ends the shape.)
    std::vector<uint8_t> data = tag;
    data.insert(data.end(), 16, 0xff);
    for (int32_t end = 0; end + 1 < static_cast<int32_t>(tag.size()); ++end) {
        EXPECT_FALSE(readMorphTag(data, end).has_value()) << "cut at " << end;
    }
}

}  // namespace
}  // namespace lumio::test
