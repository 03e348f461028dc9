#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "text/fonts/truetype/TrueTypeCodes.h"
#include "text/fonts/truetype/TrueTypeInterpreter.h"

namespace lumio::fonts::truetype {
namespace {

using Code = std::vector<uint8_t>;

// Opcodes the programs below are written with.
enum : uint8_t {
    SVTCA_Y = 0x00, SVTCA_X = 0x01, SPVTCA_X = 0x03, SFVTCA_Y = 0x04, SPVTL_0 = 0x06, SFVFS = 0x0B, GPV = 0x0C,
    ISECT = 0x0F, SRP0 = 0x10, SRP1 = 0x11, SRP2 = 0x12, SZP0 = 0x13, SZPS = 0x16, SLOOP = 0x17, RTG = 0x18,
    RTHG = 0x19, ELSE = 0x1B, JMPR = 0x1C, DUP = 0x20, POP = 0x21, SWAP = 0x23, DEPTH = 0x24, CINDEX = 0x25,
    MINDEX = 0x26, LOOPCALL = 0x2A, CALL = 0x2B, FDEF = 0x2C, ENDF = 0x2D, MDAP_R = 0x2F, IUP_X = 0x31,
    SHP_RP2 = 0x32, SHPIX = 0x38, MIAP_R = 0x3F, NPUSHB = 0x40, WS = 0x42, RS = 0x43, RCVT = 0x45, GC_CUR = 0x46,
    MD_CUR = 0x49, DEBUG = 0x4F, IF = 0x58, EIF = 0x59, DELTAP1 = 0x5D, SDB = 0x5E, SDS = 0x5F, DIV = 0x62,
    MUL = 0x63, ROUND_GREY = 0x68, NROUND = 0x6C, SROUND = 0x76, SANGW = 0x7E, AA = 0x7F, FLIPRGOFF = 0x82,
    GETINFO = 0x88, ROLL = 0x8A, INSTCTRL = 0x8E, PUSHB_1 = 0xB0, PUSHB_2 = 0xB1, PUSHB_3 = 0xB2, PUSHB_4 = 0xB3,
    PUSHW_1 = 0xB8, PUSHW_2 = 0xB9, MIRP_ROUND_RP0 = 0xF4, MIRP_ROUND = 0xE4,
};

// A per-size interpreter state over arrays of its own: a 12-pixel 2048-unit size, 10 CVT entries
// of 64, 16 storage slots, 8 functions, a twilight zone of 4 points and a glyph zone of a square
// contour of 4 points followed by 4 free points.
struct Rig {
    static constexpr int kPoints = 8, kTwilight = 4;
    MaxProfile maxp{};
    std::vector<int32_t> stack = std::vector<int32_t>(64);
    std::vector<int32_t> storage = std::vector<int32_t>(16);
    std::vector<int32_t> cvt = std::vector<int32_t>(10, 64);
    std::vector<Definition> functions = std::vector<Definition>(8);
    std::vector<Definition> idefs = std::vector<Definition>(4);
    GlobalState global;
    struct Arrays {
        std::vector<int32_t> x, y, sx, sy, ux, uy;
        std::vector<uint8_t> on, touch, reversal;
        std::vector<uint16_t> starts, ends;
    } glyphArrays, twilightArrays;
    Zone glyph, twilight;
    RunRequest request;
    Code fontProgram, controlProgram;

    static void makeZone(Zone& z, Arrays& a, int points, int contourEnd) {
        for (auto* v : {&a.x, &a.y, &a.sx, &a.sy, &a.ux, &a.uy}) v->assign(points, 0);
        a.on.assign(points, 1);
        a.touch.assign(points, 0);
        a.reversal.assign(1, 0);
        a.starts.assign(1, 0);
        a.ends.assign(1, static_cast<uint16_t>(contourEnd));
        z.x = a.x.data(), z.y = a.y.data(), z.scaledX = a.sx.data(), z.scaledY = a.sy.data();
        z.unitX = a.ux.data(), z.unitY = a.uy.data(), z.onCurve = a.on.data(), z.touch = a.touch.data();
        z.reversal = a.reversal.data(), z.contourStarts = a.starts.data(), z.contourEnds = a.ends.data();
        z.contourCount = 1;
        z.pointCount = static_cast<uint16_t>(points);
    }

