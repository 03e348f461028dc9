#pragma once

#include <cstdint>

#include "text/fonts/scaler/ScalerArithmetic.h"

namespace lumio::fonts::truetype {

// Coordinates are 26.6 (64 per pixel), vectors 2.14 (0x4000 is 1.0), scales and ratios 16.16.

// The maximum profile in host order, in the table's field order.
struct MaxProfile {
    uint16_t numGlyphs, maxPoints, maxContours, maxCompositePoints, maxCompositeContours, maxZones,
        maxTwilightPoints, maxStorage, maxFunctionDefs, maxInstructionDefs, maxStackElements, maxSizeOfInstructions,
        maxComponentElements, maxComponentDepth;
};

// A set of points: the twilight zone (zone 0) or the points of a glyph element (zone 1).
struct Zone {
    int32_t* x = nullptr;  // current (hinted)
    int32_t* y = nullptr;
    int32_t* scaledX = nullptr;  // scaled from font units, before hinting
    int32_t* scaledY = nullptr;
    int32_t* unitX = nullptr;  // font units
    int32_t* unitY = nullptr;
    uint8_t* onCurve = nullptr;  // bit 0: on-curve
    uint16_t* contourStarts = nullptr;
    uint16_t* contourEnds = nullptr;
    uint8_t* touch = nullptr;     // bit 0 touched in x, bit 1 touched in y
    uint8_t* reversal = nullptr;  // one per contour
    int16_t contourCount = 0;
    uint16_t pointCount = 0;  // addressable points: every index is checked against it
};

constexpr uint8_t kTouchX = 1, kTouchY = 2;

enum class ProgramKind : uint8_t { ControlValue = 0, Font = 1, Glyph = 2 };

// The rounding function a graphics state selects.
enum class RoundKind : uint8_t { Grid, HalfGrid, DoubleGrid, DownToGrid, UpToGrid, Off, Super, Super45 };

struct GraphicsState {
    int32_t controlValueCutIn = 68;
    int32_t singleWidthCutIn = 0;
    int32_t singleWidthValue = 0;
    int16_t scanControl = 0;
    int16_t scanType = 0;
    int32_t instructControl = 0;  // bit 0: glyph programs are not run; bit 1: keep the defaults
    int32_t minimumDistance = 64;
    RoundKind round = RoundKind::Grid;
    int32_t superMask = 0;
    int16_t superUnit45 = 0;
    int16_t superPeriod = 0;
    int16_t superPhase = 0;
    int16_t superThreshold = 0;
    int16_t deltaBase = 9;
    int16_t deltaShift = 3;
    int16_t angleWeight = 128;
    int16_t singleWidthUnits = 0;
    bool autoFlip = true;
};

// One function or instruction definition. Program 2 marks an undefined function.
struct Definition {
    int32_t offset = 0;
    uint16_t length = 0;
    uint8_t program = 2;
    uint8_t opcode = 0;
};

// The per-size state every program run works on.
struct GlobalState {
    int32_t* stackBase = nullptr;
    int32_t* storage = nullptr;
    int32_t* cvt = nullptr;
    uint16_t ppem = 0;
    uint16_t pointSize = 0;
    int32_t compensation[4]{};  // grey, black, white, unused
    GraphicsState defaults;
    GraphicsState current;
    Definition* functions = nullptr;
    Definition* instructionDefs = nullptr;
    int32_t instructionDefCount = 0;
    const uint8_t* controlValueProgram = nullptr;
    uint32_t controlValueProgramLength = 0;
    const uint8_t* fontProgram = nullptr;
    uint32_t fontProgramLength = 0;
    // Conversions of font units into 26.6: the transformation's, the component being hinted, the CVT's.
    ScaleRecord xScale, yScale, componentX, componentY, cvtScale;
    int32_t xRatio = 0x10000, yRatio = 0x10000;
    bool uniformPositive = false;
    bool rotated = false, stretched = false;
    bool preProgram = false;
    ProgramKind kind = ProgramKind::Glyph;
    bool squareScaling = true;
    bool onComposite = false;
    bool componentIdentity = true;
    bool useScaledReferences = false;
    bool grayscale = false;
    const MaxProfile* maxp = nullptr;
    uint16_t cvtCount = 0;
    int32_t xScaleValue = 0, yScaleValue = 0, xScaleUnrounded = 0, yScaleUnrounded = 0;
    int32_t jumpBudget = 10000, callBudget = 100, instructionBudget = 10000000;
    int32_t* stackLimit = nullptr;
    int32_t pointCapacity = 0;
};

// What one program run reads from and reports to the glyph request.
struct RunRequest {
    int32_t renderMode = 0;  // 7 is the sub-pixel positioning mode
    int32_t flags = 0;
    int16_t xFactor = 1, yFactor = 1;
};

struct Vector14 {
    int32_t x = 0x4000, y = 0;
};

struct ExecContext;
using MoveFunction = bool (*)(ExecContext&, Zone&, int32_t point, int32_t distance);
using ProjectFunction = int32_t (*)(const ExecContext&, int32_t dx, int32_t dy);
using ReadCvtFunction = int32_t (*)(ExecContext&, int32_t index);
using SingleWidthFunction = int32_t (*)(ExecContext&);
using AddCvtFunction = void (*)(ExecContext&, int32_t index, int32_t amount);

// The state of one program run.
struct ExecContext {
    Zone* zp0 = nullptr;
    Zone* zp1 = nullptr;
    Zone* zp2 = nullptr;
    Vector14 pv, fv, dpv;
    int32_t* top = nullptr;  // next free stack slot
    Zone zones[2];           // twilight zone, glyph zone
    GlobalState* global = nullptr;
    int32_t rp0 = 0, rp1 = 0, rp2 = 0;
    int32_t loop = 0;  // loop count minus one
    int32_t fdotp = 0x4000;
    MoveFunction move = nullptr;
    ProjectFunction project = nullptr;
    ProjectFunction dualProject = nullptr;
    ReadCvtFunction readCvt = nullptr;
    SingleWidthFunction singleWidth = nullptr;
    AddCvtFunction addToCvt = nullptr;
    bool plainCvt = true;  // the CVT operations do not stretch along the projection vector
    uint8_t rangeProgram = 2;  // the program whose code the current range lies in
    int32_t cvtRatioCache = 0;  // diagonal projection ratio, 0 while not computed
    int16_t fastAxis = 0;       // 0 off, 1 x, 2 y
    int32_t error = 0;
    const uint8_t* end = nullptr;
    const uint8_t* start = nullptr;
    int32_t jumpBudget = 0, instructionBudget = 0, callBudget = 0;
    int32_t renderMode = 0;
    int32_t resultFlags = 0;
    int16_t xFactor = 1, yFactor = 1;
};

// The index of a zone's first phantom point: right after the end of its last contour.
[[nodiscard]] inline int32_t firstPhantom(const Zone& zone) {
    return zone.contourCount > 0 ? zone.contourEnds[zone.contourCount - 1] + 1 : 0;
}

}  // namespace lumio::fonts::truetype
