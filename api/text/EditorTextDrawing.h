#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class HostTextEditor;
struct HostTextLines;
}

namespace lumio {

namespace text {
struct DeviceTextSurface;
}

// How a host text control shows its text.
struct StageTextLook {
    std::string fontFamily;  // UTF-8; empty for the default sans-serif face
    double fontSize = 12;    // pixels
    uint32_t color = 0xFF000000;
    bool bold = false;
    bool italic = false;
    int32_t align = 4;  // left, right, center, justify, start, end
};

// Where the lines of a paragraph end when they wrap within `room` pixels, prefixes[i] being the width
// of its first i units: after the last space before the unit that overflows, or before that unit when
// it overflows a line on its own or the line from that space. Spaces hang past the edge.
[[nodiscard]] std::vector<size_t> wrappedLineEnds(std::u16string_view paragraph, const std::vector<double>& prefixes,
                                                  double room);

// A host editor's text laid out with the device fonts for a place width device pixels wide, scale
// device pixels to each of the look's pixels, inside an inset of kEditorTextInset pixels: the whole
// text on one line, or each paragraph of a multi-line editor on lines of its own, wrapped at the
// inset when the editor wraps; a secure editor shows a bullet for each character. A multi-line
// editor's lines all lie moved across by its content offset's negation, as a scroll view shows its
// content, wrapped as they are without it. No lines without the device fonts.
[[nodiscard]] ::host::HostTextLines editorTextLines(const ::host::HostTextEditor& editor, double width, double scale,
                                                    const StageTextLook& look, int32_t contentVersion);

// Draws an editor's lines into a place of width x height device pixels, cut at its edges: a single
// line in the middle of the height, the lines of a multi-line editor from the top, moved up by how
// far the editor is scrolled and across by its content offset (its frame drawn over the whole
// place). An editor with a layout (which lays its lines out in its frame's units, in a look whose
// font is the look's at `scale`) is drawn from those lines, scaled from its frame to the place; any
// other from editorTextLines at the place's width. False without the device fonts.
bool drawEditorText(const ::host::HostTextEditor& editor, text::DeviceTextSurface& surface, double width,
                    double height, double scale, const StageTextLook& look, int32_t contentVersion);

// The same over the pixels a stage overlay is given to draw into (StageOverlay::drawOverlay's
// arguments), for a place of placeWidth x placeHeight device pixels.
bool drawEditorTextOverlay(const ::host::HostTextEditor& editor, uint32_t* pixels, int32_t width, int32_t height,
                           int32_t stride, int32_t left, int32_t top, double placeWidth, double placeHeight,
                           double scale, const StageTextLook& look, int32_t contentVersion);

// The margin of a host text control inside its place, in the look's pixels.
inline constexpr double kEditorTextInset = 2;

}  // namespace lumio