    Rig() {
        maxp.maxStorage = 16;
        maxp.maxFunctionDefs = 8;
        maxp.maxInstructionDefs = 4;
        maxp.maxStackElements = 64;
        maxp.maxContours = 4;
        maxp.maxTwilightPoints = kTwilight;
        global.maxp = &maxp;
        global.stackBase = stack.data();
        global.stackLimit = stack.data() + stack.size();
        global.storage = storage.data();
        global.cvt = cvt.data();
        global.cvtCount = static_cast<uint16_t>(cvt.size());
        global.functions = functions.data();
        global.instructionDefs = idefs.data();
        global.ppem = 12;
        global.pointSize = 12;
        chooseScale(global.xScale, 12 << 16, int64_t{2048} << 16);
        global.yScale = global.cvtScale = global.xScale;
        setGraphicsStateDefaults(global, 92682);
        makeZone(twilight, twilightArrays, kTwilight, kTwilight - 1);
        makeZone(glyph, glyphArrays, kPoints, 3);
        // A 2-pixel square at (64, 64); the same in scaled coordinates and in font units (x 1/10.67).
        const int32_t xs[4] = {64, 192, 192, 64}, ys[4] = {64, 64, 192, 192};
        for (int i = 0; i < 4; ++i) {
            glyph.x[i] = glyph.scaledX[i] = xs[i];
            glyph.y[i] = glyph.scaledY[i] = ys[i];
            glyph.unitX[i] = xs[i] * 2048 / (12 * 64);
            glyph.unitY[i] = ys[i] * 2048 / (12 * 64);
        }
    }

