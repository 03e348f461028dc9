#pragma once

#include <cstdint>

namespace lumio::fonts::truetype {

// Result codes of the TrueType scaler: 0 is success. The interpreter's codes end one program run,
// the glyph codes end one glyph, the call codes refuse an engine call.
enum TrueTypeCode : int32_t {
    kTTOk = 0,
    // Engine calls.
    kTTNoKey = 0x1001,
    kTTNoBlock = 0x1003,
    kTTOutOfSequence = 0x1005,
    kTTNoReadCallback = 0x1008,
    kTTGlyphIndex = 0x100A,
    kTTNoReleaseCallback = 0x100D,
    // Interpreter.
    kTTBadOpcode = 0x1101,
    kTTDivideByZero = 0x1103,
    kTTMissingEndf = 0x1104,
    kTTMissingEif = 0x1105,
    kTTCallDepth = 0x1106,
    kTTJumpBudget = 0x1107,
    kTTFdefInGlyph = 0x1108,
    kTTIdefInGlyph = 0x1109,
    kTTJumpBeforeStart = 0x110B,
    kTTFontProgramTopLevel = 0x110C,
    kTTAdvanceOutsideGlyph = 0x110D,
    kTTStackUnderflow = 0x1110,
    kTTStackOverflow = 0x1111,
    kTTPointRange = 0x1112,
    kTTStackAddress = 0x1113,
    kTTFunctionNumber = 0x1114,
    kTTUndefinedFunction = 0x1115,
    kTTZoneNumber = 0x1116,
    kTTIdefOpcode = 0x1117,
    kTTIdefTableFull = 0x1118,
    kTTStorageIndex = 0x1119,
    kTTContourNumber = 0x111A,
    kTTCvtIndex = 0x111B,
    kTTZoneInPreProgram = 0x111C,
    kTTInstructionBudget = 0x111D,
    kTTInlineData = 0x111E,
    // Glyph loading.
    kTTBadBounds = 0x1400,
    kTTBadPoints = 0x1401,
    kTTBadContours = 0x1403,
    kTTBadContourCount = 0x1407,
    kTTReadFailed = 0x1408,
    kTTTableMissing = 0x1409,
    kTTComponentLimit = 0x140B,
    kTTNoFreeElement = 0x140C,
    kTTDataEnds = 0x140D,
    kTTUnitsPerEm = 0x140E,
};

// Flags of a glyph request that programs and the loader raise.
enum TrueTypeRequestFlag : int32_t {
    kTTGridFitInhibited = 0x400,
    kTTHintingEffective = 0x800,
    kTTPreProgramError = 0x1000,
    kTTGlyphProgramError = 0x2000,
};

// Results of a glyph run as the scaler front end sees them.
enum TrueTypeRunResult : int32_t {
    kTTRunOpenFailed = -1,
    kTTRunMemory = -4,
    kTTRunGlyphFailed = -8,
    kTTRunMatrixOverflow = -10,
    kTTRunTransformFailed = -12,
    kTTRunUnsupportedMode = -13,
    kTTRunTooComplex = -19,
    kTTRunHintingUseless = -20,
};

}  // namespace lumio::fonts::truetype
