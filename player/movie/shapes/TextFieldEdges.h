#pragma once

#include "display/drawing/DrawingData.h"
#include "display/drawing/NodeTextContent.h"

namespace lumio {

class EmbeddedFontOutlines;

namespace classic {
class RichEdit;
struct ECharFormat;
}  // namespace classic

// The glyph outlines a field draws a format with, or null when the format's font has none.
class TextFieldOutlines {
public:
    virtual ~TextFieldOutlines() = default;
    [[nodiscard]] virtual EmbeddedFontOutlines* outlinesFor(const classic::ECharFormat& format) = 0;
};

// Draws a text field: its background when it has one, then each visible glyph's outline under the
// glyph's matrix (the format's size over the outline em, at the glyph's pen) and the node's matrix,
// filled non-zero with one fill per colour. False when nothing was drawn.
bool buildTextFieldEdges(classic::RichEdit& field, TextFieldOutlines& outlines, const TextContentRequest& request,
                         DrawingData& out);

}  // namespace lumio
