#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/drawing/NodeTextContent.h"
#include "platform/gc/GCMember.h"
#include "api/display/DisplayObjectObject.h"
#include "api/text/engine/GraphicElementObject.h"
#include "text/engine/TextRotation.h"
#include "vm/core/AtomMember.h"

namespace lumio {
class EmbeddedFontOutlines;
namespace classic {
class GlyphRunFill;
}  // namespace classic
namespace fonts {
struct FontFace;
}  // namespace fonts
}  // namespace lumio

namespace vexcore {

class TextBlockObject;

// The font character an embedded face was opened from: its name ("Builtin-Notdef" when it has
// none) and style.
struct EmbeddedFontName {
    std::string name;
    bool bold = false;
    bool italic = false;
};

// An embedded font a paragraph is composed in: its outlines, kept open while lines draw with them,
// and the font character it was opened from.
struct ParagraphEmbeddedFont {
    std::shared_ptr<lumio::EmbeddedFontOutlines> outlines;
    EmbeddedFontName name;
};

// The native record of lumio.text.engine::TextLine: one line composed from a TextBlock, its place in
// the block's chain, its metrics and its atoms. Positions are composer units (1/2048 pixel); the
// baseline info has y up, atom boxes y down. It is its node's text content: the render and hit-test
// walks take the line's box from it.
class TextLineObject final : public DisplayObjectObject, public lumio::NodeTextContent {
public:
    enum Validity : int32_t { kValid = 0, kPossiblyInvalid = 1, kInvalid = 2, kStatic = 3 };
    // Baseline info: the six baseline positions by baseline code, then ascent and descent.
    enum BaselineSlot { kAscentSlot = 6, kDescentSlot = 7, kBaselineInfoSize = 8 };

    // One atom (cluster) of the line, in visual order.
    struct LineAtom {
        int32_t left, top, right, bottom;
        int32_t center;
        int32_t beginIndex, endIndex;
        int32_t bidiLevel;
        bool wordBoundaryOnLeft;
        bool wordBoundaryOnRight;
        // The inline graphic the atom shows (an index into inlineGraphics), or -1.
        int32_t graphic = -1;
        // An atom of a nested run: the edges, centre and box above are in the run's frame, whose origin
        // lies at (originX, originY) on the unturned line (y up), turned from it by rotation.
        int32_t originX = 0, originY = 0;
        int32_t rotation = 0;
    };

    // A graphic shown in the line: its element, its origin along the unturned line (composer units,
    // y up: the top of its box before its own turns), the quarter turns of its element and its
    // format's alpha (0 to 255).
    struct InlineGraphic {
        pelgc::GCMember<GraphicElementObject> element;
        int32_t x = 0, y = 0;
        int32_t rotation = 0;
        uint32_t alpha = 255;
        // The line's glyphs (in glyphs) before it in visual order.
        std::size_t glyphsBefore = 0;
        // The nested run (in nestedRuns) it is shown in, or -1 (in a run, x, y and rotation are already
        // the run's turned into the line's).
        int32_t nestedRun = -1;
    };

    // One glyph as the line draws it: its face and size (composer units), its pen along the unturned
    // line (composer units, y up), its colour (ARGB) and the quarter turns it is drawn with about its
    // pen on the unturned line.
    struct DrawnGlyph {
        const lumio::fonts::FontFace* face;
        uint32_t glyph;
        int32_t size;
        int32_t x, y;
        uint32_t colour;
        int32_t rotation = 0;
    };

    // A nested group shown in the line: its origin along the unturned line (composer units, y up),
    // its turns from the line's, its extents above and below its baseline and its glyphs (in glyphs).
    struct NestedRun {
        int32_t x = 0, y = 0;
        int32_t rotation = 0;
        int32_t ascent = 0, descent = 0;
        std::size_t glyphsBegin = 0, glyphsEnd = 0;
    };

    TextLineObject(DispatchTable* vtable, ScriptObject* delegate) : DisplayObjectObject(vtable, delegate) {}
    ~TextLineObject() override;
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;
    [[nodiscard]] static TextLineObject* fromAtom(vexcore::Atom value);

    // Stores a validity; "static" also parts the line from its block. With notify the block's cached
    // first invalid line goes stale.
    void setValidity(Validity value, bool notify);

    // With mirror regions the line also answers for its mirrors' listeners and for the pointer's
    // moves over its regions; after its own listeners it hands events on to the regions' mirrors.
    [[nodiscard]] bool hasListener(String* type, bool checkSecurity) override;
    void invokeListeners(EventObject& event, bool checkSecurity) override;
    [[nodiscard]] bool usesBaseListenerHooks() const override { return false; }

    // Makes the line its node's text content and marks the node changed (after each composition).
    void attachToNode();
    // Puts each inline graphic's holder into the line at its place, turned with the line and its
    // element, with its format's alpha (display events run: outside composition).
    void placeInlineGraphics();
    // The node's box is the ink box (empty for a line without glyphs); measured without strokes it
    // is the logical box.
    [[nodiscard]] lumio::SRECT localBounds() override { return inkBounds; }
    [[nodiscard]] lumio::SRECT outlineBounds() override { return logicalBounds; }
    // The line's glyphs in their colours. Painting, a line of device faces under a matrix that
    // scales and turns by quarters only takes the device rasteriser's glyph images (turned with the
    // matrix and the line), composited straight into the target by one glyph-run fill; embedded
    // faces take glyph images by the rendering switch (see renderingSwitch) onto such a fill, those
    // over 100 pixels an em their outlines; the other glyphs, and every glyph of a hit test or clip
    // shape, are drawn from outlines (device faces' from their installed files).
    bool buildTextEdges(const lumio::TextContentRequest& request, lumio::DrawingData& out) override;
    // A line of the device rasteriser's images draws through the GPU when its glyphs fit the glyph
    // bitmaps; any other when the process has device fonts or the line shows only embedded faces. A
    // device face without an installed file shows nothing on either renderer.
    [[nodiscard]] bool drawsTextOnGpu(const lumio::MATRIX& matrix) override;
    // Through the glyph atlas, from the images the rasteriser composites: a line of device faces
    // under such a matrix as the device rasteriser draws it; any other with its embedded glyphs'
    // images by the rendering switch and its device glyphs placed from their installed outlines and
    // rendered anti-aliased (grid fit subpixel), each turned with the line and by its own turns,
    // those too large for a bitmap filled from their outlines.
    std::optional<bool> drawTextOnGpu(const lumio::GpuTextRequest& request) override;

