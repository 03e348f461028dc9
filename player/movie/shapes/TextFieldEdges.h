#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "display/drawing/DrawingData.h"
#include "display/drawing/NodeTextContent.h"
#include "text/classic/FieldGlyphs.h"
#include "text/engine/DeviceGlyphRasterizer.h"

namespace lumio {

struct BitmapStore;
class EdgeBuilder;
class EmbeddedFontOutlines;
class MovieFieldFont;
class RColor;

namespace classic {
class DeviceTextFonts;
class GlyphRunFill;
class RichEdit;
struct VectorGlyph;
struct ECharFormat;
}  // namespace classic

// Device text drawn into the field's bitmap: the device fonts fields measure with and the
// rasteriser that draws their glyphs.
struct DeviceTextDrawing {
    classic::DeviceTextFonts& fonts;
    text::DeviceGlyphRasterizer& rasterizer;
};

// The glyphs a field draws a format with: a device font's outlines (fields without embedded
// fonts) or the movie font's glyph shapes (fields that embed fonts); null when there are none.
class TextFieldOutlines {
public:
    virtual ~TextFieldOutlines() = default;
    [[nodiscard]] virtual EmbeddedFontOutlines* outlinesFor(const classic::ECharFormat& format) = 0;
    [[nodiscard]] virtual const MovieFieldFont* embeddedFontFor(const classic::ECharFormat& format) = 0;
    // Draws device fonts into a bitmap of the field when given; null draws them with outlines.
    [[nodiscard]] virtual DeviceTextDrawing* deviceTextDrawing() { return nullptr; }
    // The settings its embedded fonts are drawn anti-aliased with, glyph by glyph, when the field
    // uses advanced anti-aliasing at the drawing's supersampling factor; none draws their glyphs as
    // edges.
    // Forced (the field drawn through the GPU), a field that would not use advanced
    // anti-aliasing is drawn so all the same, without grid fitting.
    [[nodiscard]] virtual std::optional<classic::GlyphTextSettings> advancedText(int32_t /*factor*/, bool /*forced*/) {
        return std::nullopt;
    }
};

// Draws a text field: its background and border when it has them, then each visible glyph under
// the glyph's matrix (the format's size over the font's em, at the glyph's pen) and the node's
// matrix, filled non-zero with one fill per colour; with advanced anti-aliasing (drawn by a
// rasteriser) embedded glyphs are placed and rendered one by one and composited by one glyph-run
// fill over the frame. Device text under an upright matrix is drawn
// instead into a bitmap of the field's device pixels, its runs at the layout's positions and sizes
// scaled to the node's device pixels, and shown through one bitmap fill. False when nothing was drawn (or a damaged
// embedded font stopped the drawing).
// A bitmap of device pixels that device text is drawn into in place: its store, and the surface
// over the store's pixels placed at the device pixels it covers.
struct DeviceTextBitmap {
    std::shared_ptr<const BitmapStore> store;
    text::DeviceTextSurface surface;
};

// Whether device text under a matrix is drawn glyph by glyph from the device rasteriser's images:
// upright, not mirrored.
[[nodiscard]] bool drawsDeviceTextUpright(const MATRIX& m);
// Whether a request draws pixels a bitmap of device pixels can hold: drawing, not hit tests or clip
// shapes.
[[nodiscard]] bool drawsDeviceTextPixels(const TextContentRequest& request);
// Whether device text can be drawn into a bitmap of device pixels: an upright matrix that does not
// mirror, for drawing (not hit tests or clip shapes).
[[nodiscard]] bool drawsDeviceTextBitmap(const TextContentRequest& request);
// A transparent bitmap over the device pixels a rectangle of the node (twips) covers where the
// request's rasteriser paints, at most 4096 pixels on a side; none when it covers no pixel.
[[nodiscard]] std::optional<DeviceTextBitmap> deviceTextBitmapOver(const TextContentRequest& request,
                                                                   const SRECT& rect);
// Shows a device text bitmap through one bitmap fill at order, above the fills before it, as the
// edges of its rectangle into the builder.
void pushDeviceTextBitmap(const TextContentRequest& request, const DeviceTextBitmap& bitmap, uint32_t order,
                          EdgeBuilder& builder, DrawingData& out);

// A glyph-run fill of queued glyph images at order among the text's fills, prepared for the
// request's rasteriser; it paints inside the edges given to it.
RColor& pushGlyphRunFill(const TextContentRequest& request, std::shared_ptr<classic::GlyphRunFill> glyphs,
                         uint32_t order, DrawingData& out);
// Adds the edges of a glyph drawn from its outline (one too large for a glyph bitmap) under its
// matrix to device pixels, at the supersampling factor.
void addVectorGlyphEdges(const classic::VectorGlyph& glyph, int32_t factor, EdgeBuilder& builder);

bool buildTextFieldEdges(classic::RichEdit& field, TextFieldOutlines& outlines, const TextContentRequest& request,
                         DrawingData& out);

// Whether drawTextFieldOnGpu draws the field under a matrix: one that embeds its fonts, or one in
// device fonts, upright with the device rasteriser at hand and of an em the glyph bitmaps hold, or
// else (turned, or without the rasteriser) with its faces' outlines at hand for every format.
[[nodiscard]] bool drawsTextFieldOnGpu(const classic::RichEdit& field, TextFieldOutlines& outlines,
                                       const MATRIX& matrix);
// Draws a field through the GPU render interface: its background, border, selection boxes and
// underlines as rectangles under the node's matrix and colour transform, then its glyphs with
// bitmaps through the interface's glyph atlas: embedded ones placed and rendered anti-aliased as
// with advanced anti-aliasing (forced, for a field without it), device ones as the device rasteriser
// draws them into the field's bitmap, or, turned or without the rasteriser, placed so from their
// faces' outlines, each glyph's bitmap made once and kept in the glyph caches. They are cut where the
// rasteriser's drawing of them ends: embedded ones at the frame grown by the glyph run's margin,
// device ones from the rasteriser at the frame, device ones placed from outlines nowhere. Every glyph
// too large for a bitmap (embedded, or placed from a face's outlines) is filled from its outline,
// uncut, as the rasteriser's edges of it are: above every glyph with a bitmap in a field with
// advanced anti-aliasing (whose glyph-run fill the rasteriser paints under them), else in the
// glyphs' order. False when nothing was drawn or a damaged font stopped the drawing; none, with
// nothing drawn, when an upright device glyph got no bitmap, a face has no outlines or an outline
// glyph cannot be meshed (the field is left to the rasteriser's drawing).
std::optional<bool> drawTextFieldOnGpu(classic::RichEdit& field, TextFieldOutlines& outlines,
                                       const GpuTextRequest& request);

}  // namespace lumio
