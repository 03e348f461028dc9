// The interpreter's run loop, its opcode table, calls and the program runs.

#include "text/fonts/truetype/TrueTypeInterpreter.h"

#include <array>

#include "text/fonts/FixedPoint.h"
#include "text/fonts/truetype/TrueTypeInstructions.h"

namespace lumio::fonts::truetype {

namespace {

// Which handler serves each opcode, as ranges (first, last, handler); opcodes not listed are
// undefined and may be given meaning by instruction definitions.
struct OpcodeRange {
    // Both ends are included. Handlers that serve several opcodes tell them apart by the opcode
    // they are passed.
    uint8_t first, last;
    InstructionHandler handler;
};

// Refused and unlisted opcodes differ: a refused one fails whatever IDEF has defined, while an
// unlisted one, such as 0x83 or 0x8F, is looked up among the instruction definitions. ENDF (0x2D)
// is refused because definitions are scanned past it and bodies end before it.
constexpr OpcodeRange kOpcodeRanges[] = {
    {0x00, 0x01, instructionSVTCA},    {0x02, 0x03, instructionSPVTCA},     {0x04, 0x05, instructionSFVTCA},
    {0x06, 0x07, instructionSPVTL},    {0x08, 0x09, instructionSFVTL},      {0x0A, 0x0A, instructionSPVFS},
    {0x0B, 0x0B, instructionSFVFS},    {0x0C, 0x0C, instructionGPV},        {0x0D, 0x0D, instructionGFV},
    {0x0E, 0x0E, instructionSFVTPV},   {0x0F, 0x0F, instructionISECT},      {0x10, 0x12, instructionSRP},
    {0x13, 0x16, instructionSZP},      {0x17, 0x17, instructionSLOOP},      {0x18, 0x19, instructionRoundState},
    {0x1A, 0x1A, instructionSMD},      {0x1B, 0x1B, instructionELSE},       {0x1C, 0x1C, instructionJMPR},
    {0x1D, 0x1D, instructionSCVTCI},   {0x1E, 0x1E, instructionSSWCI},      {0x1F, 0x1F, instructionSSW},
    {0x20, 0x20, instructionDUP},      {0x21, 0x21, instructionPOP},        {0x22, 0x22, instructionCLEAR},
    {0x23, 0x23, instructionSWAP},     {0x24, 0x24, instructionDEPTH},      {0x25, 0x25, instructionCINDEX},
    {0x26, 0x26, instructionMINDEX},   {0x27, 0x27, instructionALIGNPTS},   {0x28, 0x28, instructionAdvanceWidth},
    {0x29, 0x29, instructionUTP},      {0x2A, 0x2A, instructionLOOPCALL},   {0x2B, 0x2B, instructionCALL},
    {0x2C, 0x2C, instructionFDEF},     {0x2D, 0x2D, instructionRefused},    {0x2E, 0x2F, instructionMDAP},
    {0x30, 0x31, instructionIUP},      {0x32, 0x33, instructionSHP},        {0x34, 0x35, instructionSHC},
    {0x36, 0x37, instructionSHZ},      {0x38, 0x38, instructionSHPIX},      {0x39, 0x39, instructionIP},
    {0x3A, 0x3B, instructionMSIRP},    {0x3C, 0x3C, instructionALIGNRP},    {0x3D, 0x3D, instructionRoundState},
    {0x3E, 0x3F, instructionMIAP},     {0x40, 0x40, instructionNPUSHB},     {0x41, 0x41, instructionNPUSHW},
    {0x42, 0x42, instructionWS},       {0x43, 0x43, instructionRS},         {0x44, 0x44, instructionWCVTP},
    {0x45, 0x45, instructionRCVT},     {0x46, 0x47, instructionGC},         {0x48, 0x48, instructionSCFS},
    {0x49, 0x4A, instructionMD},       {0x4B, 0x4B, instructionMPPEM},      {0x4C, 0x4C, instructionMPS},
    {0x4D, 0x4E, instructionFLIP},     {0x4F, 0x4F, instructionRefused},    {0x50, 0x55, instructionCompare},
    {0x56, 0x57, instructionOddEven},  {0x58, 0x58, instructionIF},         {0x59, 0x59, instructionEIF},
    {0x5A, 0x5B, instructionLogic},    {0x5C, 0x5C, instructionNOT},        {0x5D, 0x5D, instructionDELTAP},
    {0x5E, 0x5E, instructionSDB},      {0x5F, 0x5F, instructionSDS},        {0x60, 0x67, instructionArithmetic},
    {0x68, 0x6B, instructionROUND},    {0x6C, 0x6F, instructionRefused},    {0x70, 0x70, instructionWCVTF},
    {0x71, 0x72, instructionDELTAP},   {0x73, 0x75, instructionDELTAC},     {0x76, 0x76, instructionSROUND},
    {0x77, 0x77, instructionS45ROUND}, {0x78, 0x79, instructionJumpIf},     {0x7A, 0x7A, instructionRoundState},
    {0x7B, 0x7B, instructionRefused},  {0x7C, 0x7D, instructionRoundState}, {0x7E, 0x7F, instructionRefused},
    {0x80, 0x80, instructionFLIPPT},   {0x81, 0x81, instructionFLIPRGON},   {0x82, 0x82, instructionRefused},
    {0x85, 0x85, instructionSCANCTRL}, {0x86, 0x87, instructionSDPVTL},     {0x88, 0x88, instructionGETINFO},
    {0x89, 0x89, instructionIDEF},     {0x8A, 0x8A, instructionROLL},       {0x8B, 0x8C, instructionMinMax},
    {0x8D, 0x8D, instructionSCANTYPE}, {0x8E, 0x8E, instructionINSTCTRL},   {0xB0, 0xB7, instructionPUSHB},
    {0xB8, 0xBF, instructionPUSHW},    {0xC0, 0xDF, instructionMDRP},       {0xE0, 0xFF, instructionMIRP},
};

constexpr std::array<InstructionHandler, 256> buildOpcodeTable() {
    std::array<InstructionHandler, 256> table{};
    // Filled first, so that whatever the ranges leave out goes to instructionUndefined.
    for (InstructionHandler& handler : table) handler = instructionUndefined;
    for (const OpcodeRange& range : kOpcodeRanges) {
        // op is an int because a uint8_t counter would wrap from 0xFF to 0 and the last range
        // would never end.
        for (int op = range.first; op <= range.last; ++op) table[op] = range.handler;
    }
    return table;
}

// One entry for each uint8_t value, so the run loop can index it without a bound check.
constexpr std::array<InstructionHandler, 256> kOpcodeTable = buildOpcodeTable();

constexpr uint8_t kOpNpushb = 0x40, kOpNpushw = 0x41, kOpFdef = 0x2C, kOpIdef = 0x89;

// Bytes of inline data that follow an opcode with a fixed amount (the two counted pushes aside).
constexpr int32_t fixedInlineLength(uint8_t op) {
    // The low bits hold the count less one: 0xB2 is followed by 3 bytes, and 0xB9 by 2 words,
    // which is 4 bytes.
    if (op >= 0xB0 && op <= 0xB7) return op - 0xB0 + 1;
    if (op >= 0xB8 && op <= 0xBF) return 2 * (op - 0xB8 + 1);
    return 0;
}

// True exactly for the push instructions, which is how runInstructions knows what a font program
// may do besides defining.
bool hasInlineData(uint8_t op) { return op == kOpNpushb || op == kOpNpushw || fixedInlineLength(op) != 0; }

// The CVT operations: plain for the font program and square scaling, else stretched along pv.
int32_t readCvtPlain(ExecContext& c, int32_t index) { return index < c.global->cvtCount ? c.global->cvt[index] : 0; }
// An index past the table reads as 0. The value is scaled on each read, so it follows changes of
// pv without the table being rewritten.
int32_t readCvtStretched(ExecContext& c, int32_t index) {
    if (index >= c.global->cvtCount) return 0;
    return fixedMultiply(c.global->cvt[index], cvtScaleForProjection(c));
}
int32_t singleWidthPlain(ExecContext& c) { return c.global->current.singleWidthValue; }
int32_t singleWidthStretched(ExecContext& c) {
    return fixedMultiply(c.global->current.singleWidthValue, cvtScaleForProjection(c));
}
// There is no range check here as there is in the reads, so the index must have been checked
// before.
void addCvtPlain(ExecContext& c, int32_t index, int32_t amount) { c.global->cvt[index] += amount; }
void addCvtStretched(ExecContext& c, int32_t index, int32_t amount) {
    // Divides by the scale that the read multiplies with, so a change comes back in the measure it
    // was given in: at a scale of one half, adding 10 stores 20, which reads as 10.
    c.global->cvt[index] += fixedDivide(amount, cvtScaleForProjection(c));
}

}  // namespace

// The opcode is read without a check, so pos must lie before end. A counted word push with count 3
// advances by 1 + 1 + 6 = 8 bytes.
const uint8_t* skipInstruction(const uint8_t* pos, const uint8_t* end) {
    const uint8_t op = *pos++;
    if (op == kOpNpushb || op == kOpNpushw) {
        if (pos >= end) return nullptr;
        const int32_t count = *pos++;
        const int32_t length = op == kOpNpushb ? count : 2 * count;
        // end + 1 tells data that is cut off apart from an instruction that finishes exactly at
        // the end.
        return end - pos < length ? end + 1 : pos + length;
    }
    const int32_t length = fixedInlineLength(op);
    return end - pos < length ? end + 1 : pos + length;
}

// Handlers steer the loop by the position they return; returning c.end or setting c.error stops
// it. start and end are not restored afterwards, which callDefinition does for nested runs.
void runInstructions(ExecContext& c, const uint8_t* start, const uint8_t* end) {
    c.start = start;
    c.end = end;
    const bool fontProgram = c.global->kind == ProgramKind::Font;
    const uint8_t* pos = start;
    while (pos < c.end && c.error == 0) {
        const uint8_t op = *pos++;
        // Nested calls draw on the same budget and nothing is given back, so it limits the whole
        // program run. A budget of 3 lets two instructions run.
        if (c.instructionBudget-- == 1) {
            c.error = kTTInstructionBudget;
            break;
        }
        // A font program may only push values and make definitions. Calls and jumps are therefore
        // impossible in it, and each byte sequence is passed once.
        if (fontProgram && op != kOpFdef && op != kOpIdef && !hasInlineData(op)) {
            c.error = kTTFontProgramTopLevel;
            break;
        }
        pos = kOpcodeTable[op](c, pos, op);
    }
    // The flag follows the kind of program being run, not the one a called function lies in.
    if (c.error != 0) c.resultFlags |= c.global->kind == ProgramKind::Glyph ? kTTGlyphProgramError : kTTPreProgramError;
}

// Combines the x and y ratios into one factor for the direction of pv. On an axis it is that
// axis's ratio; otherwise it is computed once and cached, with 0 meaning not yet known, so the
// cache must be cleared whenever pv changes.
int32_t cvtScaleForProjection(ExecContext& c) {
    const GlobalState& g = *c.global;
    if (c.pv.y == 0) return g.xRatio;
    if (c.pv.x == 0) return g.yRatio;
    if (c.cvtRatioCache != 0) return c.cvtRatioCache;
    // Squares a 2.14 value into 16.16: 0x4000, which is 1.0, gives 0x10000.
    auto square14 = [](int32_t v) { return ((v * v + 0x2000) >> 14) << 2; };
    const int32_t s = fixedMultiply(square14(c.pv.x), fixedMultiply(g.xRatio, g.xRatio)) +
                      fixedMultiply(square14(c.pv.y), fixedMultiply(g.yRatio, g.yRatio));
    // The limit to 1.0 also keeps the shift in range: 0x10000 << 14 is 0x40000000, which still
    // fits an int32_t. The root is then rounded back to 16.16.
    c.cvtRatioCache = s > 0x10000 ? 0x10000 : (fractionSqrt(s << 14) + 8192) >> 14;
    return c.cvtRatioCache;
}

// runFontProgram zeroes the compensations, so this has to come after it for them to last, and
// before runControlValueProgram, which starts from these defaults.
void setGraphicsStateDefaults(GlobalState& global, int32_t compensationParameter) {
    global.defaults = GraphicsState{};
    const int32_t black = (93194 - compensationParameter) >> 10;
    global.compensation[0] = 0;
    global.compensation[1] = black;
    global.compensation[2] = -black;
    global.compensation[3] = 0;
}

int32_t executeProgram(Zone& twilight, Zone& glyph, const uint8_t* code, const uint8_t* end, GlobalState& global,
                       RunRequest& request) {
    ExecContext c;
    // Fresh state: both zones, every zone pointer on the glyph zone, vectors along x.
    c.zones[0] = twilight;
    c.zones[1] = glyph;
    // These point at the context's own entries because isTwilightZone compares against the address
    // of zones[0].
    c.zp0 = c.zp1 = c.zp2 = &c.zones[1];
    c.global = &global;
    chooseAxisMove(c, true);
    // Each program run starts with full budgets; what an earlier glyph used up does not count.
    c.jumpBudget = global.jumpBudget;
    c.callBudget = global.callBudget;
    c.instructionBudget = global.instructionBudget;
    c.renderMode = request.renderMode;
    c.resultFlags = request.flags;
    c.xFactor = request.xFactor;
    c.yFactor = request.yFactor;
    const GraphicsState& gs = global.current;
    // The axis fast path of MIRP holds while nothing but plain grid rounding is in force.
    c.fastAxis = (global.compensation[1] == 0 && gs.round == RoundKind::Grid && gs.singleWidthCutIn == 0) ? 1 : 0;
    c.readCvt = readCvtPlain;
    c.singleWidth = singleWidthPlain;
    c.addToCvt = addCvtPlain;
    if (global.kind != ProgramKind::Font) {
        // Below 2 ppem nothing is executed and the result is success, with request.flags
        // unchanged.
        if (global.ppem < 2) return 0;
        if (!global.squareScaling) {
            c.readCvt = readCvtStretched;
            c.singleWidth = singleWidthStretched;
            c.addToCvt = addCvtStretched;
            c.plainCvt = false;
            c.fastAxis = 0;
        }
        // Computed anew for each run, as the scaled value depends on the current CVT scale while
        // the state keeps the unscaled one.
        if (global.current.singleWidthUnits != 0) {
            global.current.singleWidthValue = scaleValue(global.cvtScale, global.current.singleWidthUnits);
            c.fastAxis = 0;
        }
    }
    c.rangeProgram = static_cast<uint8_t>(global.kind);
    // Every program starts with an empty stack, so values left by an earlier one are out of reach.
    c.top = global.stackBase;
    runInstructions(c, code, end);
    request.flags |= c.resultFlags;
    return c.error;
}

int32_t runFontProgram(Zone& twilight, Zone& glyph, GlobalState& global, RunRequest& request) {
    global.kind = ProgramKind::Font;
    global.preProgram = true;
    global.instructionDefCount = 0;
    for (int32_t& k : global.compensation) k = 0;
    // Functions are looked up directly by number, so every entry has to be reset; instruction
    // definitions are bounded by their count, and zeroing that is enough.
    for (uint32_t i = 0; i < global.maxp->maxFunctionDefs; ++i) global.functions[i] = Definition{};
    // Comes after the resets, so a font without this program succeeds and has no functions
    // defined.
    if (global.fontProgramLength == 0) return 0;
    return executeProgram(twilight, glyph, global.fontProgram, global.fontProgram + global.fontProgramLength, global,
                          request);
}

int32_t runControlValueProgram(Zone& twilight, Zone& glyph, GlobalState& global, RunRequest& request) {
    global.current = global.defaults;
    global.kind = ProgramKind::ControlValue;
    global.preProgram = true;
    if (global.maxp->maxStorage != 0) {
        for (uint32_t i = 0; i < global.maxp->maxStorage; ++i) global.storage[i] = 0;
    }
    int32_t error = 0;
    if (global.controlValueProgramLength != 0) {
        error = executeProgram(twilight, glyph, global.controlValueProgram,
                               global.controlValueProgram + global.controlValueProgramLength, global, request);
    }
    // Makes the resulting state the starting point of glyph programs, unless bit 1 of
    // instructControl asks to keep the earlier defaults. Since the defaults are overwritten, a
    // rerun starts from them until setGraphicsStateDefaults is called again.
    if (!(global.current.instructControl & 2)) global.defaults = global.current;
    return error;
}

GlyphProgramResult runGlyphProgram(Zone& twilight, Zone& glyph, const uint8_t* code, uint32_t length,
                                   GlobalState& global, RunRequest& request) {
    // Working on a copy keeps one glyph's state changes from reaching the next.
    global.current = global.defaults;
    global.kind = ProgramKind::Glyph;
    global.preProgram = false;
    GlyphProgramResult result;
    // Bit 0 switches glyph programs off: the outline stays as it is and the scan settings are
    // still reported.
    if (!(global.current.instructControl & 1)) {
        // Index 8 needs at least 9 storage entries. The other entries keep what earlier programs
        // wrote.
        if (request.renderMode == 7 && global.maxp->maxStorage >= 9) global.storage[8] = 0;
        result.error = executeProgram(twilight, glyph, code, code + length, global, request);
    }
    const GraphicsState& now = global.current;
    const GraphicsState& before = global.defaults;
    // Compares against the defaults the glyph began with, so the flag is set only if this program
    // left a different scan setting.
    result.scanChanged = now.scanControl != before.scanControl || now.scanType != before.scanType;
    result.scanControl = static_cast<uint16_t>(now.scanControl);
    result.scanType = static_cast<uint16_t>(now.scanType);
    return result;
}

}  // namespace lumio::fonts::truetype