    pelgc::GCMember<TextBlockObject> textBlock;
    pelgc::GCMember<TextLineObject> nextLine;
    pelgc::GCMember<TextLineObject> previousLine;
    Validity validity = kValid;
    // Atoms [startSlot, visibleEndSlot) of the block's paragraph are shown; the next line starts at
    // nextStart.
    int32_t startSlot = 0;
    int32_t visibleEndSlot = 0;
    int32_t nextStart = 0;
    bool forceFit = false;
    int32_t rawTextLength = 0;
    int32_t textBlockBeginIndex = 0;
    double specifiedWidth = 0;
    double unjustifiedTextWidth = 0;
    double textWidth = 0;
    bool hasTabs = false;
    // Which images the line's embedded glyphs take: set, the anti-aliased renderer's; clear, those
    // the engine's glyph scaler makes of the face, as the device rasteriser makes those of installed
    // faces. Set at creation when the creating content's compatibility record lacks the platform
    // glyph images switch (content of the earliest versions).
    bool renderingSwitch = false;
    // The block's line rotation code when the line was made.
    int32_t rotation = 0;
    int32_t baselineInfo[kBaselineInfoSize] = {};
    std::vector<InlineGraphic> inlineGraphics;
    // Counts the line's compositions: placing its graphics stops when one composes it again.
    uint32_t composition = 0;
    // The line was composed again in place of an earlier composition: its display state is to be
    // reset.
    bool recomposed = false;
    // The highest top and lowest bottom of the inline graphics' boxes (composer units, y up; 0
    // without graphics).
    int32_t inlineTop = 0;
    int32_t inlineBottom = 0;
    // The ink box: the glyphs' origins grown by their font boxes, turned by the line's rotation, in
    // whole pixels (twips, empty when nothing is drawn).
    lumio::SRECT inkBounds;
    // The logical box: from the line's origin along its width, from its ascent above the baseline to
    // its descent below, turned by the line's rotation (twips, rounded outward).
    lumio::SRECT logicalBounds;
    std::vector<LineAtom> atoms;
    std::vector<DrawnGlyph> glyphs;
    std::vector<NestedRun> nestedRuns;
    // The embedded fonts the glyphs may be drawn with (shared with the block that composed them);
    // glyphs of any other face are in device faces.
    std::vector<ParagraphEmbeddedFont> embeddedFonts;
    // The device rasteriser's glyph images the line last queued for painting, sorted for it, with
    // what they were placed under: the composition, the node's matrix, the supersampling factor, the
    // colour transform and the rasteriser. A line painted again unchanged paints the same run.
    struct KeptGlyphImages {
        uint32_t composition = 0;
        lumio::MATRIX matrix;
        int32_t factor = 0;
        lumio::ColorTransform colorTransform;
        const void* rasterizer = nullptr;
        std::shared_ptr<lumio::classic::GlyphRunFill> run;
    };
    std::optional<KeptGlyphImages> keptGlyphImages;
    // The embedded font of a face, or none.
    [[nodiscard]] const ParagraphEmbeddedFont* embeddedFontOf(const lumio::fonts::FontFace* face) const;
    // The Vector.<TextLineMirrorRegion> over the line's mirrored text; none without such text.
    pelgc::GCMember<ScriptObject> mirrorRegions;
    AtomMember userData{kUndefinedAtom};
};

// An atom's box and centre in its line's frame (composer units, y down): its box along its run turned
// by the run's and the line's rotation codes from the run's origin. The centre is a position along
// the run: across the frame for a run turned an even number of quarters, down it for an odd one.
struct TurnedAtomBox {
    int64_t left, top, right, bottom, center;
};
[[nodiscard]] inline TurnedAtomBox turnedAtomBox(const TextLineObject& line, const TextLineObject::LineAtom& atom) {
    const lumio::text::RotatedPoint origin = lumio::text::rotateOffset(0, 0, line.rotation, atom.originX, atom.originY);
    const int64_t ox = origin.x, oy = origin.y;
    const int64_t left = atom.left, right = atom.right, center = atom.center;
    // The box's top and bottom, y up.
    const int64_t top = -int64_t{atom.top}, bottom = -int64_t{atom.bottom};
    switch (lumio::text::combineRotation(line.rotation, atom.rotation)) {
        case 1: return {ox - top, -right - oy, ox - bottom, -left - oy, -center - oy};  // the run goes up
        case 2: return {ox - right, bottom - oy, ox - left, top - oy, ox - center};
        case 3: return {bottom + ox, left - oy, top + ox, right - oy, center - oy};  // the run goes down
        default: return {left + ox, -top - oy, right + ox, -bottom - oy, center + ox};
    }
}

}  // namespace vexcore
