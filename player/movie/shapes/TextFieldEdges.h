#pragma once

#include <cstdint>
#include <memory>

#include "display/drawing/DrawingData.h"
#include "display/drawing/NodeTextContent.h"

namespace lumio {

struct BitmapStore;
class EdgeBuilder;
class EmbeddedFontOutlines;
class MovieFieldFont;

namespace classic {
class DeviceTextFonts;
class RichEdit;
struct ECharFormat;
}  // namespace classic
namespace text {
class DeviceGlyphRasterizer;
}  // namespace text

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
};

// Draws a text field: its background and border when it has them, then each visible glyph under
// the glyph's matrix (the format's size over the font's em, at the glyph's pen) and the node's
// matrix, filled non-zero with one fill per colour. Device text under an upright matrix is drawn
// instead into a bitmap of the field's device pixels, its runs at the layout's positions and sizes
// scaled to the node's device pixels, and shown through one bitmap fill. False when nothing was drawn (or a damaged
// embedded font stopped the drawing).
// Shows a bitmap of device pixels (device text drawn by the device glyph rasteriser) whose top left
// pixel is (left, top) of the request's device pixels, through one bitmap fill at order above the
// fills before it, as the rectangle's edges into the builder.
void pushDeviceTextBitmap(const TextContentRequest& request, std::shared_ptr<const BitmapStore> store, int32_t left,
                          int32_t top, uint32_t order, EdgeBuilder& builder, DrawingData& out);

bool buildTextFieldEdges(classic::RichEdit& field, TextFieldOutlines& outlines, const TextContentRequest& request,
                         DrawingData& out);

}  // namespace lumio
