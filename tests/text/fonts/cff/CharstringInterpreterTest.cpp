/*
 * Runs single-glyph CFF fonts through the charstring interpreter and checks status, width, stems
 * and the number of lines drawn. Small helpers spell glyph programs as bytes, makeCff wraps them
 * in a font, and runGlyph builds table, font, hint state and outline builder, then copies the
 * results out before releasing them. interpretCharstring returns the width and not an error:
 * failures arrive in the status handed over when the font was opened and the hint state was
 * initialised.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/text/fonts/FontTestSupport.h"
#include "tests/text/fonts/cff/CffTestFont.h"
#include "text/fonts/cff/CffOperandStack.h"
#include "text/fonts/cff/CharstringInterpreter.h"

namespace lumio::fonts {
namespace {

using testing::ByteList;

// Charstring operands and operators.
ByteList n(int32_t v) {
    // One byte covers -107 to 107. The two-byte forms start at 108 either way: 500 - 108 = 392 = 1
    // * 256 + 136 gives 248, 136, and -500 gives 252, 136.
    if (v >= -107 && v <= 107) return {static_cast<uint8_t>(v + 139)};
    if (v >= 108 && v <= 1131) return {static_cast<uint8_t>((v - 108) / 256 + 247), static_cast<uint8_t>((v - 108) % 256)};
    if (v <= -108 && v >= -1131) {
        return {static_cast<uint8_t>((-v - 108) / 256 + 251), static_cast<uint8_t>((-v - 108) % 256)};
    }
    // Byte 28 carries 16 bits, so values outside -32768 to 32767 would lose their upper bits.
    return {28, static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}
ByteList cs(std::initializer_list<ByteList> parts) { return testing::join(parts); }
ByteList repeat(const ByteList& b, int times) {
    ByteList out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), b.begin(), b.end());
    return out;
}
const ByteList hstem{1}, rmoveto{21}, rlineto{5}, callsubr{10}, callgsubr{29}, ret{11}, endchar{14}, hintmask{19},
    cntrmask{20};
// fixedOne is 1.0 in the five-byte 16.16 form. The value is whole but its type is not integer,
// which is what the test of a bad subroutine number needs.
const ByteList add{12, 10}, fixedOne{255, 0, 1, 0, 0};

// Counts the segments the builder hands on.
class SegmentCounter final : public PathSink {
public:
    int moves = 0, lines = 0, cubics = 0;
    void move(const PathSegment&) override { ++moves; }
    void line(const PathSegment&) override { ++lines; }
    void quadratic(const PathSegment&) override {}
    void cubic(const PathSegment&) override { ++cubics; }
};

struct RunResult {
    FontStatus status = 0;
    int32_t width = 0;
    int lines = 0;
    uint32_t hStems = 0;
    std::vector<bool> stemFixed;  // per horizontal stem: a map has fixed its device edges
    std::vector<int32_t> stemEdges;  // per horizontal stem: bottom, then top
    bool drawingMaskPending = false;
};

// darken: the stem darkening's offset in 16.16 character space, both ways (0: none).
RunResult runGlyph(const ByteList& cffBytes, bool hinting = false, int32_t darken = 0) {
    testing::TestAllocator allocator;
    RunResult result;
    SfntTable* table = SfntTable::createMemoryTable(allocator, &result.status, cffBytes.data(), cffBytes.size());
    CffFont* font = table ? openCffFont(allocator, &result.status, *table) : nullptr;
    if (font) {
        CharstringStream stream;
        if (openCharstring(*font, 0, stream) == 0) {
            CffTransform transform;
            transform.hintingEnabled = hinting;
            transform.darkenX = transform.darkenY = darken;
            // An offset of 0 turns darkening off altogether, not just down to a shift of zero.
            transform.darkeningActive = darken != 0;
            transform.sx = transform.sy = int64_t{1} << 28;  // a quarter of a pixel per unit
            HintState hints;
            // The order matters: the state gets its allocator first, is then reset for a transform
            // that is already filled in, and only then goes to the builder.
            initHintState(hints, allocator, &result.status);
            Blues blues;
            resetHintState(hints, transform, blues);
            SegmentCounter sink;
            OutlineBuilder builder(sink, transform, hints);
            result.width = interpretCharstring(*font, stream, builder, hints);
            result.lines = sink.lines;
            result.hStems = hints.hStemCount();
            // Stems are copied here because they belong to the hint state, which is released
            // below.
            for (uint32_t i = 0; i < result.hStems; ++i) {
                result.stemFixed.push_back(hints.hStem(i)->edgesFixed != 0);
                result.stemEdges.insert(result.stemEdges.end(), {hints.hStem(i)->bottom, hints.hStem(i)->top});
            }
            result.drawingMaskPending = hints.mask.changed;
            releaseHintState(hints);
        }
        releaseCffFont(font);
    }
    releaseTable(table);
    // Also checked after glyphs that fail, so ending one early must not leak.
    EXPECT_EQ(allocator.live(), 0);
    return result;
}

// Local subroutine i calls subroutine i + 1 `fanOut` times; the last one draws nothing.
std::vector<ByteList> subroutineTree(int levels, int fanOut) {
    std::vector<ByteList> subrs;
    for (int i = 0; i < levels; ++i) {
        // With so few subroutines the bias is 107, so operand i + 1 - 107 calls subroutine i + 1.
        // For 10 levels and a fan-out of 7 the last one would be entered 7^9 = 40353607 times,
        // from only 136 bytes of subroutines.
        subrs.push_back(i + 1 < levels ? cs({repeat(cs({n(i + 1 - 107), callsubr}), fanOut), ret}) : cs({ret}));
    }
    return subrs;
}

TEST(CharstringInterpreter, ErrorsAndLimitsEndTheGlyphWithTheirCodes) {
    using namespace charstring_codes;
    // Draws three sides; the fourth is left to the implicit close.
    const ByteList square = cs({n(10), n(10), rmoveto, n(100), n(0), n(0), n(100), n(-100), n(0), rlineto});
    // 24 stems take 48 operands, which the stack still accepts; a 49th overflows it.
    const ByteList stems24 = repeat(cs({n(10), n(5)}), 24);
    struct Case {
        const char* label;
        ByteList cff;
        FontStatus status;
    };
    // Several cases sit right at a limit. Ten nested calls are allowed, so the tree of 10 levels
    // meets the budget and not the depth check. Four times 24 stems and one more make 97, which
    // needs 13 mask bytes. Operand 0 plus the bias of 107 asks for subroutine 107 of a list of
    // one. After add the stack is empty, so rmoveto finds no arguments.
    const Case cases[] = {
        {"a plain square", testing::makeCff({cs({square, endchar})}), 0},
        {"no endchar finishes as if it were there", testing::makeCff({square}), 0},
        {"endchar with accent arguments", testing::makeCff({cs({n(1), n(2), n(3), n(4), endchar})}), kAccentEndchar},
        {"return outside a subroutine", testing::makeCff({cs({ret})}), kReturnAtTop},
        {"endless recursion stops at the eleventh call",
         testing::makeCff({cs({n(-107), callsubr})}, {}, {cs({n(-107), callsubr})}), kCallDepth},
        {"missing global subroutine", testing::makeCff({cs({n(5), callgsubr})}), kGlobalSubr},
        {"missing local subroutine", testing::makeCff({cs({n(0), callsubr})}, {}, {cs({ret})}), kLocalSubr},
        {"subroutine number that is not an integer", testing::makeCff({cs({fixedOne, callsubr})}, {}, {cs({ret})}),
         kStackPopInteger},
        {"operand stack overflow", testing::makeCff({cs({repeat(n(1), 49), endchar})}), kStackFullInteger},
        {"hint mask over 97 stems",
         testing::makeCff({cs({stems24, hstem, stems24, hstem, stems24, hstem, stems24, hstem, n(1), n(1), hstem,
                              hintmask, ByteList(13, 0xFF), endchar})}),
         kTooManyStems},
        {"arithmetic escapes clear the stack", testing::makeCff({cs({n(1), n(2), add, rmoveto, endchar})}),
         kStackArgument},
        {"operation budget of a hostile subroutine tree",
         testing::makeCff({cs({n(-107), callsubr, endchar})}, {}, subroutineTree(10, 7)), kBudget},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runGlyph(c.cff).status, c.status) << c.label;
    }
}

TEST(CharstringInterpreter, WidthsAndStems) {
    // Private DICT with a nominal width of 500 (operator 21) and a default width of 250 (operator
    // 20).
    const ByteList nominal = testing::join({testing::dictInt(500), {21}, testing::dictInt(250), {20}});
    struct Case {
        const char* label;
        ByteList glyph;
        int32_t width;
        uint32_t stems;
    };
    // A width is one operand more than the operator needs, placed first and relative to the
    // nominal width: 30 ahead of hstem's pair gives 500 + 30 = 530, and -3 ahead of rmoveto's two
    // gives 497. Without one the default applies. A hint mask closes the stem list, so a later
    // hstem leaves the count at 1.
    const Case cases[] = {
        {"hstem with three values sets the width", cs({n(30), n(10), n(20), hstem, endchar}), 530, 1},
        {"default width without a width operand", cs({n(10), n(20), hstem, endchar}), 250, 1},
        {"endchar with one value", cs({n(7), endchar}), 507, 0},
        {"move with a width below its arguments", cs({n(-3), n(1), n(2), rmoveto, endchar}), 497, 0},
        {"hstem after a hintmask adds nothing",
         cs({n(10), n(20), hstem, hintmask, ByteList{0x80}, n(40), n(5), hstem, endchar}), 250, 1},
    };
    for (const Case& c : cases) {
        const RunResult result = runGlyph(testing::makeCff({c.glyph}, {}, {}, nominal));
        EXPECT_EQ(result.status, 0) << c.label;
        EXPECT_EQ(result.width, c.width << 16) << c.label;
        EXPECT_EQ(result.hStems, c.stems) << c.label;
    }
}

// Stem edges and pen positions are running sums of the operands: a damaged glyph's sums stop at the
// fixed range instead of overflowing.
TEST(CharstringInterpreter, RunningSumsSaturateAtTheFixedRange) {
    const ByteList largest{255, 0x7F, 0xFF, 0, 0};  // 32767.0
    // The four stem operands make two stems. The first starts at 32767.0 and its top no longer
    // fits, so that top and both edges of the second stay at INT32_MAX.
    const ByteList glyph = cs({largest, largest, largest, largest, hstem, largest, largest, rmoveto, largest, largest,
                               largest, largest, largest, largest, rlineto, endchar});
    const RunResult result = runGlyph(testing::makeCff({glyph}));
    EXPECT_EQ(result.status, 0);
    // The first line reaches the corner of the range, where the others stay; the close comes back.
    EXPECT_EQ(result.lines, 2);
    EXPECT_EQ(result.stemEdges, (std::vector<int32_t>{0x7FFF0000, INT32_MAX, INT32_MAX, INT32_MAX}));
}

// A darkened line that ends at the edge of the fixed range, joined to the next one: the join's
// reduced coordinates are computed without overflowing (UBSan stopped there on the saturated corner).
TEST(CharstringInterpreter, AJoinAtTheEdgeOfTheFixedRangeIsComputedWithoutOverflow) {
    const ByteList largest{255, 0x7F, 0xFF, 0, 0};  // 32767.0
    const ByteList minusLargest{255, 0x80, 0x01, 0, 0};  // -32767.0
    // From (32767, 32767) the first line runs right into the limit, the second drops to y = 0, and
    // the third goes back to just under x = 1, because the saturated corner lies a fraction below
    // 32768.
    const ByteList glyph =
        cs({largest, largest, rmoveto, largest, n(0), n(0), minusLargest, minusLargest, n(0), rlineto, endchar});
    // Hinting stays off; the darkening is 1.0 in character space, which sets the lines apart so
    // that they need joining.
    const RunResult result = runGlyph(testing::makeCff({glyph}), false, 1 << 16);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.lines, 7);  // three lines and the close, and a connecting line at each join
}

// A counter mask's map draws nothing, but fixes the device edges of the stems it selects, which
// later maps keep; it leaves a pending drawing mask pending.
TEST(CharstringInterpreter, CounterMaskFixesTheStemsItSelects) {
    // Operands are running differences, giving stems from 10 to 30 and from 70 to 90.
    const ByteList twoStems = cs({n(10), n(20), n(40), n(20), hstem});
    struct Case {
        const char* label;
        ByteList glyph;
        std::vector<bool> fixed;
        bool drawingMaskPending;
    };
    // Mask bits count from the top: 0x80 selects the first stem, 0x40 the second and 0xC0 both. In
    // the third case the second stem stays unfixed although the drawing mask selects it, because
    // the glyph ends without drawing and that mask is still pending.
    const Case cases[] = {
        {"counter mask over the first stem", cs({twoStems, cntrmask, ByteList{0x80}, endchar}), {true, false}, false},
        {"counter mask over both", cs({twoStems, cntrmask, ByteList{0xC0}, endchar}), {true, true}, false},
        {"counter mask after a drawing mask",
         cs({twoStems, hintmask, ByteList{0x40}, cntrmask, ByteList{0x80}, endchar}), {true, false}, true},
        {"drawing mask alone fixes nothing before drawing", cs({twoStems, hintmask, ByteList{0x80}, endchar}),
         {false, false}, true},
    };
    for (const Case& c : cases) {
        // Hinting has to be on here, since the device edges are fixed by a hint map.
        const RunResult result = runGlyph(testing::makeCff({c.glyph}), true);
        EXPECT_EQ(result.status, 0) << c.label;
        EXPECT_EQ(result.stemFixed, c.fixed) << c.label;
        EXPECT_EQ(result.drawingMaskPending, c.drawingMaskPending) << c.label;
    }
}

}  // namespace
}  // namespace lumio::fonts
