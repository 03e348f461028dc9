#include "player/movie/shapes/TextFieldEdges.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "display/drawing/EdgeBuilder.h"
#include "base/geom/SaturatingConversion.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/fonts/EmbeddedFontOutlines.h"
#include "player/movie/fonts/EmbeddedGlyphFont.h"
#include "player/movie/fonts/MovieFieldFonts.h"
#include "player/movie/fonts/MovieGlyphFont.h"
#include "player/movie/shapes/GpuTextDrawing.h"
#include "player/movie/shapes/StaticTextEdges.h"
#include "render/gpu/IGPURenderInterface.h"
#include "render/software/BitmapFill.h"
#include "render/software/BitmapStore.h"
#include "render/software/RColor.h"
#include "render/software/Rasterizer.h"
#include "render/software/RecycledArgbBitmaps.h"
#include "text/classic/DeviceGlyphRun.h"
#include "text/classic/DeviceTextFonts.h"
#include "text/classic/GlyphRunFillSource.h"
#include "text/classic/GpuGlyphRun.h"
#include "text/classic/RichEdit.h"
#include "text/classic/Varnel.h"
#include "text/engine/DeviceGlyphRasterizer.h"

namespace lumio {

namespace {

// Text fields draw with the edge rules of current content.
constexpr int32_t kTextFieldEdgeVersion = 44;
// Anti-aliased glyphs are drawn over the frame grown by this much on every side (twips).
constexpr int32_t kGlyphRunMargin = 60;

// Where a field's anti-aliased glyphs show: its frame grown by the margin (twips of the node).
SRECT glyphRunRect(const classic::RichEdit& field) {
    const SRECT& f = field.frameRect();
    return SRECT{f.xmin - kGlyphRunMargin, f.xmax + kGlyphRunMargin, f.ymin - kGlyphRunMargin,
                 f.ymax + kGlyphRunMargin};
}

// A glyph's colour as shown (a selected glyph's inverted).
using ShownGlyphColor = std::function<uint32_t(const classic::FieldGlyph&, const classic::ECharFormat&)>;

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

    // A bitmap of device pixels over the rectangle of device pixels it covers, above the fills before.
    void bitmapRectangle(const DeviceTextBitmap& bitmap) {
        pushDeviceTextBitmap(request_, bitmap, nextOrder_++, builder_, out_);
        fills_.clear();
    }

    // Fills made from here on lie above every fill before, even one of the same colour.
    void startLayer() { fills_.clear(); }

    // A glyph-run fill above the fills before, over a rectangle of the node (twips).
    void glyphRun(std::shared_ptr<classic::GlyphRunFill> glyphs, const SRECT& rect) {
        RColor& fill = pushGlyphRunFill(request_, std::move(glyphs), nextOrder_++, out_);
        fills_.clear();
        builder_.setFills(&fill, nullptr, EdgeRule::NonZero);
        addRectangleEdges(rect);
    }

    void rectangle(const SRECT& rect, uint32_t argb) {
        builder_.setFills(fillOf(argb), nullptr, EdgeRule::NonZero);
        addRectangleEdges(rect);
    }

    bool glyph(EmbeddedFontOutlines& outlines, const classic::ECharFormat& format, const classic::FieldGlyph& glyph,
               uint32_t color) {
        const uint16_t index = outlines.glyphIndex(glyph.code);
        if (index == EmbeddedFontOutlines::kMissingGlyph) return false;
        builder_.setFills(fillOf(color), nullptr, EdgeRule::NonZero);
        return outlines.drawGlyph(index, glyphToDevice(format, glyph, EmbeddedFontOutlines::kEmTwips), builder_);
    }

