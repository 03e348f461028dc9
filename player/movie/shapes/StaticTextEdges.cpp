/*
 * Turns a static text character into coloured glyph edges and fill records in a DrawingData. A
 * walk over the text records keeps the pen, font, height and colour, and places each glyph by
 * combining them with the text and context matrices; the outline then goes through a ShapeParser
 * into the shared edge list. A selection adds rectangles behind the glyphs, using a fill pushed
 * before any glyph colour. The glyph and colour helpers can also be called on their own. Damaged
 * text data asks the movie to shut down and returns false.
 */
#include "player/movie/shapes/StaticTextEdges.h"

#include <algorithm>
#include <optional>

#include "display/drawing/EdgeBuilder.h"
#include "display/drawing/RectangleEdges.h"
#include "base/geom/SaturatingSum.h"
#include "display/list/TextSelection.h"
#include "player/movie/TagCatalogue.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/LmvReader.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/fonts/MovieGlyphFont.h"
#include "player/movie/shapes/ShapeEdges.h"
#include "player/movie/shapes/ShapeParser.h"
#include "player/movie/shapes/StaticTextGlyphs.h"
#include "render/software/RColor.h"

namespace lumio {

namespace {

// Bit fields wider than this make the text corrupt.
constexpr uint32_t kMaxTextFieldBits = 32;

// One walk over one text character, meant for a single run() because the pen, cursor and order
// number are not reset. It holds references to its arguments, so it must not outlive them.
class StaticTextWalk {
public:
    StaticTextWalk(ScriptPlayer& movie, const CharacterRecord& text, const TextContentRequest& context,
                   const TextSelection* selection, DrawingData& out)
        : movie_(movie), text_(text), context_(context), out_(out), highlightEdges_(&out.edges(), movie.lmvVersion()) {
        // Read-back and clip layers draw no highlight: neither shows colours.
        if (selection != nullptr && selection->selectedCount() > 0 && context.capture == nullptr &&
            context.clipFill == nullptr) {
            selection_ = selection;
        }
    }

    bool run() {
        DataBlock* block = movie_.dataBlock();
        // The reader works with offsets into the movie's block, so the text's span must point into
        // that same block.
        const int32_t start = static_cast<int32_t>(text_.span.data - block->data());
        end_ = start + static_cast<int32_t>(text_.span.length);
        reader_.attachShared(block, start, end_);
        MATRIX textMatrix;
        reader_.readMatrix(textMatrix);
        MATRIX nodeMatrix = context_.matrix;
        MATRIX::concat(textMatrix, nodeMatrix, textToDevice_);
        glyphBits_ = reader_.readU8();
        advanceBits_ = reader_.readU8();
        // The widths are raw bytes, up to 255, and are checked before any bit field is read with
        // them.
        if (glyphBits_ > kMaxTextFieldBits || advanceBits_ > kMaxTextFieldBits) {
            return corrupt("static text fields wider than 32 bits");
        }
        if (selection_ != nullptr) {
            // The highlight's fill comes first, so every glyph colour lies above it.
            TextContentRequest plain = context_;
            // The context's colour transform is dropped so that it does not tint the selection
            // colour.
            plain.colorTransform = ColorTransform{};
            highlightFill_ = pushTextColorFill(plain, static_cast<uint32_t>(selection_->color), nextOrder_++, out_);
        }
        while (!reader_.failed()) {
            // Realign to a byte: the bit reader fetches words ahead and gives back what it did not
            // use; the rest of a partly read byte is dropped.
            reader_.returnUnusedBits();
            reader_.resetBits();
            const uint8_t flags = reader_.readU8();
            // A zero flags byte ends the records. A failed read leaves the loop as well and is
            // reported after it.
            if (flags == 0 || reader_.failed()) break;
            if (!readRecordHead(flags)) return false;
            const uint8_t glyphs = reader_.readU8();
            // The glyph entries are bit-packed from the byte boundary after the count.
            reader_.resetBits();
            for (uint8_t g = 0; g < glyphs; ++g) {
                if (!drawGlyph()) return false;
            }
        }
        reader_.returnUnusedBits();
        // The position is meaningful only once prefetched bytes have been returned; before that,
        // valid text near its end could seem to overrun.
        if (reader_.failed() || reader_.position() > end_) return corrupt("static text records past their data");
        return true;
    }

private:
    bool corrupt(const char* reason) {
        movie_.requestShutdown(-1, reason);
        return false;
    }

