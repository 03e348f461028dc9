#pragma once

#include <cstdint>

#include "text/fonts/FontAllocator.h"
#include "text/fonts/FontFace.h"
#include "text/fonts/scaler/PathSink.h"

namespace lumio::fonts {

// What the scaler front end asks of the TrueType glyph loader and hinter, per size and per glyph.
// Glyph results: 0 success; -20 hinting failed (the front end runs the glyph again unhinted);
// -19 asks for a retry at twice the scale; -8, -4, -1 and anything else are failures with their
// own codes.
class TrueTypeGlyphRunner {
public:
    virtual ~TrueTypeGlyphRunner() = default;
    // Per-size setup for a 2x2 16.16 matrix and an oversampling factor; false on failure.
    [[nodiscard]] virtual bool setupSize(const int32_t matrix[4], int32_t oversampling) = 0;
    // Loads, hints and emits one glyph into the sink; the advance goes to the out values (16.16).
    [[nodiscard]] virtual int32_t runGlyph(uint32_t glyph, bool hinting, int32_t darkenX, int32_t darkenY,
                                           PathSink& sink, int32_t& advanceX, int32_t& advanceY) = 0;
};

// Result of a runner that cannot load glyphs yet.
constexpr int32_t kTrueTypeRunnerUnavailable = -2;

// The runner in use until the TrueType loader exists: its size setup succeeds and every glyph
// fails with kTrueTypeRunnerUnavailable.
[[nodiscard]] TrueTypeGlyphRunner* createTrueTypeGlyphRunner(FontAllocator& allocator, FontFace& face);
void destroyTrueTypeGlyphRunner(FontAllocator& allocator, TrueTypeGlyphRunner* runner);

}  // namespace lumio::fonts
