// The record fields both shape readers (the rasteriser's and the GPU's) take from a tag: tiny inputs
// built in code, each byte and bit field commented.
#include "player/movie/shapes/ShapeRecordFields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "player/movie/DataBlock.h"
#include "player/movie/LmvReader.h"

namespace lumio::testing {
namespace {

// Whole bytes and most-significant-first bit fields.
class FieldBytes {
public:
    FieldBytes& u8(uint32_t v) {
        used_ = 0;
        bytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    FieldBytes& u16(uint32_t v) { return u8(v & 0xFF).u8(v >> 8); }
    FieldBytes& bits(uint32_t v, int32_t count) {
        for (int32_t i = count - 1; i >= 0; --i) {
            if (used_ == 0) bytes.push_back(0);
            if (((v >> i) & 1) != 0) bytes.back() |= static_cast<uint8_t>(0x80 >> used_);
            used_ = (used_ + 1) % 8;
        }
        return *this;
    }
    std::vector<uint8_t> bytes;

private:
    int32_t used_ = 0;
};

// A reader over the bytes, which stay alive with it.
struct FieldReader {
    explicit FieldReader(const std::vector<uint8_t>& data) {
        DataBlock* block = DataBlock::create(data.data(), static_cast<int32_t>(data.size()));
        reader.attachShared(block, 0, static_cast<int32_t>(data.size()));
        block->release();
    }
    LmvReader reader;
};

TEST(ShapeRecordFields, StyleCountsWithAndWithoutTheEscape) {
    FieldBytes t;
    t.u8(3);              // three styles
    t.u8(0xFF).u16(300);  // escaped: 300 styles
    t.u8(0xFF).u16(2);    // escaped below the escape byte: the count as written
    FieldReader in(t.bytes);
    const ShapeStyleCount plain = readShapeStyleCount(in.reader);
    const ShapeStyleCount large = readShapeStyleCount(in.reader);
    const ShapeStyleCount small = readShapeStyleCount(in.reader);
    EXPECT_EQ(plain.count, 3);
    EXPECT_FALSE(plain.escaped);
    EXPECT_EQ(large.count, 300);
    EXPECT_TRUE(large.escaped);
    EXPECT_EQ(small.count, 2);
    EXPECT_TRUE(small.escaped);
    EXPECT_FALSE(in.reader.failed());
}

TEST(ShapeRecordFields, LineHeadsOfBothFormsAndMorphs) {
    FieldBytes t;
    t.u16(40);                             // plain form: width 40
    t.u16(60).u16(0x0220).u16(0x0380);     // second form: width 60, miter join, end cap 2, miter 3.5
    t.u16(20).u16(80).u16(0x0010);         // morph, second form: widths 20 and 80, bevel join
    FieldReader in(t.bytes);
    ShapeLineFields plain;
    ShapeLineFields mitred;
    ShapeLineFields morph;
    readShapeLineFields(in.reader, false, false, plain);
    readShapeLineFields(in.reader, false, true, mitred);
    readShapeLineFields(in.reader, true, true, morph);
    EXPECT_EQ(plain.width, 40);
    EXPECT_EQ(plain.flags, 0);
    EXPECT_FALSE(plain.hasMiterLimit);
    EXPECT_EQ(mitred.width, 60);
    EXPECT_EQ(mitred.flags, 0x0220);
    EXPECT_TRUE(mitred.hasMiterLimit);
    EXPECT_EQ(mitred.miterLimit, 0x0380);
    EXPECT_EQ(morph.width, 20);
    EXPECT_EQ(morph.endWidth, 80);
    EXPECT_FALSE(morph.hasMiterLimit);
    EXPECT_EQ(in.reader.position(), static_cast<int32_t>(t.bytes.size()));
}

TEST(ShapeRecordFields, GradientStopsAndFocalRatio) {
    FieldBytes t;
    t.bits(0, 1).bits(0, 1).bits(0, 5);     // matrix: no scale, no rotation, no translation bits
    t.u8(0x42);                             // header: reflect spread, two stops
    t.u8(0).u8(0xFF).u8(0).u8(0);           // stop at 0: red (no alpha in this form)
    t.u8(255).u8(0).u8(0).u8(0xFF);         // stop at 255: blue
    t.u8(0x00).u8(0x80);                    // focal ratio -0.5 (0x8000 = -32768)
    FieldReader in(t.bytes);
    ShapeGradientFields fields;
    readShapeGradientFields(in.reader, false, true, fields);
    EXPECT_EQ(fields.header, 0x42);
    ASSERT_EQ(fields.stopCount, 2u);
    EXPECT_EQ(fields.ratios[0], 0);
    EXPECT_EQ(fields.colours[0], 0xFFFF0000u);
    EXPECT_EQ(fields.ratios[1], 255);
    EXPECT_EQ(fields.colours[1], 0xFF0000FFu);
    EXPECT_EQ(fields.focal, -32768);
    EXPECT_FALSE(in.reader.failed());
}

TEST(ShapeRecordFields, EdgesAndStyleChanges) {
    FieldBytes t;
    // Each record after the bit that tells an edge from a style change, which its reader takes.
    t.bits(1, 1).bits(7, 4).bits(1, 1).bits(100, 9).bits(0x1FF & -3, 9);  // general line (+100, -3), 9 bits
    t.bits(1, 1).bits(2, 4).bits(0, 1).bits(1, 1).bits(0x0F & -8, 4);     // vertical line -8, 4 bits
    t.bits(1, 1).bits(2, 4).bits(0, 1).bits(0, 1).bits(7, 4);             // horizontal line +7
    t.bits(0, 1).bits(3, 4).bits(1, 5).bits(2, 5).bits(0x1F & -4, 5);     // curve: control (+1, +2), 5 bits,
    t.bits(3, 5);                                                         // anchor (-4, +3)
    // A style change (flags: move, fill 1, line) with a move to (10, -20) in 6 bits, fill 1 = 2 (2 bits)
    // and line 1 (1 bit).
    t.bits(13, 5).bits(6, 5).bits(10, 6).bits(0x3F & -20, 6).bits(2, 2).bits(1, 1);
    FieldReader in(t.bytes);
    in.reader.resetBits();
    ShapeEdgeFields general;
    ShapeEdgeFields vertical;
    ShapeEdgeFields horizontal;
    ShapeEdgeFields curve;
    readShapeEdgeFields(in.reader, general);
    readShapeEdgeFields(in.reader, vertical);
    readShapeEdgeFields(in.reader, horizontal);
    readShapeEdgeFields(in.reader, curve);
    EXPECT_TRUE(general.straight);
    EXPECT_EQ(general.dx, 100);
    EXPECT_EQ(general.dy, -3);
    EXPECT_TRUE(vertical.straight);
    EXPECT_EQ(vertical.dx, 0);
    EXPECT_EQ(vertical.dy, -8);
    EXPECT_EQ(horizontal.dx, 7);
    EXPECT_EQ(horizontal.dy, 0);
    EXPECT_FALSE(curve.straight);
    EXPECT_EQ(curve.dx, 1);
    EXPECT_EQ(curve.dy, 2);
    EXPECT_EQ(curve.anchorDx, -4);
    EXPECT_EQ(curve.anchorDy, 3);
    const uint32_t flags = in.reader.getBits(5);
    EXPECT_EQ(flags, kShapeRecordFill1 | kShapeRecordLine | kShapeRecordMoveTo);
    ShapeStyleChangeFields change;
    readShapeStyleChangeFields(in.reader, flags, 2, 1, change);
    EXPECT_TRUE(change.moved);
    EXPECT_EQ(change.moveX, 10);
    EXPECT_EQ(change.moveY, -20);
    EXPECT_EQ(change.fill0, -1);
    EXPECT_EQ(change.fill1, 2);
    EXPECT_EQ(change.line, 1);
    EXPECT_FALSE(in.reader.failed());
}

}  // namespace
}  // namespace lumio::testing
