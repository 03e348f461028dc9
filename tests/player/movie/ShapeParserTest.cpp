/*
 * Checks the shape parser on its own, without painting: style arrays, line widths, gradients,
 * edges, index checks and morph interpolation. Most tests write a record bit by bit with
 * ShapeBytes, wrap it in ParsedShape and read it back; the composed ones take records from fixture
 * movies. The order of calls matters throughout: the options that describe the packing are set
 * first, then the styles are read, then the edges. A plain readStyles also takes in the index
 * widths, whereas after readMorphStyles they are read by a separate call.
 */
#include "player/movie/shapes/ShapeParser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "player/movie/DataBlock.h"
#include "render/software/GradientFill.h"
#include "render/software/RColor.h"
#include "tests/player/movie/MovieFixtures.h"

namespace lumio::testing {
namespace {

// Bytes and most-significant-first bit fields, as the shape records pack them.
class ShapeBytes {
public:
    // Whole bytes start on a byte boundary, so bits still pending are padded with zeros and
    // written first.
    ShapeBytes& u8(uint32_t v) {
        flush();
        bytes.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    // Low byte first: 0x1234 is stored as 0x34, 0x12.
    ShapeBytes& u16(uint32_t v) { return u8(v & 0xFF).u8(v >> 8); }
    // Writes the lowest count bits of v, highest first, into the free top end of the pending byte.
    // bits(2, 4) followed by bits(1, 4) gives 0x21. A full byte is moved out at once, so used_
    // stays between 0 and 7 between calls, and a record that ends within a byte needs flush before
    // bytes is used.
    ShapeBytes& bits(uint32_t v, int count) {
        for (int i = count - 1; i >= 0; --i) {
            pending_ = static_cast<uint8_t>(pending_ | (((v >> i) & 1) << (7 - used_)));
            if (++used_ == 8) emit();
        }
        return *this;
    }
    ShapeBytes& flush() {
        if (used_ > 0) emit();
        return *this;
    }
    std::vector<uint8_t> bytes;

private:
    void emit() {
        bytes.push_back(pending_);
        pending_ = 0;
        used_ = 0;
    }
    uint8_t pending_ = 0;
    int used_ = 0;
};

// A parser over bytes it keeps alive, with the identity matrix unless given.
struct ParsedShape {
    explicit ParsedShape(std::vector<uint8_t> input, const MATRIX& matrix = MATRIX()) : bytes(std::move(input)) {
        // The block is made from the member, not from the parameter, which has been moved from by
        // now.
        block = DataBlock::create(bytes.data(), static_cast<int32_t>(bytes.size()));
        // There is no movie behind this parser, so the tests learn of a failure from failed() and
        // the return values, not from a host.
        parser = std::make_unique<ShapeParser>(nullptr, block, 0, static_cast<int32_t>(bytes.size()), matrix);
    }
    ~ParsedShape() {
        // The parser was built on the block, so it goes before the block is released.
        parser.reset();
        block->release();
    }
    std::vector<uint8_t> bytes;
    DataBlock* block = nullptr;
    std::unique_ptr<ShapeParser> parser;
};

// Every curve of a shape until the end record, as twip lines "x1,y1 cx,cy x2,y2".
std::vector<std::string> curvesOf(ShapeParser& parser) {
    std::vector<std::string> out;
    SCurve curve;
    // Stops at a failure as well as at the end record, so damaged input cannot keep the loop
    // running. Results that only change styles or move the pen produce no entry.
    for (int result = parser.readEdge(curve); result != ShapeParser::kEndRecord && !parser.failed();
         result = parser.readEdge(curve)) {
        if (result != ShapeParser::kEdge) continue;
        out.push_back(std::to_string(curve.anchor1.x) + "," + std::to_string(curve.anchor1.y) + " " +
                      std::to_string(curve.control.x) + "," + std::to_string(curve.control.y) + " " +
                      std::to_string(curve.anchor2.x) + "," + std::to_string(curve.anchor2.y) + (curve.isLine ? " line" : ""));
    }
    return out;
}

// With the identity matrix the curves come out in the twips of the records. A straight edge has
// its control point in the middle, so the top side from 0,0 to 800,0 shows 400,0. The entry
// without "line" is a real curve, its control point lying off the chord.
TEST(ShapeParserTest, ComposedShapesGiveTheirManifestPathsInTwips) {
    RecordingMovieHost host;
    ScriptPlayer movie(host, "dictionary.lmv");
    pushInChunks(movie, readFileBytes(MOVIE_LMVC_NONE), 4096);
    defineCharacters(movie);
    struct Case {
        uint16_t id;
        bool alpha, lineStyle2;
        int32_t fills, lines;
        std::vector<std::string> curves;
    };
    const Case cases[] = {
        {1, false, false, 1, 0, {"0,0 400,0 800,0 line", "800,0 800,300 800,600 line", "800,600 400,600 0,600 line", "0,600 0,300 0,0 line"}},
        {133, true, true, 1, 1,
         {"0,0 1000,0 2000,0 line", "2000,0 2000,1000 2000,2000 line", "2000,2000 1000,3000 0,2000",
          "0,2000 0,1000 0,0 line"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const CharacterRecord* record = movie.dictionary().find(c.id);
        ASSERT_NE(record, nullptr);
        const int32_t start = static_cast<int32_t>(record->span.data - movie.dataBlock()->data());
        ShapeParser parser(&movie, movie.dataBlock(), start, static_cast<int32_t>(record->span.length), MATRIX());
        parser.hasAlpha = c.alpha;
        parser.lineStyle2 = c.lineStyle2;
        ASSERT_TRUE(parser.readStyles());
        EXPECT_EQ(parser.fillCount(), c.fills);
        EXPECT_EQ(parser.lineCount(), c.lines);
        EXPECT_EQ(curvesOf(parser), c.curves);
        EXPECT_FALSE(parser.failed());
    }
    EXPECT_TRUE(host.failures.empty());
}

// Style arrays: escaped counts read at least 255 fills or 128 lines; 128 lines or more live on the heap.
TEST(ShapeParserTest, StyleCountsAndTheirArrays) {
    // The first number of a count is the byte itself and the second, if present, the word after
    // 0xFF. The word 0x10 alone would mean 16 fills, but the parser is expected to report 255, so
    // the test writes that many records. The rows with 127 and 128 lines sit on either side of the
    // heap limit.
    struct Case {
        const char* name;
        std::vector<uint32_t> fillCount, lineCount;  // the count bytes (0xFF then the escaped word)
        int32_t fills, lines;
        bool fillsOnHeap, linesOnHeap;
    };
    const Case cases[] = {
        {"escaped fills below 255", {0xFF, 0x10}, {0}, 255, 0, true, false},
        {"escaped lines below 128", {0}, {0xFF, 5}, 0, 128, false, true},
        {"128 lines", {0}, {128}, 0, 128, false, true},
        {"127 lines", {0}, {127}, 0, 127, false, false},
        {"two fills", {2}, {1}, 2, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeBytes bytes;
        bytes.u8(c.fillCount[0]);
        if (c.fillCount.size() > 1) bytes.u16(c.fillCount[1]);
        // A solid fill is a type byte of 0 and three colour bytes; a line is a 16-bit width and
        // three colour bytes. Neither has an alpha byte, as hasAlpha is left off.
        for (int32_t i = 0; i < c.fills; ++i) bytes.u8(0x00).u8(0x10).u8(0x20).u8(0x30);
        bytes.u8(c.lineCount[0]);
        if (c.lineCount.size() > 1) bytes.u16(c.lineCount[1]);
        for (int32_t i = 0; i < c.lines; ++i) bytes.u16(20).u8(1).u8(2).u8(3);
        // The widths of the fill and line indices, four bits each, follow the styles and are read
        // by readStyles too.
        bytes.bits(1, 4).bits(1, 4).flush();
        ParsedShape shape(bytes.bytes);
        EXPECT_TRUE(shape.parser->readStyles());
        EXPECT_EQ(shape.parser->fillCount(), c.fills);
        EXPECT_EQ(shape.parser->lineCount(), c.lines);
        EXPECT_EQ(shape.parser->fillsOnHeap(), c.fillsOnHeap);
        EXPECT_EQ(shape.parser->linesOnHeap(), c.linesOnHeap);
        if (c.lines > 0) {
            // Order numbers: fills first, then lines.
            EXPECT_EQ(shape.parser->line(c.lines).fill->order, static_cast<uint32_t>(c.fills + c.lines));
        }
    }
}

// Line widths and miter limits of the second line style form.
TEST(ShapeParserTest, LineStyleWidthsAndMiterLimits) {
    struct Case {
        const char* name;
        uint16_t flags, miter;
        bool morph;
        MATRIX matrix;
        uint16_t width, miterLimit;
    };
    // A matrix whose horizontal scale is zero. The no-scale row expects the plain path to keep the
    // width of 20 and the morph path to give 0.
    MATRIX flatX;
    flatX.fixed.a = 0;
    // Miter limits are 8.8 fixed point: 0x0300 is 3.0, and the given 0x0080 is 0.5, which is
    // raised to 0x0100, or 1.0. The same no-scale flags must yield 4 in a plain shape and 5 in a
    // morph, so the two paths cannot be merged without failing here.
    const Case cases[] = {
        {"both no-scale flags", 0x0006, 0, false, MATRIX(), 4, 0x0300},
        {"both no-scale flags, morph", 0x0006, 0, true, MATRIX(), 5, 0x0300},
        {"miter below one", 0x0020, 0x0080, false, MATRIX(), 20, 0x0100},
        {"bevel join keeps the default", 0x0010, 0, false, MATRIX(), 20, 0x0300},
        {"no-scale under a flattened axis", 0x0004, 0, false, flatX, 20, 0x0300},
        {"no-scale under a flattened axis, morph", 0x0004, 0, true, flatX, 0, 0x0300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeBytes bytes;
        if (c.morph) bytes.u16(0);  // nothing before the end edges' offset is checked here
        bytes.u8(0).u8(1);
        bytes.u16(20);
        // A morph stores the start and end value of a field side by side, here two equal widths
        // and further down two equal colours, so any change of width comes from the flags and not
        // from interpolation.
        if (c.morph) bytes.u16(20);
        bytes.u16(c.flags);
        // The limit word exists only when the join bits, 0x30, say miter. Writing it for the bevel
        // row would shift the colour that follows.
        if ((c.flags & 0x30) == 0x20) bytes.u16(c.miter);
        bytes.u8(0).u8(0).u8(0).u8(0xFF);
        if (c.morph) bytes.u8(0).u8(0).u8(0).u8(0xFF);
        ParsedShape shape(bytes.bytes, c.matrix);
        ShapeParser& parser = *shape.parser;
        parser.lineStyle2 = true;
        parser.hasAlpha = true;
        if (c.morph) {
            // Steps over the leading word, as readMorphStyles begins at the fill count.
            parser.reader().setPosition(2);
            EXPECT_TRUE(parser.readMorphStyles(static_cast<int32_t>(shape.bytes.size())));
        } else {
            EXPECT_TRUE(parser.readStyles());
        }
        ASSERT_EQ(parser.lineCount(), 1);
        EXPECT_EQ(parser.line(1).width, c.width);
        EXPECT_EQ(parser.line(1).miterLimit, c.miterLimit);
    }
}

// Gradient types, spread modes and transparency.
TEST(ShapeParserTest, GradientFills) {
    struct Case {
        const char* name;
        uint8_t type, header;
        uint8_t alpha;
        int32_t storedType;
        bool transparent;
    };
    // The top two bits of the header hold the spread and the low four the number of stops: 0x41 is
    // reflect with one stop, 0x01 is pad with one stop. A reflecting radial is expected to be
    // stored as the focal type. An alpha of 0xFE, one below opaque, is enough to make the fill
    // transparent.
    const Case cases[] = {
        {"radial, reflect", 0x12, 0x41, 0xFF, kGradientFocal, false},
        {"radial, pad", 0x12, 0x01, 0xFF, kGradientRadial, false},
        {"linear with a translucent stop", 0x10, 0x01, 0xFE, kGradientLinear, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeBytes bytes;
        // One fill: the type, a matrix of seven zero bits padded to a byte, the header, one stop
        // (ratio 0, then red, green, blue, alpha), and a line count of 0. The eight zero bits
        // after it are the two index widths.
        bytes.u8(1).u8(c.type).bits(0, 7).flush().u8(c.header).u8(0).u8(1).u8(2).u8(3).u8(c.alpha).u8(0);
        bytes.bits(0, 8);
        ParsedShape shape(bytes.bytes);
        shape.parser->hasAlpha = true;
        EXPECT_TRUE(shape.parser->readStyles());
        const RColor& fill = *shape.parser->fill(1);
        ASSERT_EQ(fill.kind, FillKind::Gradient);
        EXPECT_EQ(fill.data<GradientFill>().gradientType, c.storedType);
        EXPECT_EQ(fill.mode != kModeOpaque, c.transparent);
    }
}

// Edge records, style changes and their index checks.
TEST(ShapeParserTest, EdgesAndStyleChanges) {
    // Two fills, one line; one and two index bits.
    auto styles = [] {
        ShapeBytes bytes;
        bytes.u8(2).u8(0).u8(1).u8(2).u8(3).u8(0).u8(4).u8(5).u8(6).u8(1).u16(20).u8(0).u8(0).u8(0);
        return bytes;
    };
    {
        SCOPED_TRACE("straight edge in device units");
        ShapeBytes bytes = styles();
        // Index widths 2 and 1; a straight general edge of 6-bit deltas, dx 3, dy 1; the end record.
        bytes.bits(2, 4).bits(1, 4).bits(1, 1).bits(1, 1).bits(4, 4).bits(1, 1).bits(3, 6).bits(1, 6).bits(0, 6).flush();
        ParsedShape shape(bytes.bytes);
        ASSERT_TRUE(shape.parser->readStyles());
        EXPECT_EQ(curvesOf(*shape.parser), std::vector<std::string>{"0,0 1,0 3,1 line"});
    }
    struct IndexCase {
        const char* name;
        uint32_t fill0;
        bool lenient;
        int32_t expectedFill0;
        bool failed;
    };
    // The index field is two bits wide, so it can hold 3 although there are only two fills. A
    // strict parser fails on it, a lenient one carries on, and both leave fill0 at 0, so no index
    // past the array remains.
    const IndexCase cases[] = {
        {"fill0 in range", 2, false, 2, false},
        {"fill0 past the count", 3, false, 0, true},
        {"fill0 past the count, lenient", 3, true, 0, false},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeBytes bytes = styles();
        bytes.bits(2, 4).bits(1, 4).bits(0, 1).bits(0x02, 5).bits(c.fill0, 2).bits(0, 6).flush();
        ParsedShape shape(bytes.bytes);
        shape.parser->lenientIndices = c.lenient;
        ASSERT_TRUE(shape.parser->readStyles());
        SCurve curve;
        // The style change is still returned as such when its index was bad; callers have to ask
        // failed() as well.
        EXPECT_EQ(shape.parser->readEdge(curve), ShapeParser::kFill0);
        EXPECT_EQ(shape.parser->fill0, c.expectedFill0);
        EXPECT_EQ(shape.parser->failed(), c.failed);
    }
    {
        SCOPED_TRACE("new styles raise the order numbers");
        ShapeBytes bytes = styles();
        // Flag 0x10 announces new style arrays. They start on a byte boundary, so the bits are
        // flushed before the count is written.
        bytes.bits(2, 4).bits(1, 4).bits(0, 1).bits(0x10, 5).flush();
        bytes.u8(1).u8(0).u8(9).u8(9).u8(9).u8(0).bits(1, 4).bits(0, 4).bits(0, 6).flush();
        ParsedShape shape(bytes.bytes);
        ASSERT_TRUE(shape.parser->readStyles());
        SCurve curve;
        EXPECT_EQ(shape.parser->readEdge(curve), ShapeParser::kNewStyles);
        // The first arrays used numbers 1 to 3, so the new fill gets 4, although its index starts
        // again at 1. The end record read next shows that the new index widths were taken in too.
        EXPECT_EQ(shape.parser->fill(1)->order, 4u);
        EXPECT_EQ(shape.parser->readEdge(curve), ShapeParser::kEndRecord);
        EXPECT_FALSE(shape.parser->failed());
    }
    {
        SCOPED_TRACE("an empty span");
        ParsedShape shape({});
        EXPECT_FALSE(shape.parser->readStyles());
        SCurve curve;
        // An end record is returned even when there is nothing to read, so a loop that waits for
        // one still finishes; failed() tells this from a real end.
        EXPECT_EQ(shape.parser->readEdge(curve), ShapeParser::kEndRecord);
        EXPECT_TRUE(shape.parser->failed());
    }
}

TEST(ShapeParserTest, FarEdgesNeitherWrapNorOverflow) {
    // No styles; a move to x = 2^30 - 1 (31-bit fields), then horizontal lines of the largest delta.
    auto farLines = [](int count) {
        // Each line is a horizontal edge with 17-bit deltas of 65535. One of them takes x from
        // 1073741823 to 1073807358. The sum of the two is above 2147483647, so a midpoint worked
        // out by adding them as int32 would overflow.
        ShapeBytes bytes;
        bytes.u8(0).u8(0).bits(0, 4).bits(0, 4);
        bytes.bits(0, 1).bits(0x01, 5).bits(31, 5).bits(0x3FFFFFFF, 31).bits(0, 31);
        for (int i = 0; i < count; ++i) bytes.bits(1, 1).bits(1, 1).bits(15, 4).bits(0, 2).bits(0xFFFF, 17);
        bytes.bits(0, 6).flush();
        return bytes.bytes;
    };
    const struct {
        int count;
        const char* last;
    } cases[] = {
        // The anchors' sum leaves the int32 range; their midpoint does not.
        {1, "1073741823,0 1073774590,0 1073807358,0 line"},
        // The 16385th delta takes x past the int32 maximum, where it stays.
        {16385, "2147467263,0 2147475455,0 2147483647,0 line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        ParsedShape shape(farLines(c.count));
        ASSERT_TRUE(shape.parser->readStyles());
        const std::vector<std::string> curves = curvesOf(*shape.parser);
        EXPECT_FALSE(shape.parser->failed());
        ASSERT_EQ(curves.size(), static_cast<std::size_t>(c.count));
        EXPECT_EQ(curves.back(), c.last);
    }
}

// Morph styles at the ratios that matter: the start exactly, the middle, and next to the end.
TEST(ShapeParserTest, MorphStylesInterpolateAtTheRatio) {
    struct Case {
        int32_t ratio;
        uint16_t width;
        uint16_t red;
    };
    // The width goes from 20 to 100 and red from 0 to 255. Halfway that is 60 and 127.5, rounded
    // to 128. At 65535 of 65536 the results fall a tiny fraction short of 100 and 255 and must
    // round up to them, not be cut down to 99 and 254.
    const Case cases[] = {{0, 20, 0}, {32768, 60, 128}, {65535, 100, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        ShapeBytes bytes;
        bytes.u16(0).u16(0);  // offset to the end edges (not used here)
        bytes.u8(1).u8(0x00).u8(0).u8(0).u8(0).u8(0xFF).u8(0xFF).u8(0).u8(0).u8(0xFF);
        bytes.u8(1).u16(20).u16(100).u8(0).u8(0).u8(0).u8(0xFF).u8(0).u8(0).u8(0).u8(0xFF);
        ParsedShape shape(bytes.bytes);
        ShapeParser& parser = *shape.parser;
        parser.ratio = c.ratio;
        // Skips the four-byte offset, which is left at zero because the limit for the styles is
        // passed in separately.
        parser.reader().setPosition(4);
        ASSERT_TRUE(parser.readMorphStyles(static_cast<int32_t>(shape.bytes.size())));
        EXPECT_EQ(parser.fill(1)->color.red, c.red);
        EXPECT_EQ(parser.line(1).width, c.width);
    }
    {
        SCOPED_TRACE("a style at the end edges' offset");
        ShapeBytes bytes;
        bytes.u8(1).u8(0x00).u8(0).u8(0).u8(0).u8(0xFF).u8(0xFF).u8(0).u8(0).u8(0xFF).u8(0);
        ParsedShape shape(bytes.bytes);
        // The limit lies right after the fill count, so the first fill would start in the end
        // edges' part. It must be refused although its bytes are present.
        EXPECT_FALSE(shape.parser->readMorphStyles(1));
        EXPECT_TRUE(shape.parser->failed());
    }
}

// Composed morph shapes: styles at the ratios that matter, and both edge lists as their manifest paths.
TEST(ShapeParserTest, ComposedMorphShapesAtTheirRatios) {
    RecordingMovieHost host;
    ScriptPlayer movie(host, "morphs.lmv");
    pushInChunks(movie, readFileBytes(MOVIE_MORPHS), 4096);
    defineCharacters(movie);
    struct Case {
        uint16_t id;
        int32_t ratio;
        uint16_t lineWidth;
        uint16_t fillRed;  // premultiplied
        uint16_t fillAlpha;
        uint8_t firstStopRatio;  // gradients only
    };
    // Morph 1 goes from full red at alpha 128 to alpha 255 without red. Halfway the plain red is
    // 128 and alpha 192, and 128 · 192 / 255 gives 96. Mixing values already multiplied by alpha
    // would give 64, so this row fixes the order: interpolate, then multiply.
    const Case cases[] = {
        {1, 0, 20, 128, 128, 0},
        {1, 32768, 40, 96, 192, 0},
        {1, 65535, 60, 0, 255, 0},
        {2, 0, 5, 0, 0, 0},
        {2, 32768, 7, 0, 0, 50},
        {2, 65535, 10, 0, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "morph " << c.id << " ratio " << c.ratio);
        const CharacterRecord* record = movie.dictionary().find(c.id);
        ASSERT_NE(record, nullptr);
        const int32_t start = static_cast<int32_t>(record->span.data - movie.dataBlock()->data());
        ShapeParser parser(&movie, movie.dataBlock(), start, static_cast<int32_t>(record->span.length), MATRIX());
        parser.hasAlpha = true;
        parser.lineStyle2 = record->tagCode == 84;
        parser.ratio = c.ratio;
        // The offset counts from the byte after its own four bytes, hence start + 4. Reading it
        // also moves the parser to the fill count, where readMorphStyles has to begin.
        const int32_t endEdges = start + 4 + static_cast<int32_t>(parser.reader().readU32());
        ASSERT_TRUE(parser.readMorphStyles(endEdges));
        EXPECT_EQ(parser.line(1).width, c.lineWidth);
        const RColor& fill = *parser.fill(1);
        if (fill.kind == FillKind::Gradient) {
            const auto& gradient = fill.data<GradientFill>();
            EXPECT_EQ(gradient.gradientType, kGradientFocal);  // radial with a reflecting spread
            EXPECT_EQ(gradient.stops.ratios[0], c.firstStopRatio);
            EXPECT_EQ(parser.line(1).miterLimit, 0x0100);
        } else {
            EXPECT_EQ(fill.color.red, c.fillRed);
            EXPECT_EQ(fill.color.alpha, c.fillAlpha);
        }
    }
    // Morph 1's edges: the start list after the styles, the end list at the offset.
    const CharacterRecord* record = movie.dictionary().find(1);
    const int32_t start = static_cast<int32_t>(record->span.data - movie.dataBlock()->data());
    ShapeParser startEdges(&movie, movie.dataBlock(), start, static_cast<int32_t>(record->span.length), MATRIX());
    startEdges.hasAlpha = true;
    const int32_t endOffset = start + 4 + static_cast<int32_t>(startEdges.reader().readU32());
    ASSERT_TRUE(startEdges.readMorphStyles(endOffset));
    // readMorphStyles ends with the styles, so the index widths ahead of the start edges must be
    // read before the first edge.
    startEdges.readIndexWidths();
    EXPECT_EQ(curvesOf(startEdges), (std::vector<std::string>{"0,0 1000,0 2000,0 line", "2000,0 2000,1000 2000,2000 line",
                                                              "2000,2000 1000,2400 0,2000", "0,2000 0,1000 0,0 line"}));
    ShapeParser endEdges(&movie, movie.dataBlock(), endOffset, static_cast<int32_t>(record->span.length) - (endOffset - start),
                         MATRIX());
    // The end list has no styles of its own, so this parser's counts are zero and any index other
    // than 0 would be past them. Lenient reading turns such an index into 0 instead of failing.
    endEdges.lenientIndices = true;
    endEdges.readIndexWidths();
    // Both lists hold four edges in the same order and of the same kinds, so the start and end
    // forms can be paired one by one.
    EXPECT_EQ(curvesOf(endEdges), (std::vector<std::string>{"200,0 2100,0 4000,0 line", "4000,0 4000,500 4000,1000 line",
                                                            "4000,1000 2000,1600 0,1000", "0,1000 100,500 200,0 line"}));
    EXPECT_FALSE(endEdges.failed());
}

}  // namespace
}  // namespace lumio::testing
