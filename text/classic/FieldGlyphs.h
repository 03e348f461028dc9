#pragma once

#include <cstdint>

#include "text/classic/CsmTables.h"
#include "text/classic/GlyphOutline.h"
#include "text/classic/GlyphPlacement.h"
#include "text/classic/GlyphRunFill.h"
#include "text/classic/TextRenderSettings.h"

namespace lumio::classic {

// Glyphs beyond this many pixels on a side get no bitmap.
inline constexpr int32_t kLargestGlyphSide = 1023;

class Varnel;

// A font whose glyphs are drawn anti-aliased: its hash (the caches' key), what the CSM table
// choice reads of it, and its glyph outlines (in a 1024-unit em, y up, with their zones).
class GlyphFontSource {
public:
    virtual ~GlyphFontSource() = default;
    [[nodiscard]] virtual uint32_t fontHash() = 0;
    [[nodiscard]] virtual CsmFontKey csmKey() = 0;
    // False when the font has no such glyph or its data is damaged (the movie was asked to stop).
    [[nodiscard]] virtual bool glyphOutline(uint16_t code, GlyphOutline& out) = 0;
};

// What the node and its movie decide about the text's drawing.
struct GlyphTextSettings {
    TextRenderSettings settings;
    int32_t gridFit = kGridFitPixel;  // the node's draw grid fit
    bool movieSwitchSet = false;       // the movie's anti-aliasing switch is not "default"
    const CSMTableList* movieTables = nullptr;
    uint16_t contentVersion = 0;
    uint16_t movieVersion = 0;
};

// The renderer state of one text node being drawn: its matrix to device pixels (x' = a x + c y +
// tx, y' = b x + d y + ty, from twips), the glyph scales and rotation, and the CSM table chosen for
// the font drawn last with the row it gave.
struct SVarnelRenderer {
    // From the node's matrix to device units (twips to pixels times the supersampling factor).
    SVarnelRenderer(Varnel& context, double a, double b, double c, double d, double tx, double ty, int32_t factor,
                    GlyphTextSettings text);

    Varnel& context;
    GlyphTextSettings text;
    double a, b, c, d, tx, ty;
    float xScale, yScale, angle;
    GlyphFontSource* tableFont = nullptr;
    const CSMTable* table = nullptr;
    // The CSM row interpolated for the glyph drawn last, kept while the table, the text colour and
    // the font height stay the same (`styleTable` null: none yet).
    const CSMTable* styleTable = nullptr;
    uint32_t styleRgb = 0;
    int32_t styleFontHeight = 0;
    CSMEntry style;
};

// Places one glyph of a field (the font's height and the glyph's origin in twips of the node, the
// colour 0xAARRGGBB unpremultiplied) and queues it on the fill with its bitmap rendered. False when
// the glyph cannot be drawn (no outline, no memory).
bool placeFieldGlyph(SVarnelRenderer& renderer, GlyphFontSource& font, uint16_t code, uint32_t colour,
                     int32_t fontHeight, float originX, float originY, GlyphRunFill& fill);

// Attaches a bitmap to a placed glyph, from the bitmap cache when it holds one for the glyph's key,
// and sets the glyph's box. Takes the glyph lock for the caches only, so it is called without it.
// A glyph wider or taller than 1023 pixels gets none.
void renderPlacedGlyph(Varnel& context, GlyphFontSource& font, const GlyphTextSettings& text, const CSMEntry& style,
                       PlacedGlyph& glyph);

// A bitmap's metric words hold its placement record, so that a cache hit places it without the
// outline.
void storeGlyphFit(const GlyphFitRecord& fit, GlyphBitmap& bitmap);
[[nodiscard]] GlyphFitRecord loadGlyphFit(const GlyphBitmap& bitmap);

}  // namespace lumio::classic