    // A field whose flag is clear keeps its value from the previous record. The height depends on
    // the font flag but is stored after the colour and offsets, so it cannot be read together with
    // the font id.
    bool readRecordHead(uint8_t flags) {
        if ((flags & StaticTextRecordFlags::kFont) != 0) {
            const uint16_t id = reader_.readU16();
            const CharacterRecord* font = movie_.dictionary().find(id);
            // The old font is cleared first, so an id that finds no usable font does not draw with
            // the previous one.
            font_ = nullptr;
            if (font != nullptr && font->kind == CharacterKind::Font && font->font &&
                font->tagCode != static_cast<uint16_t>(TagCode::DefineFont4)) {
                font_ = font;
            }
        }
        if ((flags & StaticTextRecordFlags::kColor) != 0) {
            const bool withAlpha = text_.tagCode == static_cast<uint16_t>(TagCode::DefineText2);
            const uint32_t argb = reader_.readRGBA(withAlpha);
            // The colour bytes are consumed even under a clip fill, which replaces the colour;
            // otherwise the offsets would be read from the wrong place.
            if (context_.clipFill == nullptr) glyphFill_ = colorFill(argb);
        }
        if ((flags & StaticTextRecordFlags::kXOffset) != 0) x_ = reader_.readS16();
        if ((flags & StaticTextRecordFlags::kYOffset) != 0) y_ = reader_.readS16();
        if ((flags & StaticTextRecordFlags::kFont) != 0) height_ = reader_.readU16();
        return true;
    }

    // Each colour record takes the next order number. With a highlight at 0 the first text colour
    // gets 1; without one it gets 0.
    RColor* colorFill(uint32_t argb) { return pushTextColorFill(context_, argb, nextOrder_++, out_); }

    bool drawGlyph() {
        const uint32_t index = reader_.getBits(static_cast<int32_t>(glyphBits_));
        const int32_t advance = reader_.getSignedBits(static_cast<int32_t>(advanceBits_));
        if (reader_.failed()) return corrupt("static text glyphs past their data");
        // The selection counts every glyph of the records, drawn or not, as scripts and the glyph
        // walks number them.
        const bool selected = selection_ != nullptr && selectionCursor_ < selection_->glyphCount() &&
                              selection_->glyphSelected(selectionCursor_);
        ++selectionCursor_;
        // Without a font nothing is drawn, but the pen still advances, so later text that gives no
        // x offset keeps its place.
        if (font_ == nullptr) {
            x_ = saturatingAdd(x_, advance);
            return true;
        }
        const FontData& data = *font_->font;
        if (data.glyphCount != 0 && index >= data.glyphCount) return true;
        // The matrix uses the pen before this glyph's advance, and the highlight and the outline
        // share it so that they line up.
        const MATRIX glyphToDevice = staticGlyphMatrix(movie_, *font_, height_, x_, y_, textToDevice_);
        if (selected) highlight(index, glyphToDevice);
        if (!drawOutline(data, index, glyphToDevice)) return false;
        // Damaged data can add up huge advances; the sum stops at the integer limit instead of
        // overflowing.
        x_ = saturatingAdd(x_, advance);
        return true;
    }

    void highlight(uint32_t index, const MATRIX& glyphToDevice) {
        const std::optional<SRECT> box = staticGlyphHighlight(*font_, index);
        // A glyph without a box gets no highlight but is still drawn.
        if (!box) return;
        addRectangleEdges(*box, glyphToDevice, highlightFill_, RectangleEdgeOptions{}, highlightEdges_, nullptr);
    }

    bool drawOutline(const FontData& data, uint32_t index, const MATRIX& glyphToDevice) {
        // A clip fill wins over the record's colour. If neither exists, as before the first colour
        // record, the glyph is skipped without an error.
        const GlyphShapeContext glyph = glyphContextOf(context_, context_.clipFill != nullptr ? context_.clipFill : glyphFill_);
        if (glyph.fill == nullptr) return true;
        return buildGlyphShapeEdges(movie_, data, index, glyphToDevice, glyph, out_);
    }