    // A glyph too large for a bitmap, filled from its outline by the non-zero rule above the fills
    // before, in its colour (the colour transform already applied).
    void vectorGlyph(const classic::VectorGlyph& glyph) {
        TextContentRequest untinted = request_;
        untinted.colorTransform = ColorTransform{};
        builder_.setFills(pushTextColorFill(untinted, glyph.colour, nextOrder_++, out_), nullptr, EdgeRule::NonZero);
        startLayer();
        addVectorGlyphEdges(glyph, request_.factor, builder_);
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
    // The edges of a rectangle of the node (twips) on the device.
    void addRectangleEdges(const SRECT& rect) {
        MATRIX matrix = request_.matrix;
        const SPOINT corners[4] = {
            matrix.transformPoint({rect.xmin, rect.ymin}), matrix.transformPoint({rect.xmax, rect.ymin}),
            matrix.transformPoint({rect.xmax, rect.ymax}), matrix.transformPoint({rect.xmin, rect.ymax})};
        for (int i = 0; i < 4; ++i) builder_.addCurve(curveFromLine(corners[i], corners[(i + 1) % 4]));
    }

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

// Each device text run of the field's glyphs (consecutive glyphs of one format, baseline and
// shown colour), laid out in its format's face, with its pen on the baseline in device pixels under
// the matrix at the supersampling factor, its colour and the scale from the field's layout to
// those pixels.
using DeviceRunVisitor =
    std::function<void(const text::DeviceTextRun&, double x, double y, uint32_t colour, double scale)>;
void forEachDeviceRun(classic::RichEdit& field, classic::DeviceTextFonts& fonts, const MATRIX& m, int32_t supersampling,
                      const std::vector<classic::FieldGlyph>& glyphs, const ShownGlyphColor& shown,
                      const DeviceRunVisitor& visit) {
    MATRIX matrix = m;
    const double factor = std::max(supersampling, 1);
    // The field lays its text out at its own device scale: runs keep those positions, scaled with
    // their glyphs to the node's device pixels.
    const double scale = matrix.getD() / factor / std::max(field.device().deviceScale(), 1e-9);
    std::vector<char16_t> units;
    // Each format's face is resolved once for the whole drawing.
    std::unordered_map<uint16_t, text::DeviceTextRun> runs;
    for (std::size_t i = 0; i < glyphs.size();) {
        const classic::FieldGlyph& first = glyphs[i];
        const classic::ECharFormat& format = field.charFormats()[first.charFormat];
        const uint32_t color = shown(first, format);
        units.assign(1, static_cast<char16_t>(first.code));
        std::size_t j = i + 1;
        while (j < glyphs.size() && glyphs[j].charFormat == first.charFormat && glyphs[j].baseline == first.baseline &&
               glyphs[j].index == glyphs[j - 1].index + 1 && shown(glyphs[j], format) == color) {
            units.push_back(static_cast<char16_t>(glyphs[j].code));
            ++j;
        }
        auto found = runs.find(first.charFormat);
        if (found == runs.end()) {
            found = runs.emplace(first.charFormat, fonts.runFor(field.device().deviceRequest(format))).first;
        }
        text::DeviceTextRun& run = found->second;
        (void)run.layout(units.data(), static_cast<int32_t>(units.size()));
        const SPOINT pen = matrix.transformPoint(
            {static_cast<int32_t>(std::lround(first.x)), static_cast<int32_t>(std::lround(first.baseline))});
        visit(run, pen.x / factor, pen.y / factor, color, scale);
        i = j;
    }
}

// The device text of the field's glyphs in one bitmap over the frame's device pixels; false when
// the frame covers no pixel.
bool drawDeviceTextBitmap(classic::RichEdit& field, DeviceTextDrawing& drawing, const TextContentRequest& request,
                          const std::vector<classic::FieldGlyph>& glyphs, const ShownGlyphColor& shown,
                          TextFieldEdgeWalk& walk) {
    if (glyphs.empty()) return false;
    std::optional<DeviceTextBitmap> bitmap = deviceTextBitmapOver(request, field.frameRect());
    if (!bitmap) return false;
    text::DeviceTextSurface& surface = bitmap->surface;
    forEachDeviceRun(field, drawing.fonts, request.matrix, request.factor, glyphs, shown,
                     [&](const text::DeviceTextRun& run, double x, double y, uint32_t colour, double scale) {
                         drawing.rasterizer.drawRun(run, surface, x, y, colour, scale);
                     });
    walk.bitmapRectangle(*bitmap);
    return true;
}

// Queues the field's device glyphs on a glyph-run fill where the rasteriser draws them into the
// field's bitmap, in their shown colours under the colour transform, their bitmaps kept in the
// glyph caches. False when a glyph got no bitmap.
bool queueDeviceGlyphs(classic::RichEdit& field, DeviceTextDrawing& drawing, const GpuTextRequest& request,
                       const std::vector<classic::FieldGlyph>& glyphs, const ShownGlyphColor& shown,
                       classic::GlyphRunFill& run) {
    classic::Varnel& context = classic::Varnel::instance();
    const ColorTransform& transform = request.colorTransform;
    bool whole = true;
    forEachDeviceRun(field, drawing.fonts, request.matrix, request.factor, glyphs, shown,
                     [&](const text::DeviceTextRun& line, double x, double y, uint32_t colour, double scale) {
                         const uint32_t tinted = transform.flags != 0 ? transform.applyToColor(colour) : colour;
                         whole = classic::drawDeviceGlyphRun(context, drawing.rasterizer, line, x, y, scale, tinted,
                                                             run) &&
                                 whole;
                     });
    return whole;
}

// Where a field's glyph is placed from: its glyph source and the code or glyph index it takes there;
// false for a glyph left out.
using FieldGlyphSource =
    std::function<bool(const classic::FieldGlyph&, const classic::ECharFormat&, classic::GlyphFontSource*&, uint16_t&)>;

// Places and renders a field's glyphs anti-aliased on a glyph-run fill from their sources, under the
// matrix to device units at the supersampling factor, in their shown colours under the colour
// transform, a glyph too large for a bitmap queued with its outline; false when a glyph got neither
// and `stops` says the drawing stops there.
bool placeFieldGlyphs(classic::RichEdit& field, const classic::GlyphTextSettings& text, const MATRIX& m, int32_t factor,
                      const ColorTransform& colorTransform, const std::vector<classic::FieldGlyph>& glyphs,
                      const ShownGlyphColor& shown, const FieldGlyphSource& sourceOf,
                      const std::function<bool(const classic::ECharFormat&)>& stops, classic::GlyphRunFill& run) {
    classic::Varnel& context = classic::Varnel::instance();
    const SPOINT origin = m.transformPoint({0, 0});
    classic::SVarnelRenderer renderer(context, m.getA(), m.getB(), m.getC(), m.getD(), origin.x, origin.y, factor,
                                      text);
    for (const classic::FieldGlyph& glyph : glyphs) {
        const classic::ECharFormat& format = field.charFormats()[glyph.charFormat];
        classic::GlyphFontSource* source = nullptr;
        uint16_t code = 0;
        if (!sourceOf(glyph, format, source, code)) continue;
        uint32_t colour = shown(glyph, format);
        if (colorTransform.flags != 0) colour = colorTransform.applyToColor(colour);
        if (!classic::placeGlyphOrOutline(renderer, *source, code, colour, format.pointHeight(),
                                          static_cast<float>(glyph.x), static_cast<float>(glyph.baseline), run) &&
            stops(format)) {
            return false;
        }
    }
    return true;
}

// Places and renders the field's embedded glyphs anti-aliased on a glyph-run fill, under the
// matrix to device units at the supersampling factor, in their shown colours under the colour
// transform; false when a font's data is damaged (the movie was asked to stop).
bool queueAdvancedGlyphs(classic::RichEdit& field, TextFieldOutlines& outlines, const classic::GlyphTextSettings& text,
                         const MATRIX& m, int32_t factor, const ColorTransform& colorTransform,
                         const std::vector<classic::FieldGlyph>& glyphs, const ShownGlyphColor& shown,
                         classic::GlyphRunFill& run) {
    std::unordered_map<const MovieFieldFont*, std::unique_ptr<MovieGlyphFont>> fonts;
    const auto sourceOf = [&](const classic::FieldGlyph& glyph, const classic::ECharFormat& format,
                              classic::GlyphFontSource*& source, uint16_t& code) {
        const MovieFieldFont* font = outlines.embeddedFontFor(format);
        if (font == nullptr) return false;
        std::unique_ptr<MovieGlyphFont>& made = fonts[font];
        if (!made) made = std::make_unique<MovieGlyphFont>(*font);
        source = made.get();
        code = glyph.code;
        return true;
    };
    const auto damaged = [&](const classic::ECharFormat& format) {
        const MovieFieldFont* font = outlines.embeddedFontFor(format);
        return font->record().movie->status() != LoadStatus::Ok;
    };
    return placeFieldGlyphs(field, text, m, factor, colorTransform, glyphs, shown, sourceOf, damaged, run);
}

// Places and renders a field's device glyphs anti-aliased from their faces' installed outlines (a
// field asking for advanced anti-aliasing, and on the GPU what the device rasteriser does not draw
// into a bitmap: turned text, or text without it), as queueAdvancedGlyphs places embedded ones; a
// glyph its face lacks is left out, as the edges leave it. Always true: installed faces hold no
// movie data that could be damaged.
bool queueDeviceOutlineGlyphs(classic::RichEdit& field, TextFieldOutlines& outlines,
                              const classic::GlyphTextSettings& text, const MATRIX& m, int32_t factor,
                              const ColorTransform& colorTransform, const std::vector<classic::FieldGlyph>& glyphs,
                              const ShownGlyphColor& shown, classic::GlyphRunFill& run) {
    std::unordered_map<EmbeddedFontOutlines*, std::unique_ptr<EmbeddedGlyphFont>> sources;
    // Each format's face is resolved once for the whole drawing.
    std::unordered_map<uint16_t, EmbeddedFontOutlines*> faces;
    const auto sourceOf = [&](const classic::FieldGlyph& glyph, const classic::ECharFormat& format,
                              classic::GlyphFontSource*& source, uint16_t& index) {
        auto [known, first] = faces.try_emplace(glyph.charFormat, nullptr);
        if (first) known->second = outlines.outlinesFor(format);
        EmbeddedFontOutlines* face = known->second;
        if (face == nullptr) return false;
        index = face->glyphIndex(glyph.code);
        if (index == EmbeddedFontOutlines::kMissingGlyph) return false;
        std::unique_ptr<EmbeddedGlyphFont>& made = sources[face];
        if (!made) made = std::make_unique<EmbeddedGlyphFont>(*face, std::string());
        source = made.get();
        return true;
    };
    return placeFieldGlyphs(field, text, m, factor, colorTransform, glyphs, shown, sourceOf,
                            [](const classic::ECharFormat&) { return false; }, run);
}

// Whether every format of a device-font field has its face's outlines at hand.
bool deviceOutlinesForEveryFormat(const classic::RichEdit& field, TextFieldOutlines& outlines) {
    const classic::FormatTable<classic::ECharFormat>& formats = field.charFormats();
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (outlines.outlinesFor(formats[i]) == nullptr) return false;
    }
    return true;
}

// The settings of the anti-aliased glyph pipeline when the field asks for advanced anti-aliasing
// and its glyphs can take it: embedded, or of installed faces whose outlines are at hand for every
// format (the pipeline renders outlines, not the device rasteriser's coverage).
std::optional<classic::GlyphTextSettings> askedAdvancedText(classic::RichEdit& field, TextFieldOutlines& outlines,
                                                            int32_t factor) {
    if (!classic::fieldUsesEmbeddedFonts(field) && !deviceOutlinesForEveryFormat(field, outlines)) return std::nullopt;
    return outlines.advancedText(factor, false);
}

// Queues the field's glyphs through the anti-aliased glyph pipeline: embedded glyphs from the
// movie's fonts, device glyphs from their faces' outlines; false as queueAdvancedGlyphs.
bool queueFieldAdvancedGlyphs(classic::RichEdit& field, TextFieldOutlines& outlines,
                              const classic::GlyphTextSettings& text, const MATRIX& m, int32_t factor,
                              const ColorTransform& colorTransform, const std::vector<classic::FieldGlyph>& glyphs,
                              const ShownGlyphColor& shown, classic::GlyphRunFill& run) {
    return classic::fieldUsesEmbeddedFonts(field)
               ? queueAdvancedGlyphs(field, outlines, text, m, factor, colorTransform, glyphs, shown, run)
               : queueDeviceOutlineGlyphs(field, outlines, text, m, factor, colorTransform, glyphs, shown, run);
}

// The field's glyphs placed and rendered anti-aliased (embedded or from their faces' outlines),
// composited by one glyph-run fill over the frame, and above it those too large for a bitmap filled
// from their outlines (`drawn` set when a glyph was queued); false when a font's data is damaged
// (the movie was asked to stop).
bool drawAdvancedGlyphs(classic::RichEdit& field, TextFieldOutlines& outlines, const classic::GlyphTextSettings& text,
                        const TextContentRequest& request, const std::vector<classic::FieldGlyph>& glyphs,
                        const ShownGlyphColor& shown, TextFieldEdgeWalk& walk, bool& drawn) {
    auto run = std::make_shared<classic::GlyphRunFill>(classic::Varnel::instance().glyphLock(), nullptr);
    if (!queueFieldAdvancedGlyphs(field, outlines, text, request.matrix, request.factor, request.colorTransform,
                                  glyphs, shown, *run)) {
        return false;
    }
    if (run->glyphCount() == 0 && run->vectorGlyphs().empty()) return true;
    drawn = true;
    // The glyph-run fill holds the run while it paints.
    const classic::GlyphRunFill& queued = *run;
    if (run->glyphCount() > 0) walk.glyphRun(std::move(run), glyphRunRect(field));
    for (const classic::VectorGlyph& glyph : queued.vectorGlyphs()) walk.vectorGlyph(glyph);
    return true;
}

// A rectangle of the node (twips) in a colour (0xAARRGGBB).
struct FieldRectangle {
    SRECT rect;
    uint32_t argb;
};

// What a field shows, in drawing order: its background, border and the selection's or caret's boxes
// below its glyphs, its underlines above the selection (inverted glyphs may take the background's
// colour), and its glyphs, a selected one in its inverted colour.
class FieldParts {
public:
    FieldParts(classic::RichEdit& field, bool fillsOnly) {
        if (field.hasFlag(classic::RichEdit::kBackground) && !fillsOnly) {
            under.push_back({field.frameRect(), field.backgroundColor()});
        }
        if (field.hasFlag(classic::RichEdit::kBorder) && !fillsOnly) {
            // A one-pixel line inside each edge of the frame.
            const SRECT f = field.frameRect();
            constexpr int32_t kBorderTwips = 20;
            const uint32_t border = field.borderColor();
            under.push_back({{f.xmin, f.xmax, f.ymin, f.ymin + kBorderTwips}, border});
            under.push_back({{f.xmin, f.xmax, f.ymax - kBorderTwips, f.ymax}, border});
            under.push_back({{f.xmin, f.xmin + kBorderTwips, f.ymin, f.ymax}, border});
            under.push_back({{f.xmax - kBorderTwips, f.xmax, f.ymin, f.ymax}, border});
        }
        // The native editor over a focused field shows its text instead of the field (a field that
        // lost the focus shows its own again at once, as the editor goes).
        if (field.hasFlag(classic::RichEdit::kNativelyEdited) && field.focused()) return;
        // A focused field's selection is drawn black under its glyphs, which take inverted colours;
        // its caret takes the colour of the text typed next.
        const std::vector<SRECT> highlight = fillsOnly ? std::vector<SRECT>{} : field.highlightBoxes();
        selection_ = !highlight.empty() && field.selectionBegin() != field.selectionEnd();
        selectedFrom_ = std::min(field.selectionBegin(), field.selectionEnd());
        selectedTo_ = std::max(field.selectionBegin(), field.selectionEnd());
        constexpr uint32_t kSelectionColor = 0xFF000000;
        for (const SRECT& box : highlight) {
            under.push_back({box, selection_ ? kSelectionColor : field.charFormat().color});
        }
        std::vector<classic::FieldUnderline> underlines;
        glyphs = field.placedGlyphs(&underlines);
        // An underline is one pixel high below its y.
        constexpr int32_t kUnderlineTwips = 20;
        for (const classic::FieldUnderline& line : underlines) {
            const auto y = static_cast<int32_t>(std::lround(line.y));
            over.push_back({{static_cast<int32_t>(std::lround(line.x0)), static_cast<int32_t>(std::lround(line.x1)), y,
                             y + kUnderlineTwips},
                            field.charFormats()[line.charFormat].color});
        }
    }

