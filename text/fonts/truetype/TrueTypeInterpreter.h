#pragma once

#include <cstdint>

#include "text/fonts/truetype/TrueTypeState.h"

namespace lumio::fonts::truetype {

// Runs the code range [code, end) on a fresh context over the two zones; the run's result flags
// are OR-ed into the request. Returns 0 or the interpreter code that ended the run.
[[nodiscard]] int32_t executeProgram(Zone& twilight, Zone& glyph, const uint8_t* code, const uint8_t* end,
                                     GlobalState& global, RunRequest& request);

// The font program: only definitions and pushes at its top level; every function starts undefined.
[[nodiscard]] int32_t runFontProgram(Zone& twilight, Zone& glyph, GlobalState& global, RunRequest& request);

// The control value program from the default graphics state; its state becomes the new defaults
// unless it set instruct-control bit 1.
[[nodiscard]] int32_t runControlValueProgram(Zone& twilight, Zone& glyph, GlobalState& global,
                                             RunRequest& request);

struct GlyphProgramResult {
    int32_t error = 0;
    bool scanChanged = false;
    int32_t scanControl = 0;
    int32_t scanType = 0;
};

// One glyph's instructions from the default graphics state (skipped when instruct-control bit 0 is set).
[[nodiscard]] GlyphProgramResult runGlyphProgram(Zone& twilight, Zone& glyph, const uint8_t* code, uint32_t length,
                                                 GlobalState& global, RunRequest& request);

// The 16.16 ratio by which CVT values are stretched along the projection vector under non-square
// scaling.
[[nodiscard]] int32_t cvtScaleForProjection(ExecContext& context);

// Resets the default graphics state and derives the engine compensation from the 16.16
// compensation parameter.
void setGraphicsStateDefaults(GlobalState& global, int32_t compensationParameter);

}  // namespace lumio::fonts::truetype