    ScriptPlayer& movie_;
    const CharacterRecord& text_;
    const TextContentRequest& context_;
    DrawingData& out_;
    LmvReader reader_;
    int32_t end_ = 0;
    MATRIX textToDevice_;
    uint32_t glyphBits_ = 0;
    uint32_t advanceBits_ = 0;
    const CharacterRecord* font_ = nullptr;
    int32_t x_ = 0;
    int32_t y_ = 0;
    int32_t height_ = 0;
    RColor* glyphFill_ = nullptr;
    uint32_t nextOrder_ = 0;
    // Writes into the same edge list as the glyph outlines; the fill's order number, not the edge
    // order, puts the highlight behind.
    EdgeBuilder highlightEdges_;
    const TextSelection* selection_ = nullptr;
    RColor* highlightFill_ = nullptr;
    // The selected byte the next drawn glyph takes.
    int32_t selectionCursor_ = 0;
};

}  // namespace

bool buildGlyphShapeEdges(ScriptPlayer& movie, const FontData& data, uint32_t index, const MATRIX& glyphToDevice,
                          const GlyphShapeContext& context, DrawingData& out) {
    bool damaged = false;
    const std::optional<GlyphShapeSpan> span = glyphShapeSpan(movie, data, index, damaged);
    // No span without damage means there is nothing to draw, which counts as success.
    if (!span) return !damaged;
    ShapeParser parser(&movie, movie.dataBlock(), span->start, span->length, glyphToDevice);
    parser.nonZeroWinding = true;
    // A hit test needs only the geometry, so the fills are left unprepared.
    parser.prepareFills = !context.hitTestOnly;
    parser.rasterizer = context.rasterizer;
    parser.readback = context.capture != nullptr;
    ShapeEdgeSettings settings;
    settings.capture = context.capture;
    // Glyph records carry no style arrays, so the fill must come from glyphFill.
    settings.withStyles = false;
    settings.fillsOnly = context.fillsOnly;
    settings.glyphFill = context.fill;
    settings.contentVersion = movie.lmvVersion();
    settings.factor = context.factor;
    if (!buildShapeEdges(parser, settings, out)) {
        movie.requestShutdown(-1, "a damaged glyph shape");
        return false;
    }
    return true;
}

// Carries over only what outline building needs. The matrix is passed separately, and the colour
// transform is left out because the given fill already has its final colour.
GlyphShapeContext glyphContextOf(const TextContentRequest& request, RColor* fill) {
    GlyphShapeContext context;
    context.rasterizer = request.rasterizer;
    context.factor = request.factor;
    context.hitTestOnly = request.hitTestOnly;
    context.fillsOnly = request.fillsOnly;
    context.fill = fill;
    context.capture = request.capture;
    return context;
}

// The record lives in out, and the text walk keeps the returned pointer while it pushes more
// fills, so pushFill must not move earlier records.
RColor* pushTextColorFill(const TextContentRequest& request, uint32_t argb, uint32_t order, DrawingData& out) {
    RColor& fill = out.pushFill();
    // A transform with no flags set is passed as null, so the colour goes in unchanged.
    const ColorTransform* transform = request.colorTransform.flags != 0 ? &request.colorTransform : nullptr;
    // The colour is unpacked from 0xAARRGGBB: 0x80FF0000 gives red 255, green 0, blue 0 and alpha
    // 128.
    fill.setSolid(transform, static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                  static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24));
    fill.order = order;
    if (request.rasterizer != nullptr) {
        // A hit test records the rasterizer on the fill but skips the preparation.
        if (request.hitTestOnly) {
            fill.rasterizer = request.rasterizer;
        } else {
            fill.prepare(request.rasterizer);
        }
    }
    return &fill;
}

bool buildStaticTextEdges(ScriptPlayer& movie, const CharacterRecord& text, const TextContentRequest& request,
                          const TextSelection* selection, DrawingData& out) {
    return StaticTextWalk(movie, text, request, selection, out).run();
}

}  // namespace lumio