    [[nodiscard]] ShownGlyphColor shownColor() const {
        return [this](const classic::FieldGlyph& glyph, const classic::ECharFormat& format) {
            const bool selected = selection_ && glyph.index >= selectedFrom_ && glyph.index < selectedTo_;
            return selected ? format.color ^ 0x00FFFFFFu : format.color;
        };
    }

    std::vector<FieldRectangle> under;
    std::vector<FieldRectangle> over;
    std::vector<classic::FieldGlyph> glyphs;

private:
    bool selection_ = false;
    int64_t selectedFrom_ = 0;
    int64_t selectedTo_ = 0;
};

}  // namespace

RColor& pushGlyphRunFill(const TextContentRequest& request, std::shared_ptr<classic::GlyphRunFill> glyphs,
                         uint32_t order, DrawingData& out) {
    RColor& fill = out.pushFill();
    fill.setGlyphRun(std::make_shared<classic::GlyphRunFillSource>(std::move(glyphs)));
    fill.order = order;
    if (request.rasterizer != nullptr) fill.prepare(request.rasterizer);
    return fill;
}

void addVectorGlyphEdges(const classic::VectorGlyph& glyph, int32_t factor, EdgeBuilder& builder) {
    // Outline units to device units: the glyph's matrix to device pixels at the supersampling factor.
    const double f = std::max(factor, 1);
    const auto device = [&](float x, float y) {
        return FloatPoint{static_cast<float>((glyph.a * x + glyph.c * y + glyph.tx) * f),
                          static_cast<float>((glyph.b * x + glyph.d * y + glyph.ty) * f)};
    };
    FloatPoint start{}, pen{};
    const auto closeContour = [&] {
        if (pen.x != start.x || pen.y != start.y) builder.addCurve(curveFromFloatLine(pen, start));
    };
    for (const classic::OutlinePoint& point : glyph.outline.points) {
        const FloatPoint to = device(point.x, point.y);
        switch (point.command) {
            case classic::OutlineCommand::MoveTo:
                closeContour();
                start = to;
                break;
            case classic::OutlineCommand::LineTo: builder.addCurve(curveFromFloatLine(pen, to)); break;
            case classic::OutlineCommand::QuadTo:
                builder.addCurve(makeCurveFromFloats(pen, device(point.cx, point.cy), to));
                break;
        }
        pen = to;
    }
    closeContour();
}

bool drawsDeviceTextUpright(const MATRIX& m) { return m.getB() == 0 && m.getC() == 0 && m.getA() > 0 && m.getD() > 0; }

bool drawsDeviceTextPixels(const TextContentRequest& request) {
    return !request.hitTestOnly && request.clipFill == nullptr;
}

bool drawsDeviceTextBitmap(const TextContentRequest& request) {
    return drawsDeviceTextPixels(request) && drawsDeviceTextUpright(request.matrix);
}

namespace {

// The device pixels of a device text bitmap: left, top, width and height.
struct DeviceTextArea {
    int32_t left, top, width, height;
};

// None when the rectangle covers no pixel.
std::optional<DeviceTextArea> deviceTextAreaOf(const TextContentRequest& request, const SRECT& rect) {
    // The largest side of a device text bitmap, in device pixels.
    constexpr int32_t kLargestSide = 4096;
    MATRIX matrix = request.matrix;
    SRECT device = matrix.transformRect(rect);
    // Only the pixels the rasteriser paints are drawn.
    if (request.rasterizer != nullptr) {
        const SRECT& clip = request.rasterizer->clip();
        if (clip.isEmpty()) return std::nullopt;
        device = SRECT{std::max(device.xmin, clip.xmin), std::min(device.xmax, clip.xmax),
                       std::max(device.ymin, clip.ymin), std::min(device.ymax, clip.ymax)};
    }
    const double factor = std::max(request.factor, 1);
    const auto pixel = [&](double v) { return std::clamp(v / factor, -1e9, 1e9); };
    const auto left = static_cast<int32_t>(std::floor(pixel(device.xmin)));
    const auto top = static_cast<int32_t>(std::floor(pixel(device.ymin)));
    const int32_t width = std::min(static_cast<int32_t>(std::ceil(pixel(device.xmax))) - left, kLargestSide);
    const int32_t height = std::min(static_cast<int32_t>(std::ceil(pixel(device.ymax))) - top, kLargestSide);
    if (width <= 0 || height <= 0) return std::nullopt;
    return DeviceTextArea{left, top, width, height};
}

// A transparent bitmap over such an area.
DeviceTextBitmap deviceTextBitmapOn(const DeviceTextArea& area) {
    // The bitmap's own buffer, recycled from text drawn before, is drawn into in place.
    WritableArgbBitmap bitmap = recycledClearArgb(area.width, area.height);
    return DeviceTextBitmap{
        std::move(bitmap.store),
        text::DeviceTextSurface{bitmap.pixels, area.width, area.height, area.width, area.left, area.top, {}}};
}

}  // namespace

std::optional<DeviceTextBitmap> deviceTextBitmapOver(const TextContentRequest& request, const SRECT& rect) {
    const std::optional<DeviceTextArea> area = deviceTextAreaOf(request, rect);
    if (!area) return std::nullopt;
    return deviceTextBitmapOn(*area);
}

void pushDeviceTextBitmap(const TextContentRequest& request, const DeviceTextBitmap& bitmap, uint32_t order,
                          EdgeBuilder& builder, DrawingData& out) {
    const double factor = std::max(request.factor, 1);
    const int32_t left = bitmap.surface.left, top = bitmap.surface.top;
    // Bitmap pixels to node twips (the fill's recorded matrix): through device units (pixels times
    // the factor) and back through the inverse of the node's matrix, which may turn by quarters.
    // A matrix without an inverse records the identity.
    const MATRIX& m = request.matrix;
    const double a = m.getA(), b = m.getB(), c = m.getC(), d = m.getD();
    const double det = a * d - b * c;
    MATRIX toTwips;
    if (det != 0 && std::isfinite(det)) {
        const SPOINT origin = m.transformPoint({0, 0});
        const double x = left * factor - origin.x, y = top * factor - origin.y;
        const auto twips = [](double v) { return static_cast<int32_t>(std::lround(std::clamp(v, -1e9, 1e9))); };
        toTwips.form = MATRIX::kFloatForm;
        toTwips.setValues(twips((d * x - c * y) / det), twips((a * y - b * x) / det), factor * d / det,
                          -factor * b / det, -factor * c / det, factor * a / det);
    }
    RColor& fill = out.pushFill();
    const ColorTransform* transform = request.colorTransform.flags != 0 ? &request.colorTransform : nullptr;
    fill.setBitmap(transform, bitmap.store, toTwips, true, false);
    // The bitmap covers device pixels from (left, top) one for one: its inverse is exact, where
    // one through the twips above would place it up to a twip of the line off.
    if (fill.kind == FillKind::Bitmap) {
        fill.data<BitmapFill>().inverse = {0x10000, 0, 0, 0x10000, saturatingRound(-left * 65536.0),
                                           saturatingRound(-top * 65536.0)};
    }
    fill.order = order;
    if (request.rasterizer != nullptr) fill.prepare(request.rasterizer);
    builder.setFills(&fill, nullptr, EdgeRule::NonZero);
    const auto corner = [&](int32_t x, int32_t y) {
        return SPOINT{static_cast<int32_t>(std::lround(x * factor)), static_cast<int32_t>(std::lround(y * factor))};
    };
    const SPOINT corners[4] = {corner(left, top), corner(left + bitmap.surface.width, top),
                               corner(left + bitmap.surface.width, top + bitmap.surface.height),
                               corner(left, top + bitmap.surface.height)};
    for (int i = 0; i < 4; ++i) builder.addCurve(curveFromLine(corners[i], corners[(i + 1) % 4]));
}

bool buildTextFieldEdges(classic::RichEdit& field, TextFieldOutlines& outlines, const TextContentRequest& request,
                         DrawingData& out) {
    TextFieldEdgeWalk walk(request, out);
    const FieldParts parts(field, request.fillsOnly);
    bool drawn = false;
    for (const FieldRectangle& part : parts.under) {
        walk.rectangle(part.rect, part.argb);
        drawn = true;
    }
    // Inverted glyphs may take the background's colour: they draw above the selection.
    walk.startLayer();
    for (const FieldRectangle& part : parts.over) {
        walk.rectangle(part.rect, part.argb);
        drawn = true;
    }
    const ShownGlyphColor shownColor = parts.shownColor();
    const std::vector<classic::FieldGlyph>& glyphs = parts.glyphs;
    const bool embedded = classic::fieldUsesEmbeddedFonts(field);
    const bool paints = request.rasterizer != nullptr && !request.hitTestOnly && !request.fillsOnly &&
                        request.clipFill == nullptr && request.capture == nullptr;
    // A field asking for advanced anti-aliasing paints its glyphs through the glyph pipeline, in
    // device fonts too.
    const std::optional<classic::GlyphTextSettings> advanced =
        paints ? askedAdvancedText(field, outlines, request.factor) : std::nullopt;
    if (advanced) {
        return drawAdvancedGlyphs(field, outlines, *advanced, request, glyphs, shownColor, walk, drawn) && drawn;
    }
    DeviceTextDrawing* deviceText = embedded ? nullptr : outlines.deviceTextDrawing();
    if (deviceText != nullptr && drawsDeviceTextBitmap(request)) {
        return drawDeviceTextBitmap(field, *deviceText, request, glyphs, shownColor, walk) || drawn;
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

namespace {

// Whether a device-font field the device rasteriser draws (upright, with the rasteriser at hand) has
// no em past the largest the glyph bitmaps hold, so its glyphs go through the atlas.
bool deviceFormatsFitTheAtlas(const classic::RichEdit& field, const MATRIX& matrix) {
    const classic::FormatTable<classic::ECharFormat>& formats = field.charFormats();
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (formats[i].pointHeight() * matrix.getD() > kGpuTextLargestEm) return false;
    }
    return true;
}

// Where a field's glyphs with bitmaps show on the GPU: the rectangle of the node they show in
// (embedded glyphs' the frame grown by the margin, the rasteriser's glyph-run fill of them; upright
// device glyphs' the frame, the rasteriser's bitmap of them) drawn into a mask over the bounds of it
// in target pixels. Vector glyphs are edges on the rasteriser, not cut: they are drawn outside it.
class FieldFrameMask final : public classic::GlyphQuadMask {
public:
    FieldFrameMask(const GpuTextRequest& request, const SRECT& shown, const SRECT& bounds)
        : request_(request), shown_(shown), bounds_(bounds) {}
    void open() override {
        request_.renderer.beginMask(bounds_);
        (void)drawGpuTextRectangle(request_, shown_, 0xFFFFFFFF);
        request_.renderer.endMaskContent();
    }
    void close() override { request_.renderer.popMask(); }

private:
    const GpuTextRequest& request_;
    SRECT shown_;
    SRECT bounds_;
};

}  // namespace

bool drawsTextFieldOnGpu(const classic::RichEdit& field, TextFieldOutlines& outlines, const MATRIX& matrix) {
    if (classic::fieldUsesEmbeddedFonts(field)) return true;
    // A field asking for advanced anti-aliasing takes its glyphs from the faces' outlines.
    if (outlines.advancedText(0, false)) return deviceOutlinesForEveryFormat(field, outlines);
    // Upright with the device rasteriser at hand, the rasteriser draws the field into its bitmap (with
    // its fallback faces, synthetic styles and hinting, cut by the frame): the GPU takes it through the
    // atlas or leaves it to the rasteriser. Other device-font fields place their glyphs from the
    // faces' outlines the rasteriser's edges take.
    if (drawsDeviceTextUpright(matrix) && outlines.deviceTextDrawing() != nullptr) {
        return deviceFormatsFitTheAtlas(field, matrix);
    }
    return deviceOutlinesForEveryFormat(field, outlines);
}

std::optional<bool> drawTextFieldOnGpu(classic::RichEdit& field, TextFieldOutlines& outlines,
                                       const GpuTextRequest& request) {
    const FieldParts parts(field, false);
    classic::GlyphRunFill run(classic::Varnel::instance().glyphLock(), nullptr);
    // The glyphs are queued before anything is drawn: a device glyph the bitmaps cannot hold leaves
    // the whole field to the rasteriser. Where the glyphs show: embedded ones where the rasteriser's
    // glyph-run fill paints them, inside the frame grown by the margin; device ones inside the
    // frame, as the field's bitmap of them.
    SRECT shown;
    bool damaged = false;
    bool uncut = false;
    // The rasteriser paints an advanced field's glyphs with bitmaps as one glyph-run fill under the
    // edges of its outline glyphs, and every glyph of another field as edges, in order.
    classic::GlyphRunLayering layering = classic::GlyphRunLayering::QueueOrder;
    if (classic::fieldUsesEmbeddedFonts(field)) {
        // Through the GPU every embedded glyph is drawn anti-aliased, as the advanced renderer draws it.
        if (const std::optional<classic::GlyphTextSettings> text = outlines.advancedText(request.factor, true)) {
            damaged = !queueAdvancedGlyphs(field, outlines, *text, request.matrix, request.factor,
                                           request.colorTransform, parts.glyphs, parts.shownColor(), run);
            shown = glyphRunRect(field);
        }
        if (outlines.advancedText(request.factor, false)) layering = classic::GlyphRunLayering::OutlinesAbove;
    } else if (const std::optional<classic::GlyphTextSettings> asked =
                   askedAdvancedText(field, outlines, request.factor)) {
        // Asking for advanced anti-aliasing, the glyphs are the pipeline's images of the faces'
        // outlines, as the rasteriser paints them: one glyph-run fill over the frame, the outline
        // glyphs above it.
        (void)queueDeviceOutlineGlyphs(field, outlines, *asked, request.matrix, request.factor, request.colorTransform,
                                       parts.glyphs, parts.shownColor(), run);
        shown = glyphRunRect(field);
        layering = classic::GlyphRunLayering::OutlinesAbove;
    } else {
        DeviceTextDrawing* device = outlines.deviceTextDrawing();
        if (drawsDeviceTextUpright(request.matrix) && device != nullptr) {
            // A glyph the device bitmaps cannot hold leaves the field to the rasteriser.
            if (!deviceFormatsFitTheAtlas(field, request.matrix) ||
                !queueDeviceGlyphs(field, *device, request, parts.glyphs, parts.shownColor(), run)) {
                return std::nullopt;
            }
            shown = field.frameRect();
        } else {
            // Placed from the faces' outlines when every format has them, else left to the rasteriser.
            // As the rasteriser's edges of them, they are not cut by the frame.
            if (!deviceOutlinesForEveryFormat(field, outlines)) return std::nullopt;
            if (const std::optional<classic::GlyphTextSettings> text = outlines.advancedText(request.factor, true)) {
                (void)queueDeviceOutlineGlyphs(field, outlines, *text, request.matrix, request.factor,
                                               request.colorTransform, parts.glyphs, parts.shownColor(), run);
            }
            uncut = true;
        }
    }
    // Glyphs too large for a bitmap are meshed before anything is drawn: one that cannot be leaves the
    // field to the rasteriser.
    IGPURenderInterface& renderer = request.renderer;
    std::optional<classic::GpuGlyphRunMeshes> meshes = classic::meshGlyphRunOnGpu(run, renderer);
    if (!meshes) return std::nullopt;
    bool drawn = false;
    for (const FieldRectangle& part : parts.under) drawn = drawGpuTextRectangle(request, part.rect, part.argb) || drawn;
    for (const FieldRectangle& part : parts.over) drawn = drawGpuTextRectangle(request, part.rect, part.argb) || drawn;
    if (damaged) return false;
    if (run.glyphCount() == 0 && run.vectorGlyphs().empty()) return drawn;
    // Upright, glyphs wholly inside what shows need no mask.
    MATRIX toWorld = request.matrix;
    const SRECT world = toWorld.transformRect(shown);
    const double f = std::max(request.factor, 1);
    const auto down = [f](int32_t v) { return static_cast<int32_t>(std::floor(v / f)); };
    const auto up = [f](int32_t v) { return static_cast<int32_t>(std::ceil(v / f)); };
    const SRECT inner{up(world.xmin), down(world.xmax), up(world.ymin), down(world.ymax)};
    bool masked = !uncut && (toWorld.getB() != 0 || toWorld.getC() != 0);
    for (size_t i = 0; i < run.glyphCount() && !masked && !uncut; ++i) {
        const classic::PlacedGlyph& glyph = run.glyph(i);
        masked =
            glyph.left < inner.xmin || glyph.right > inner.xmax || glyph.top < inner.ymin || glyph.bottom > inner.ymax;
    }
    FieldFrameMask frame(request, shown, SRECT{down(world.xmin), up(world.xmax), down(world.ymin), up(world.ymax)});
    return classic::drawMeshedGlyphRunOnGpu(run, *meshes, renderer, layering, masked ? &frame : nullptr) || drawn;
}

}  // namespace lumio
