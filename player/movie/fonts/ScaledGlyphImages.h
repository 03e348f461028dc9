#pragma once

#include <cstdint>

namespace lumio {

class EmbeddedFontOutlines;

namespace classic {
class GlyphRunFill;
class Varnel;
}  // namespace classic

// How an embedded glyph's em is drawn: the transform from its em (y up) to device pixels (y down),
// x' = a u + c v and y' = b u + d v for a point (u, v) of the em.
struct ScaledGlyphForm {
    double a = 1, b = 0, c = 0, d = -1;
};

// Whether the glyph scaler's images show a glyph of that form: no term of it above 100 pixels (a
// larger glyph is drawn from its outline).
[[nodiscard]] bool scaledGlyphImageFits(const ScaledGlyphForm& form);

// Queues one glyph of an embedded face on a glyph-run fill as the engine's glyph scaler covers it
// (unhinted, grey), its pen (device pixels) taken to the nearest quarter pixel, in a colour
// (0xAARRGGBB, not premultiplied) blended plainly: the glyph images a platform would make of the
// face, as the device rasteriser makes those of installed faces. The image is made once and kept in
// the process's bitmap cache by the face's data hash, the glyph, the form and the pen's quarter
// pixel; so is the mark of a glyph that covers nothing, which queues nothing. False when the glyph
// got no image (the scaler failed, or it is larger than a glyph bitmap holds). The caller holds the
// face's drawing.
bool queueScaledGlyph(classic::Varnel& context, EmbeddedFontOutlines& font, const ScaledGlyphForm& form,
                      uint16_t glyph, double x, double y, uint32_t colour, classic::GlyphRunFill& fill);

}  // namespace lumio
