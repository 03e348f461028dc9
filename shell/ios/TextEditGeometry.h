#pragma once

#include <cstdint>
#include <optional>

#include "base/geom/SRECT.h"
#include "platform/host/HostTextEditor.h"

namespace ios {

using EditorFrame = host::HostTextEditor::Frame;

// A rectangle of twips to stage-view points: each edge divided by 20 (truncating toward zero), then
// scaled by the view's points per stage pixel.
[[nodiscard]] EditorFrame twipsToPoints(const lumio::SRECT& twips, double scaleX, double scaleY);

// How a field's stage rectangle becomes the editor's frame.
struct FieldFrameScale {
    double screenScale = 1;                   // device pixels per point
    std::optional<double> fullScreenFactor;   // set while a full-screen source rectangle is scaled up
    double scaleX = 1;                        // stage-view points per stage pixel
    double scaleY = 1;
    int32_t apiVersion = 8;                   // below 8 the edges are taken as points
};

// The editor's frame for a field whose layout bounds lie at stageTwips on the stage: every edge is
// multiplied by the whole part of the full-screen factor, or divided by the screen scale, and kept
// whole (saturating), then made points.
[[nodiscard]] EditorFrame fieldFrame(const lumio::SRECT& stageTwips, const FieldFrameScale& scale);

// Where the editor goes so that its text lies where the field drew it.
struct EditorPlacementInput {
    EditorFrame frame;            // fieldFrame's answer
    bool multiline = false;
    double leftMarginTwips = 0;   // the default paragraph's left margin under the field's matrix
    double gutterX = 2;           // twice the product of the field's and its ancestors' scales
    double gutterY = 2;
    double screenScale = 1;
    double scaleX = 1;            // stage-view points per stage pixel
    host::HostTextEditor::Alignment alignment = host::HostTextEditor::Alignment::kLeft;
};

// The editor's frame: a multi-line editor takes the field's frame, a single-line one is moved by the
// field's gutter and left margin so that its line lies on the field's.
[[nodiscard]] EditorFrame placeEditor(const EditorPlacementInput& input);

// Where a multi-line editor's content rests (points), after the field's gutter, left margin and
// alignment: the editor's content offset at rest, whose negation is its content inset, so that at
// rest it is scrolled by nothing. The top one is where the field's scroll is counted from. The
// editor never scrolls across: its whole content shows moved left by the left one, so that a field's
// left margin, which lowers it, moves the text right by as much.
struct EditorMargins {
    double left = 0;
    double top = 0;
    friend bool operator==(const EditorMargins&, const EditorMargins&) = default;
};
[[nodiscard]] EditorMargins multiLineMargins(const EditorPlacementInput& input);

// The first visible line a field takes back from a multi-line editor scrolled `scrolled` points from
// its content's resting offset with lines lineHeight high (the same height its scroll was handed in
// with), rounded to the nearest line within [0, maxScroll]; none for lines under a point.
[[nodiscard]] std::optional<int32_t> fieldScrollFor(double scrolled, double lineHeight, int32_t maxScroll);

}  // namespace ios
