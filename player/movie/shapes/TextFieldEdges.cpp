#include "player/movie/shapes/TextFieldEdges.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "display/drawing/EdgeBuilder.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/fonts/EmbeddedFontOutlines.h"
#include "player/movie/fonts/MovieFieldFonts.h"
#include "player/movie/shapes/StaticTextEdges.h"
#include "render/software/RColor.h"
#include "text/classic/RichEdit.h"

namespace lumio {

namespace {

// Text fields draw with the edge rules of current content.
constexpr int32_t kTextFieldEdgeVersion = 44;

class TextFieldEdgeWalk {
public:
    TextFieldEdgeWalk(const TextContentRequest& request, DrawingData& out)
        : request_(request), out_(out), builder_(&out.edges(), kTextFieldEdgeVersion) {}

    RColor* fillOf(uint32_t argb) {
        if (request_.clipFill != nullptr) return request_.clipFill;
        auto found = fills_.find(argb);
        if (found != fills_.end()) return found->second;
        RColor* fill = pushTextColorFill(request_, argb, nextOrder_++, out_);
        fills_.emplace(argb, fill);
        return fill;
    }

    // Fills made from here on lie above every fill before, even one of the same colour.
    void startLayer() { fills_.clear(); }

    void rectangle(const SRECT& rect, uint32_t argb) {
        builder_.setFills(fillOf(argb), nullptr, EdgeRule::NonZero);
        MATRIX matrix = request_.matrix;
        const SPOINT corners[4] = {matrix.transformPoint({rect.xmin, rect.ymin}), matrix.transformPoint({rect.xmax, rect.ymin}),
                                   matrix.transformPoint({rect.xmax, rect.ymax}), matrix.transformPoint({rect.xmin, rect.ymax})};
        for (int i = 0; i < 4; ++i) builder_.addCurve(curveFromLine(corners[i], corners[(i + 1) % 4]));
    }

    bool glyph(EmbeddedFontOutlines& outlines, const classic::ECharFormat& format, const classic::FieldGlyph& glyph,
               uint32_t color) {
        const uint16_t index = outlines.glyphIndex(glyph.code);
        if (index == EmbeddedFontOutlines::kMissingGlyph) return false;
        builder_.setFills(fillOf(color), nullptr, EdgeRule::NonZero);
        return outlines.drawGlyph(index, glyphToDevice(format, glyph, EmbeddedFontOutlines::kEmTwips), builder_);
    }

    // false when the font's data is damaged (the movie was asked to stop).
    bool shapeGlyph(const MovieFieldFont& font, const classic::ECharFormat& format, const classic::FieldGlyph& glyph,
                    uint32_t color, bool& drawn) {
        const uint16_t index = font.glyphIndex(glyph.code);
        if (index == classic::EmbeddedFieldFont::kNoGlyph) return true;
        const GlyphShapeContext context = glyphContextOf(request_, fillOf(color));
        const CharacterRecord& record = font.record();
        if (!buildGlyphShapeEdges(*record.movie, *record.font, index, glyphToDevice(format, glyph, font.emUnits()),
                                  context, out_)) {
            return false;
        }
        drawn = true;
        return true;
    }

private:
    // The glyph's em (outline units) to device units: the format's size at the glyph's pen.
    MATRIX glyphToDevice(const classic::ECharFormat& format, const classic::FieldGlyph& glyph, int32_t em) const {
        MATRIX local;
        local.form = MATRIX::kFloatForm;
        const double scale = static_cast<double>(format.pointHeight()) / em;
        local.setValues(static_cast<int32_t>(std::lround(glyph.x)), static_cast<int32_t>(std::lround(glyph.baseline)),
                        scale, 0, 0, scale);
        MATRIX node = request_.matrix;
        MATRIX device;
        MATRIX::concat(local, node, device);
        return device;
    }

    const TextContentRequest& request_;
    DrawingData& out_;
    EdgeBuilder builder_;
    std::unordered_map<uint32_t, RColor*> fills_;
    uint32_t nextOrder_ = 0;
};

}  // namespace

bool buildTextFieldEdges(classic::RichEdit& field, TextFieldOutlines& outlines, const TextContentRequest& request,
                         DrawingData& out) {
    TextFieldEdgeWalk walk(request, out);
    bool drawn = false;
    if (field.hasFlag(classic::RichEdit::kBackground) && !request.fillsOnly) {
        walk.rectangle(field.frameRect(), field.backgroundColor());
        drawn = true;
    }
    if (field.hasFlag(classic::RichEdit::kBorder) && !request.fillsOnly) {
        // A one-pixel line inside each edge of the frame.
        const SRECT f = field.frameRect();
        constexpr int32_t kBorderTwips = 20;
        walk.rectangle({f.xmin, f.xmax, f.ymin, f.ymin + kBorderTwips}, field.borderColor());
        walk.rectangle({f.xmin, f.xmax, f.ymax - kBorderTwips, f.ymax}, field.borderColor());
        walk.rectangle({f.xmin, f.xmin + kBorderTwips, f.ymin, f.ymax}, field.borderColor());
        walk.rectangle({f.xmax - kBorderTwips, f.xmax, f.ymin, f.ymax}, field.borderColor());
        drawn = true;
    }
    // A focused field's selection is drawn black under its glyphs, which take inverted colours; its
    // caret takes the colour of the text typed next.
    const std::vector<SRECT> highlight = request.fillsOnly ? std::vector<SRECT>{} : field.highlightBoxes();
    const bool selection = !highlight.empty() && field.selectionBegin() != field.selectionEnd();
    const int64_t selectedFrom = std::min(field.selectionBegin(), field.selectionEnd());
    const int64_t selectedTo = std::max(field.selectionBegin(), field.selectionEnd());
    constexpr uint32_t kSelectionColor = 0xFF000000;
    for (const SRECT& box : highlight) {
        walk.rectangle(box, selection ? kSelectionColor : field.charFormat().color);
        drawn = true;
    }
    // Inverted glyphs may take the background's colour: they draw above the selection.
    walk.startLayer();
    auto shownColor = [&](const classic::FieldGlyph& glyph, const classic::ECharFormat& format) {
        const bool selected = selection && glyph.index >= selectedFrom && glyph.index < selectedTo;
        return selected ? format.color ^ 0x00FFFFFFu : format.color;
    };
    const bool embedded = field.hasFlag(classic::RichEdit::kEmbedFonts);
    std::vector<classic::FieldUnderline> underlines;
    const std::vector<classic::FieldGlyph> glyphs = field.placedGlyphs(&underlines);
    // An underline is one pixel high below its y.
    constexpr int32_t kUnderlineTwips = 20;
    for (const classic::FieldUnderline& line : underlines) {
        const auto y = static_cast<int32_t>(std::lround(line.y));
        walk.rectangle({static_cast<int32_t>(std::lround(line.x0)), static_cast<int32_t>(std::lround(line.x1)), y,
                        y + kUnderlineTwips},
                       field.charFormats()[line.charFormat].color);
        drawn = true;
    }
    for (const classic::FieldGlyph& glyph : glyphs) {
        const classic::ECharFormat& format = field.charFormats()[glyph.charFormat];
        const uint32_t color = shownColor(glyph, format);
        if (embedded) {
            const MovieFieldFont* font = outlines.embeddedFontFor(format);
            if (font != nullptr && !walk.shapeGlyph(*font, format, glyph, color, drawn)) return false;
        } else if (EmbeddedFontOutlines* source = outlines.outlinesFor(format)) {
            drawn = walk.glyph(*source, format, glyph, color) || drawn;
        }
    }
    return drawn;
}

}  // namespace lumio
