#pragma once

#include <cstdint>

#include "text/fonts/FontAllocator.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/scaler/PathSink.h"

namespace lumio::fonts {

// The size a TrueType glyph run is set up for: the scale part of the decomposed glyph transform
// (16.16 pixels per em along x, the shear, along y), and the anti-aliasing setting that picks the
// hinting mode: 0 whole-pixel hinting; 1 sub-pixel hinting sampled 8 x 4; 2 sub-pixel hinting
// sampled 6 x 3; any other value keeps the mode of the previous size.
struct TrueTypeSizeRequest {
    int32_t sx = 0x10000, shear = 0, sy = 0x10000;
    uint32_t antiAliasing = 0;
};

// How one glyph run is made: hinted or not, the interpreter options (bit 9 hinting requested,
// bit 8 complexity check, low byte its threshold), and the retry factor (1, or 2 for the second
// run of a glyph found too complex, hinted at twice the scale and scaled back).
struct TrueTypeRunSwitches {
    bool hinting = false;
    int32_t options = 0;
    int32_t retryFactor = 1;
};

// Where one glyph run puts its outline: the rotation rows of the decomposition (the device
// direction of the scaled x and y axes, 16.16, the oversampling already in the x row), the origin in
// 16.16 device pixels, the first row (a, b) of the glyph transform, and the darkening amounts in
// 16.16 device pixels (0 when darkening is off; the x amount already negated).
struct TrueTypePlacement {
    int32_t xRowX = 0x10000, xRowY = 0, yRowX = 0, yRowY = 0x10000;
    int32_t originX = 0, originY = 0;
    int32_t transformA = 0x10000, transformB = 0;
    int32_t darkenX = 0, darkenYBold = 0, darkenY = 0;
};

// What the scaler front end asks of the TrueType glyph loader and hinter, per size and per glyph.
// Glyph results: 0 success; -20 hinting did nothing useful (the front end runs the glyph again
// unhinted); -19 asks for a retry at twice the scale; -8, -4, -1 and anything else are failures with
// their own codes.
class TrueTypeGlyphRunner {
public:
    virtual ~TrueTypeGlyphRunner() = default;
    // Per-size setup; false on failure.
    [[nodiscard]] virtual bool setupSize(const TrueTypeSizeRequest& size) = 0;
    // Loads, hints and emits one glyph into the sink; the advance goes to the out values (16.16
    // device pixels).
    [[nodiscard]] virtual int32_t runGlyph(uint32_t glyph, const TrueTypeRunSwitches& run,
                                           const TrueTypePlacement& placement, PathSink& sink, int32_t& advanceX,
                                           int32_t& advanceY) = 0;
};

// The TrueType scaler of a face (null when its memory cannot be had or the font cannot be opened).
[[nodiscard]] TrueTypeGlyphRunner* createTrueTypeGlyphRunner(FontAllocator& allocator, FontFace& face);
void destroyTrueTypeGlyphRunner(FontAllocator& allocator, TrueTypeGlyphRunner* runner);

}  // namespace lumio::fonts