    int32_t runFont(const Code& code) {
        fontProgram = code;
        global.fontProgram = fontProgram.data();
        global.fontProgramLength = static_cast<uint32_t>(fontProgram.size());
        return runFontProgram(twilight, glyph, global, request);
    }
    int32_t runControl(const Code& code) {
        controlProgram = code;
        global.controlValueProgram = controlProgram.data();
        global.controlValueProgramLength = static_cast<uint32_t>(controlProgram.size());
        return runControlValueProgram(twilight, glyph, global, request);
    }
    int32_t runGlyph(const Code& code) {
        global.defaults = global.current;
        return runGlyphProgram(twilight, glyph, code.data(), static_cast<uint32_t>(code.size()), global, request).error;
    }
};

// Appends `PUSHB n, values..., WS`-free code that stores the top of the stack into storage[slot].
Code storeTopIn(uint8_t slot) { return {PUSHB_1, slot, SWAP, WS}; }

Code concat(std::initializer_list<Code> parts) {
    Code out;
    for (const Code& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Glyph programs that leave their result on the stack's top, stored into storage[0], or fail.
TEST(TrueTypeInterpreter, StackArithmeticAndBranchesGiveTheirResultsOrCodes) {
    struct Case {
        const char* label;
        Code code;  // a succeeding program's result is stored into storage[0] by an appended store
        int32_t error;
        int32_t result;
    };
    const Case cases[] = {
        {"PUSHW of 0x8000 is -32768", {PUSHW_1, 0x80, 0x00}, 0, -32768},
        {"NPUSHB short of its 5 bytes pushes nothing", {NPUSHB, 5, 1, 2, 3}, kTTInlineData, 0},
        {"DIV by zero", {PUSHB_2, 1, 0, DIV}, kTTDivideByZero, 0},
        {"DIV of 0x10000000 by 1 saturates",
         {PUSHW_2, 0x40, 0x00, 0x40, 0x00, MUL, PUSHW_1, 0x10, 0x00, MUL, PUSHB_1, 1, DIV}, 0, 0x7FFFFFFF},
        {"DIV of -192 by 128", {PUSHW_2, 0xFF, 0x40, 0x00, 0x80, DIV}, 0, -96},
        {"MUL of 64 and 64", {PUSHB_2, 64, 64, MUL}, 0, 64},
        {"MUL of -1 and 32", {PUSHW_2, 0xFF, 0xFF, 0x00, 0x20, MUL}, 0, 0},
        {"MUL of 100000 and -100000 is exact in 64 bits",
         {PUSHW_2, 0x06, 0x40, 0x0F, 0xA0, MUL, PUSHW_2, 0xF9, 0xC0, 0x0F, 0xA0, MUL, MUL}, 0, -156250000},
        {"SWAP with one value", {PUSHB_1, 1, SWAP}, kTTStackUnderflow, 0},
        {"CINDEX 1 copies the new top", {PUSHB_3, 7, 9, 1, CINDEX}, 0, 9},
        {"MINDEX 2 moves the deeper value up", {PUSHB_3, 7, 9, 2, MINDEX}, 0, 7},
        {"MINDEX 2 removes the moved value", {PUSHB_3, 7, 9, 2, MINDEX, DEPTH}, 0, 2},
        {"CINDEX beyond the values", {PUSHB_2, 7, 5, CINDEX}, kTTStackUnderflow, 0},
        {"IF 0 without EIF", {PUSHB_1, 0, IF, PUSHB_1, 1}, kTTMissingEif, 0},
        {"IF 0 with ELSE as the last byte", {PUSHB_1, 0, IF, ELSE}, kTTMissingEif, 0},
        {"IF 0 takes the ELSE branch", {PUSHB_1, 0, IF, PUSHB_1, 1, ELSE, PUSHB_1, 2, EIF}, 0, 2},
        {"JMPR before the start", {PUSHW_1, 0xFF, 0x00, JMPR}, kTTJumpBeforeStart, 0},
        {"RCVT within 256 beyond the CVT reads 0", {PUSHB_1, 200, RCVT}, 0, 0},
        {"RCVT 300", {PUSHW_1, 0x01, 0x2C, RCVT}, kTTCvtIndex, 0},
        {"GETINFO 1 reports version 37", {PUSHB_1, 1, GETINFO}, 0, 37},
        {"RTHG rounds 0 to 32", {RTHG, PUSHB_1, 0, ROUND_GREY}, 0, 32},
        {"RTHG rounds -10 to -32", {RTHG, PUSHW_1, 0xFF, 0xF6, ROUND_GREY}, 0, -32},
        {"SROUND 0x48 rounds 95 to 64", {PUSHB_2, 95, 0x48, SROUND, ROUND_GREY}, 0, 64},
        {"SROUND 0x48 rounds 96 to 128", {PUSHB_2, 96, 0x48, SROUND, ROUND_GREY}, 0, 128},
        {"FLIPRGOFF is refused", {FLIPRGOFF}, kTTBadOpcode, 0},
        {"NROUND is refused", {PUSHB_1, 1, NROUND}, kTTBadOpcode, 0},
        {"SANGW is refused", {SANGW}, kTTBadOpcode, 0},
        {"AA is refused", {AA}, kTTBadOpcode, 0},
        {"DEBUG is refused", {DEBUG}, kTTBadOpcode, 0},
        {"ENDF outside a definition", {ENDF}, kTTBadOpcode, 0},
        {"an undefined opcode without IDEF", {0x91}, kTTBadOpcode, 0},
        {"FDEF in a glyph program", {PUSHB_1, 0, FDEF, ENDF}, kTTFdefInGlyph, 0},
        {"a negative DELTAP count is refused", {PUSHW_1, 0xFF, 0xFF, DELTAP1}, kTTStackUnderflow, 0},
        {"DELTAP below the delta base consumes its pairs", {PUSHB_4, 5, 0x38, 0, 1, DELTAP1, DEPTH}, 0, 1},
        {"WS beyond the storage", {PUSHB_2, 16, 1, WS}, kTTStorageIndex, 0},
        {"SZP0 of zone 2", {PUSHB_1, 2, SZP0}, kTTZoneNumber, 0},
        {"CALL of an undefined function", {PUSHB_1, 3, CALL}, kTTUndefinedFunction, 0},
        {"CALL beyond the function table", {PUSHB_1, 8, CALL}, kTTFunctionNumber, 0},
        {"MDAP of a point beyond the zone", {PUSHB_1, 8, MDAP_R}, kTTPointRange, 0},
    };
    for (const Case& c : cases) {
        Rig rig;
        const int32_t error = rig.runGlyph(c.error == 0 ? concat({c.code, storeTopIn(0)}) : c.code);
        EXPECT_EQ(error, c.error) << c.label;
        if (c.error == 0) {
            EXPECT_EQ(rig.storage[0], c.result) << c.label;
        } else {
            EXPECT_EQ(rig.request.flags & kTTGlyphProgramError, kTTGlyphProgramError) << c.label;
        }
    }
}

// Definitions, calls and the budgets that end runaway programs.
TEST(TrueTypeInterpreter, DefinitionsCallsAndBudgets) {
    {
        // A second FDEF of a number replaces the first.
        Rig rig;
        ASSERT_EQ(rig.runFont({PUSHB_1, 1, FDEF, PUSHB_1, 10, ENDF, PUSHB_1, 1, FDEF, PUSHB_1, 20, ENDF}), 0);
        EXPECT_EQ(rig.runGlyph(concat({{PUSHB_1, 1, CALL}, storeTopIn(0)})), 0);
        EXPECT_EQ(rig.storage[0], 20);
    }
    {
        // LOOPCALL with a count of 0 calls nothing but still checks the number.
        Rig rig;
        ASSERT_EQ(rig.runFont({PUSHB_1, 1, FDEF, PUSHB_1, 10, ENDF}), 0);
        EXPECT_EQ(rig.runGlyph(concat({{PUSHB_2, 0, 1, LOOPCALL, DEPTH}, storeTopIn(0)})), 0);
        EXPECT_EQ(rig.storage[0], 0);
        EXPECT_EQ(rig.runGlyph({PUSHB_2, 0, 9, LOOPCALL}), kTTFunctionNumber);
    }
    {
        // An instruction other than a definition or a push at the font program's top level.
        Rig rig;
        EXPECT_EQ(rig.runFont({PUSHB_1, 1, FDEF, ENDF, PUSHB_1, 1, DUP}), kTTFontProgramTopLevel);
        EXPECT_EQ(rig.functions[1].program, 1) << "definitions made before the error stay";
        EXPECT_EQ(rig.request.flags & kTTPreProgramError, kTTPreProgramError);
    }
    {
        // An IDEF gives an undefined opcode its meaning.
        Rig rig;
        ASSERT_EQ(rig.runFont({PUSHB_1, 0x91, 0x89, PUSHB_1, 33, ENDF}), 0);
        EXPECT_EQ(rig.runGlyph(concat({{0x91}, storeTopIn(0)})), 0);
        EXPECT_EQ(rig.storage[0], 33);
    }
    {
        // Recursion stops at the call depth, an endless jump at the jump budget, an endless
        // LOOPCALL at the instruction budget.
        Rig rig;
        ASSERT_EQ(rig.runFont({PUSHB_1, 0, FDEF, PUSHB_1, 0, CALL, ENDF,                      // 0 calls itself
                               PUSHB_1, 1, FDEF, PUSHW_1, 0x7F, 0xFF, PUSHB_1, 2, LOOPCALL, ENDF,  // 1 runs 2 32767 times
                               PUSHB_1, 2, FDEF, PUSHB_1, 0, POP, ENDF}),
                  0);
        EXPECT_EQ(rig.runGlyph({PUSHB_1, 0, CALL}), kTTCallDepth);
        EXPECT_EQ(rig.runGlyph({PUSHW_1, 0xFF, 0xFD, JMPR}), kTTJumpBudget);
        EXPECT_EQ(rig.runGlyph({PUSHW_1, 0x7F, 0xFF, PUSHB_1, 1, LOOPCALL}), kTTInstructionBudget);
    }
    {
        // INSTCTRL(1, 1) in the control value program makes glyph programs report success unrun.
        Rig rig;
        ASSERT_EQ(rig.runControl({PUSHB_2, 1, 1, INSTCTRL}), 0);
        EXPECT_EQ(rig.request.flags & kTTGridFitInhibited, kTTGridFitInhibited);
        EXPECT_EQ(rig.runGlyph({PUSHB_1, 0, JMPR}), 0);
    }
    {
        // Below 2 pixels per em no program but the font program runs.
        Rig rig;
        rig.global.ppem = 1;
        EXPECT_EQ(rig.runGlyph({DEBUG}), 0);
    }
}

// The queries report the size and the transformation: GETINFO's rotated and stretched bits, and
// under non-square scaling the ppem along the projection vector.
TEST(TrueTypeInterpreter, QueriesReportSizeAndTransformation) {
    struct Case {
        const char* label;
        bool rotated, stretched;
        int32_t xRatio;  // 16.16; not 1.0 makes the scaling non-square
        Code code;
        int32_t result;
    };
    const Case cases[] = {
        {"GETINFO 0x27 upright", false, false, 0x10000, {PUSHB_1, 0x27, GETINFO}, 37},
        {"GETINFO 0x27 rotated and stretched", true, true, 0x10000, {PUSHB_1, 0x27, GETINFO}, 37 | 0x100 | 0x200},
        {"GETINFO 1 ignores the transformation bits", true, true, 0x10000, {PUSHB_1, 1, GETINFO}, 37},
        {"MPPEM", false, false, 0x10000, {0x4B}, 12},
        {"MPPEM along a squeezed x axis", false, true, 0x8000, {SVTCA_X, 0x4B}, 6},
        {"MPPEM along the full y axis", false, true, 0x8000, {SVTCA_Y, 0x4B}, 12},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.global.rotated = c.rotated;
        rig.global.stretched = c.stretched;
        rig.global.xRatio = c.xRatio;
        rig.global.squareScaling = c.xRatio == 0x10000;
        ASSERT_EQ(rig.runGlyph(concat({c.code, storeTopIn(0)})), 0) << c.label;
        EXPECT_EQ(rig.storage[0], c.result) << c.label;
    }
}

// Point instructions on the square of the rig.
TEST(TrueTypeInterpreter, PointMovesInterpolationAndIntersection) {
    {
        // MDAP rounds a point to the grid along x; IUP shifts the untouched ones with it.
        Rig rig;
        rig.glyph.x[0] = rig.glyph.scaledX[0] = 70;
        EXPECT_EQ(rig.runGlyph({SVTCA_X, PUSHB_1, 0, MDAP_R, IUP_X}), 0);
        EXPECT_EQ(rig.glyph.x[0], 64);
        // The one touched point shifts every other point of the contour by its own shift.
        EXPECT_EQ(rig.glyph.x[1], 192 - 6);
        EXPECT_EQ(rig.glyph.x[3], 64 - 6);
    }
    {
        // SLOOP 0 makes SHP pop nothing and move nothing; the loop is one again afterwards.
        Rig rig;
        EXPECT_EQ(rig.runGlyph(concat({{PUSHB_2, 5, 0, SLOOP, SHP_RP2, DEPTH}, storeTopIn(0)})), 0);
        EXPECT_EQ(rig.storage[0], 1);
    }
    {
        // SPVTL with two coincident points gives the x axis.
        Rig rig;
        rig.glyph.x[5] = rig.glyph.x[4], rig.glyph.y[5] = rig.glyph.y[4];
        EXPECT_EQ(rig.runGlyph(concat({{SVTCA_Y, PUSHB_2, 4, 5, SPVTL_0, GPV, POP}, storeTopIn(0)})), 0);
        EXPECT_EQ(rig.storage[0], 0x4000);
    }
    {
        // ISECT of two parallel lines lands on the mean of the two segment midpoints.
        Rig rig;
        // Lines 0-1 (y = 64) and 3-2 (y = 192); the result goes to point 4.
        EXPECT_EQ(rig.runGlyph({PUSHB_1, 4, PUSHB_4, 0, 1, 3, 2, ISECT}), 0);
        EXPECT_EQ(rig.glyph.x[4], 128);
        EXPECT_EQ(rig.glyph.y[4], 128);
        EXPECT_EQ(rig.glyph.touch[4], 3);
    }
    {
        // A twilight point placed by MIAP takes the CVT distance along pv.
        Rig rig;
        rig.cvt[2] = 100;
        EXPECT_EQ(rig.runGlyph({SVTCA_Y, PUSHB_1, 0, SZP0, PUSHB_2, 1, 2, MIAP_R}), 0);
        EXPECT_EQ(rig.twilight.y[1], 128);
        EXPECT_EQ(rig.twilight.scaledY[1], 100);
    }
    {
        // MIRP along x on the axis fast path and on the general path give the same point.
        Rig fast, general;
        const Code link = {PUSHB_1, 0, SRP0, PUSHB_2, 1, 3, MIRP_ROUND};
        fast.cvt[3] = 130;
        general.cvt[3] = 130;
        ASSERT_EQ(fast.runGlyph(concat({{SVTCA_X}, link})), 0);
        ASSERT_EQ(general.runGlyph(concat({{SVTCA_X, SFVTCA_Y, PUSHW_2, 0x40, 0x00, 0x00, 0x00, SFVFS, SPVTCA_X}, link})), 0);
        EXPECT_EQ(fast.glyph.x[1], 64 + 128);
        EXPECT_EQ(general.glyph.x[1], fast.glyph.x[1]);
    }
    {
        // DELTAP1 at 12 pixels with delta base 9: selector 0x38 moves by +1 step of 1/8 pixel.
        Rig rig;
        EXPECT_EQ(rig.runGlyph({SVTCA_X, PUSHB_3, 0x38, 2, 1, DELTAP1}), 0);
        EXPECT_EQ(rig.glyph.x[2], 192 + 8);
        // In the sub-pixel mode a move of less than a pixel is ignored.
        Rig subPixel;
        subPixel.request.renderMode = 7;
        subPixel.request.xFactor = 8;
        EXPECT_EQ(subPixel.runGlyph({SVTCA_Y, PUSHB_3, 0x34, 2, 1, DELTAP1}), 0);
        EXPECT_EQ(subPixel.glyph.y[2], 192);
    }
}

}  // namespace
}  // namespace lumio::fonts::truetype
