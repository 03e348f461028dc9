// How a composed text line draws on its node: each glyph at its pen, turned with the line, in its
// element's colour. Glyph images are queued on one glyph-run fill, which composites their coverage
// straight into the target where the rasteriser paints the line, and drawn through the GPU's glyph
// atlas from the same images. Device faces take the device rasteriser's images (turned a quarter at
// a time with the matrix, the line and their own turns), or give their installed file's outlines
// where images cannot show them (a skewed, mirrored or freely turned matrix, hit tests, clip shapes,
// lines mixing them with embedded faces). Embedded faces take glyph images by the line's rendering
// switch: the anti-aliased renderer's when it is set, else those the engine's glyph scaler makes of
// the face, as a platform makes them of its fonts; glyphs above 100 pixels an em, and every glyph of
// a hit test or clip shape, give their outlines.
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "display/drawing/DrawingEdges.h"
#include "display/drawing/EdgeBuilder.h"
#include "player/core/CorePlayer.h"
#include "player/core/FrameContent.h"
#include "player/movie/fonts/EmbeddedFontOutlines.h"
#include "player/movie/fonts/EmbeddedGlyphFont.h"
#include "player/movie/fonts/ScaledGlyphImages.h"
#include "player/movie/shapes/GpuTextDrawing.h"
#include "player/movie/shapes/StaticTextEdges.h"
#include "player/movie/shapes/TextFieldEdges.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/text/ProcessDeviceFonts.h"
#include "api/text/engine/TextBlockObject.h"
#include "api/text/engine/TextLineObject.h"
#include "text/classic/DeviceGlyphRun.h"
#include "text/classic/GlyphRunFill.h"
#include "text/classic/GpuGlyphRun.h"
#include "text/classic/Varnel.h"
#include "text/engine/DeviceGlyphRasterizer.h"
#include "text/engine/LineFitting.h"
#include "text/engine/TextRotation.h"


namespace vexcore {

namespace {

using lumio::text::kComposerUnitsPerPixel;

// Lines draw with the edge rules of current content.
constexpr int32_t kTextLineEdgeVersion = 44;

// The content version glyph images are made for without a player.
constexpr int32_t kTextLineGlyphVersion = 10;

// A glyph's pen in the node's twips (y down): turned into the line's frame, then scaled.
struct LinePenTwips {
    double x, y;
};

LinePenTwips linePenTwips(const TextLineObject::DrawnGlyph& glyph, int32_t rotation) {
    const lumio::text::RotatedPoint at = lumio::text::rotateOffset(0, 0, rotation, glyph.x, glyph.y);
    return {static_cast<double>(at.x) * 20 / kComposerUnitsPerPixel,
            -static_cast<double>(at.y) * 20 / kComposerUnitsPerPixel};
}

// The outlines a glyph is drawn from: its embedded font's, or its device face's installed file's;
// null when it has none.
lumio::EmbeddedFontOutlines* outlinesOf(const TextLineObject& line, const TextLineObject::DrawnGlyph& glyph,
                                        ProcessDeviceFonts* fonts) {
    if (const ParagraphEmbeddedFont* embedded = line.embeddedFontOf(glyph.face)) return embedded->outlines.get();
    return fonts != nullptr ? fonts->outlinesOfFace(glyph.face) : nullptr;
}

// The box (device pixels) of the run's glyph images.
lumio::SRECT glyphImagesBox(const lumio::classic::GlyphRunFill& run) {
    lumio::SRECT box{INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
    for (std::size_t i = 0; i < run.glyphCount(); ++i) {
        const lumio::classic::PlacedGlyph& glyph = run.glyph(i);
        box = {std::min(box.xmin, glyph.left), std::max(box.xmax, glyph.right), std::min(box.ymin, glyph.top),
               std::max(box.ymax, glyph.bottom)};
    }
    return box;
}

class LineEdgeWalk {
public:
    LineEdgeWalk(const lumio::TextContentRequest& request, lumio::DrawingData& out, int32_t rotation)
        : request_(request), out_(out), builder_(&out.edges(), kTextLineEdgeVersion), rotation_(rotation & 3) {}

    // Adds a glyph's outline (outline twips, y down) scaled to its size, turned with the line and
    // placed at its pen, filled with its colour. False on an engine error.
    bool outline(lumio::EmbeddedFontOutlines& font, const TextLineObject::DrawnGlyph& glyph) {
        // The outline's em is kEmTwips; the glyph's em is its size in twips.
        const double scale = static_cast<double>(glyph.size) * 20 / kComposerUnitsPerPixel /
                             lumio::EmbeddedFontOutlines::kEmTwips;
        // The glyph turns with the line and by its own turns about its pen.
        const int* turn = lumio::text::kQuarterTurnsYDown[lumio::text::combineRotation(rotation_, glyph.rotation)];
        const LinePenTwips pen = linePenTwips(glyph, rotation_);
        lumio::MATRIX local;
        local.form = lumio::MATRIX::kFloatForm;
        local.setValues(static_cast<int32_t>(std::lround(pen.x)), static_cast<int32_t>(std::lround(pen.y)),
                        scale * turn[0], scale * turn[1], scale * turn[2], scale * turn[3]);
        lumio::MATRIX node = request_.matrix;
        lumio::MATRIX device;
        lumio::MATRIX::concat(local, node, device);
        builder_.setFills(fillOf(glyph.colour), nullptr, lumio::EdgeRule::NonZero);
        return font.drawGlyph(glyph.glyph, device, builder_);
    }

    // The run's glyph images, composited by one glyph-run fill above the fills before, over the box
    // of device pixels their images cover (the fill passes over the columns between words, which no
    // image covers, without touching them: one box paints fewer spans than a box per word); then its
    // glyphs too large for a bitmap, from their outlines.
    // False when the run holds neither.
    bool glyphImages(std::shared_ptr<lumio::classic::GlyphRunFill> run) {
        const lumio::classic::GlyphRunFill& queued = *run;
        bool drawn = false;
        if (run->glyphCount() > 0) {
            const lumio::SRECT box = glyphImagesBox(*run);
            lumio::RColor& fill = lumio::pushGlyphRunFill(request_, std::move(run), nextOrder_++, out_);
            fills_.clear();
            builder_.setFills(&fill, nullptr, lumio::EdgeRule::NonZero);
            // Device units are pixels times the supersampling factor.
            const int64_t factor = std::max(request_.factor, 1);
            const auto unit = [factor](int32_t v) {
                return static_cast<int32_t>(std::clamp<int64_t>(v * factor, -(int64_t{1} << 30), int64_t{1} << 30));
            };
            const lumio::SPOINT corners[4] = {{unit(box.xmin), unit(box.ymin)},
                                              {unit(box.xmax), unit(box.ymin)},
                                              {unit(box.xmax), unit(box.ymax)},
                                              {unit(box.xmin), unit(box.ymax)}};
            for (int i = 0; i < 4; ++i) builder_.addCurve(lumio::curveFromLine(corners[i], corners[(i + 1) % 4]));
            drawn = true;
        }
        for (const lumio::classic::VectorGlyph& glyph : queued.vectorGlyphs()) {
            // Its colour already took the colour transform.
            lumio::TextContentRequest untinted = request_;
            untinted.colorTransform = lumio::ColorTransform{};
            builder_.setFills(lumio::pushTextColorFill(untinted, glyph.colour, nextOrder_++, out_), nullptr,
                              lumio::EdgeRule::NonZero);
            fills_.clear();
            lumio::addVectorGlyphEdges(glyph, request_.factor, builder_);
            drawn = true;
        }
        return drawn;
    }

private:
    lumio::RColor* fillOf(uint32_t argb) {
        if (request_.clipFill != nullptr) return request_.clipFill;
        auto found = fills_.find(argb);
        if (found != fills_.end()) return found->second;
        lumio::RColor* fill = lumio::pushTextColorFill(request_, argb, nextOrder_++, out_);
        fills_.emplace(argb, fill);
        return fill;
    }

    const lumio::TextContentRequest& request_;
    lumio::DrawingData& out_;
    lumio::EdgeBuilder builder_;
    int32_t rotation_;
    std::unordered_map<uint32_t, lumio::RColor*> fills_;
    uint32_t nextOrder_ = 0;
};

// A matrix that scales by positive factors and turns by quarters only: its rotation code (as a
// line's) and its scales along the turned text and across it; none for a skewed or mirrored one. A
// term within a millionth of the larger scale counts as none: a matrix turned a quarter (pi / 2) in
// doubles keeps such a remainder of its cosine.
struct QuarterTurnedScale {
    int32_t turns;
    double along, across;
};
std::optional<QuarterTurnedScale> quarterTurnedScale(const lumio::MATRIX& m) {
    constexpr double kNoTermWithin = 1e-6;
    const double a = m.getA(), b = m.getB(), c = m.getC(), d = m.getD();
    const double largest = std::max({std::fabs(a), std::fabs(b), std::fabs(c), std::fabs(d)});
    if (!std::isfinite(largest)) return std::nullopt;
    const auto none = [largest](double term) { return std::fabs(term) <= largest * kNoTermWithin; };
    if (none(b) && none(c)) {
        if (a > 0 && d > 0) return QuarterTurnedScale{0, a, d};
        if (a < 0 && d < 0) return QuarterTurnedScale{2, -a, -d};
    } else if (none(a) && none(d)) {
        // (1, 0) turned onto (0, b): down for rotation 3, up for rotation 1.
        if (b > 0 && c < 0) return QuarterTurnedScale{3, b, -c};
        if (b < 0 && c > 0) return QuarterTurnedScale{1, -b, c};
    }
    return std::nullopt;
}

// The scale a glyph's height takes under such a matrix (device units per twip): the matrix's scale
// across its text for a glyph whose height lies along the node's y (its line's and its own turns
// even), the one along it for a glyph turned a quarter.
double glyphHeightScale(const QuarterTurnedScale& turned, const TextLineObject& line,
                        const TextLineObject::DrawnGlyph& glyph) {
    const bool quarter = lumio::text::isQuarterTurnOdd(lumio::text::combineRotation(line.rotation, glyph.rotation));
    return quarter ? turned.along : turned.across;
}

// A glyph's size in device units under such a matrix.
double glyphDeviceSize(const QuarterTurnedScale& turned, const TextLineObject& line,
                       const TextLineObject::DrawnGlyph& glyph) {
    return static_cast<double>(glyph.size) * 20 / kComposerUnitsPerPixel * glyphHeightScale(turned, line, glyph);
}

// The line's device glyphs in runs of one face, size and colour, each glyph at its pen in device
// pixels under the node's matrix (to device units at the supersampling factor; one that turns by
// quarters only) with its turns (the matrix's, the line's and its own): the first glyph of the run,
// the run's pixel size (glyphDeviceSize) and its pens.
using LineDeviceRunVisitor = std::function<void(const TextLineObject::DrawnGlyph& first, double size,
                                                const std::vector<lumio::text::PlacedDeviceGlyph>& run)>;
void forEachLineDeviceRun(const TextLineObject& line, const lumio::MATRIX& m, int32_t supersampling,
                          const LineDeviceRunVisitor& visit) {
    lumio::MATRIX matrix = m;
    const std::optional<QuarterTurnedScale> turned = quarterTurnedScale(matrix);
    if (!turned) return;
    const double factor = std::max(supersampling, 1);
    const lumio::SPOINT origin = matrix.transformPoint({0, 0});
    const double a = matrix.getA() / factor, b = matrix.getB() / factor, c = matrix.getC() / factor,
                 d = matrix.getD() / factor;
    const auto pixelSize = [&](const TextLineObject::DrawnGlyph& glyph) {
        return glyphDeviceSize(*turned, line, glyph) / factor;
    };
    std::vector<lumio::text::PlacedDeviceGlyph> run;
    const auto& glyphs = line.glyphs;
    for (std::size_t i = 0; i < glyphs.size();) {
        const TextLineObject::DrawnGlyph& first = glyphs[i];
        const double size = pixelSize(first);
        run.clear();
        std::size_t j = i;
        for (; j < glyphs.size() && glyphs[j].face == first.face && pixelSize(glyphs[j]) == size &&
               glyphs[j].colour == first.colour;
             ++j) {
            const LinePenTwips pen = linePenTwips(glyphs[j], line.rotation & 3);
            const int turns =
                lumio::text::combineRotation(turned->turns, lumio::text::combineRotation(line.rotation, glyphs[j].rotation));
            run.push_back({static_cast<uint16_t>(glyphs[j].glyph), origin.x / factor + pen.x * a + pen.y * c,
                           origin.y / factor + pen.x * b + pen.y * d, static_cast<uint8_t>(turns)});
        }
        visit(first, size, run);
        i = j;
    }
}

}  // namespace

const ParagraphEmbeddedFont* TextLineObject::embeddedFontOf(const lumio::fonts::FontFace* face) const {
    for (const ParagraphEmbeddedFont& font : embeddedFonts) {
        if (face == &font.outlines->face()) return &font;
    }
    return nullptr;
}

namespace {

// Whether the line's glyphs take the device rasteriser's images (with the faces' fallbacks and
// synthetic styles, unhinted, each glyph turned with the matrix, the line and by its own turns): a
// line of device faces only under a matrix that scales and turns by quarters.
bool drawsDeviceGlyphImages(const TextLineObject& line, const lumio::MATRIX& matrix, ProcessDeviceFonts* fonts) {
    return fonts != nullptr && fonts->drawing() != nullptr && quarterTurnedScale(matrix) &&
           std::none_of(line.glyphs.begin(), line.glyphs.end(), [&line](const TextLineObject::DrawnGlyph& glyph) {
               return line.embeddedFontOf(glyph.face) != nullptr;
           });
}

// Whether such a line's glyphs are all of an em the GPU's glyph bitmaps hold (none for a matrix that
// does not turn by quarters).
bool deviceGlyphsFitTheAtlas(const TextLineObject& line, const lumio::MATRIX& matrix) {
    const std::optional<QuarterTurnedScale> turned = quarterTurnedScale(matrix);
    return turned && std::all_of(line.glyphs.begin(), line.glyphs.end(), [&](const TextLineObject::DrawnGlyph& glyph) {
               return glyphDeviceSize(*turned, line, glyph) <= lumio::kGpuTextLargestEm;
           });
}

// The line's device glyphs queued on a glyph-run fill as the device rasteriser draws them, in their
// colours under the colour transform; false when a glyph got no image (larger than a glyph bitmap
// holds).
bool queueLineDeviceGlyphs(const TextLineObject& line, lumio::text::DeviceGlyphRasterizer& rasterizer,
                           const lumio::MATRIX& matrix, int32_t factor, const lumio::ColorTransform& transform,
                           lumio::classic::GlyphRunFill& fill) {
    lumio::classic::Varnel& context = lumio::classic::Varnel::instance();
    fill.reserve(line.glyphs.size());
    bool whole = true;
    forEachLineDeviceRun(line, matrix, factor,
                         [&](const TextLineObject::DrawnGlyph& first, double size,
                             const std::vector<lumio::text::PlacedDeviceGlyph>& run) {
                             const uint32_t colour =
                                 transform.flags != 0 ? transform.applyToColor(first.colour) : first.colour;
                             whole = lumio::classic::drawDeviceGlyphs(context, rasterizer, first.face, size, run.data(),
                                                                      run.size(), colour, fill) &&
                                     whole;
                         });
    return whole;
}

// The glyph images of a line's faces other than the device rasteriser's, placed under the node's
// matrix to device units at a supersampling factor, in their colours under a colour transform: the
// glyph scaler's images of embedded faces (a platform's, for a line whose rendering switch is clear),
// and the anti-aliased renderer's (grid fit subpixel) of embedded faces of a line whose switch is set
// and of device faces' installed outlines. A glyph over 100 pixels an em is left to its outline.
class LineGlyphImages {
public:
    LineGlyphImages(const TextLineObject& line, const lumio::MATRIX& matrix, int32_t factor,
                    const lumio::ColorTransform& transform, uint16_t contentVersion)
        : line_(line), matrix_(matrix), factor_(std::max(factor, 1)), transform_(transform) {
        text_.settings.renderer = lumio::classic::kTextRendererAdvanced;
        text_.gridFit = lumio::classic::kGridFitSubpixel;
        text_.contentVersion = text_.movieVersion = contentVersion;
    }

    // Queues a glyph drawn from outlines (its embedded font's, or with its name, none, a device face's
    // installed file's) on the run as an image; false when it is to be drawn from its outline. With
    // outlinesTooLarge the outline of a glyph too large for an image is queued on the run instead.
    bool queue(const TextLineObject::DrawnGlyph& glyph, lumio::EmbeddedFontOutlines& outlines,
               const ParagraphEmbeddedFont* embedded, bool outlinesTooLarge, lumio::classic::GlyphRunFill& run) {
        const lumio::ScaledGlyphForm form = formOf(glyph);
        const uint32_t colour = transform_.flags != 0 ? transform_.applyToColor(glyph.colour) : glyph.colour;
        const LinePenTwips pen = linePenTwips(glyph, line_.rotation & 3);
        if (!lumio::scaledGlyphImageFits(form)) {
            if (outlinesTooLarge) queueOutline(outlines, glyph, form, pen, colour, run);
            return outlinesTooLarge;
        }
        if (embedded != nullptr && !line_.renderingSwitch) {
            const lumio::SPOINT origin = matrix_.transformPoint({0, 0});
            const double x = (origin.x + pen.x * matrix_.getA() + pen.y * matrix_.getC()) / factor_;
            const double y = (origin.y + pen.x * matrix_.getB() + pen.y * matrix_.getD()) / factor_;
            return lumio::queueScaledGlyph(lumio::classic::Varnel::instance(), outlines, form,
                                           static_cast<uint16_t>(glyph.glyph), x, y, colour, run);
        }
        std::unique_ptr<lumio::EmbeddedGlyphFont>& source = sources_[glyph.face];
        if (!source) {
            source = std::make_unique<lumio::EmbeddedGlyphFont>(outlines, embedded != nullptr ? embedded->name.name
                                                                                            : std::string());
        }
        // The pen in the node's frame, turned back into the glyph's (quarter turns are their own
        // transposes' inverses).
        const int32_t quarterTurns = lumio::text::combineRotation(line_.rotation & 3, glyph.rotation);
        const int* turn = lumio::text::kQuarterTurnsYDown[quarterTurns];
        const double x = turn[0] * pen.x + turn[1] * pen.y, y = turn[2] * pen.x + turn[3] * pen.y;
        const auto height =
            static_cast<int32_t>(std::lround(static_cast<double>(glyph.size) * 20 / kComposerUnitsPerPixel));
        // A glyph the renderer makes no bitmap of is queued from its outline; one without either
        // (no contours) shows nothing.
        (void)lumio::classic::placeGlyphOrOutline(rendererOf(quarterTurns), *source, static_cast<uint16_t>(glyph.glyph),
                                                  colour, height, static_cast<float>(x), static_cast<float>(y), run);
        return true;
    }

private:
    // The glyph's em (y up) to device pixels: its size, its turns with the line, the node's matrix.
    [[nodiscard]] lumio::ScaledGlyphForm formOf(const TextLineObject::DrawnGlyph& glyph) const {
        const double s = static_cast<double>(glyph.size) / kComposerUnitsPerPixel;
        const int* t = lumio::text::kQuarterTurnsYDown[lumio::text::combineRotation(line_.rotation & 3, glyph.rotation)];
        // Twips to pixels of the target.
        const double k = 20.0 / factor_;
        const double a = matrix_.getA() * k, b = matrix_.getB() * k, c = matrix_.getC() * k, d = matrix_.getD() * k;
        return {s * (a * t[0] + c * t[1]), s * (b * t[0] + d * t[1]), -s * (a * t[2] + c * t[3]),
                -s * (b * t[2] + d * t[3])};
    }

    // Queues the glyph's outline (a 1024-unit em, y up) under its form at its pen.
    void queueOutline(lumio::EmbeddedFontOutlines& outlines, const TextLineObject::DrawnGlyph& glyph,
                      const lumio::ScaledGlyphForm& form, const LinePenTwips& pen, uint32_t colour,
                      lumio::classic::GlyphRunFill& run) const {
        lumio::classic::VectorGlyph vector;
        if (!outlines.glyphOutline(glyph.glyph, vector.outline) || vector.outline.emSize <= 0) return;
        const double unit = 1.0 / vector.outline.emSize;
        const lumio::SPOINT origin = matrix_.transformPoint({0, 0});
        vector.colour = colour;
        vector.a = form.a * unit;
        vector.b = form.b * unit;
        vector.c = form.c * unit;
        vector.d = form.d * unit;
        vector.tx = (origin.x + pen.x * matrix_.getA() + pen.y * matrix_.getC()) / factor_;
        vector.ty = (origin.y + pen.x * matrix_.getB() + pen.y * matrix_.getD()) / factor_;
        run.appendVectorGlyph(std::move(vector));
    }

    // Glyphs are placed in the frame of their turn (the line's and their own), turned into the
    // node's: one renderer for each turn met.
    lumio::classic::SVarnelRenderer& rendererOf(int32_t quarterTurns) {
        std::optional<lumio::classic::SVarnelRenderer>& renderer = renderers_[quarterTurns];
        if (renderer) return *renderer;
        const int* turn = lumio::text::kQuarterTurnsYDown[quarterTurns];
        lumio::MATRIX local;
        local.form = lumio::MATRIX::kFloatForm;
        local.setValues(0, 0, turn[0], turn[1], turn[2], turn[3]);
        lumio::MATRIX node = matrix_;
        lumio::MATRIX m;
        lumio::MATRIX::concat(local, node, m);
        const lumio::SPOINT origin = m.transformPoint({0, 0});
        return renderer.emplace(lumio::classic::Varnel::instance(), m.getA(), m.getB(), m.getC(), m.getD(), origin.x,
                                origin.y, static_cast<int32_t>(factor_), text_);
    }

    const TextLineObject& line_;
    lumio::MATRIX matrix_;
    double factor_;
    const lumio::ColorTransform& transform_;
    lumio::classic::GlyphTextSettings text_;
    std::optional<lumio::classic::SVarnelRenderer> renderers_[4];
    std::unordered_map<const lumio::fonts::FontFace*, std::unique_ptr<lumio::EmbeddedGlyphFont>> sources_;
};

// Whether the device glyph images a line kept are those it would queue now: placed for the same
// composition, under the same matrix, supersampling and colour transform, by the same rasteriser.
bool keptGlyphImagesServe(const TextLineObject::KeptGlyphImages& kept, const TextLineObject& line,
                          const lumio::TextContentRequest& request, const lumio::text::DeviceGlyphRasterizer& rasterizer) {
    const lumio::MATRIX& m = request.matrix;
    const lumio::ColorTransform& t = request.colorTransform;
    const bool sameColours = kept.colorTransform.flags == t.flags &&
                             (t.flags == 0 || std::equal(std::begin(t.words), std::end(t.words), kept.colorTransform.words));
    return kept.composition == line.composition && kept.rasterizer == &rasterizer && kept.factor == request.factor &&
           kept.matrix.tx == m.tx && kept.matrix.ty == m.ty && kept.matrix.getA() == m.getA() &&
           kept.matrix.getB() == m.getB() && kept.matrix.getC() == m.getC() && kept.matrix.getD() == m.getD() &&
           sameColours;
}

// The content version the line's glyph images are made for.
uint16_t glyphContentVersion(TextLineObject& line) {
    lumio::CorePlayer* player = static_cast<lumio::PlayerVmCore&>(*line.core()).owner().player();
    return static_cast<uint16_t>(player != nullptr ? player->content().contentVersion() : kTextLineGlyphVersion);
}

}  // namespace

bool TextLineObject::buildTextEdges(const lumio::TextContentRequest& request, lumio::DrawingData& out) {
    if (glyphs.empty()) return false;
    ProcessDeviceFonts* fonts = ProcessDeviceFonts::shared();
    // Drawing is serialised with the text fields': the rasteriser keeps glyph images, and each set
    // of outlines a path buffer.
    const std::unique_lock<std::mutex> hold = holdDeviceFontDrawing(fonts);
    LineEdgeWalk walk(request, out, rotation);
    const bool paints = lumio::drawsDeviceTextPixels(request);
    if (paints && drawsDeviceGlyphImages(*this, request.matrix, fonts)) {
        lumio::text::DeviceGlyphRasterizer& rasterizer = fonts->drawing()->rasterizer;
        if (keptGlyphImages && keptGlyphImagesServe(*keptGlyphImages, *this, request, rasterizer)) {
            return walk.glyphImages(keptGlyphImages->run);
        }
        auto run = std::make_shared<lumio::classic::GlyphRunFill>(lumio::classic::Varnel::instance().glyphLock(), nullptr);
        // A glyph larger than a glyph bitmap holds leaves the line to its faces' outlines.
        if (queueLineDeviceGlyphs(*this, rasterizer, request.matrix, request.factor, request.colorTransform, *run)) {
            // Sorted once here, the kept run is only read by the paints that share it.
            run->sortForPainting();
            keptGlyphImages = KeptGlyphImages{composition, request.matrix, request.factor, request.colorTransform,
                                              &rasterizer, run};
            return walk.glyphImages(std::move(run));
        }
        keptGlyphImages.reset();
    }
    // Embedded faces take glyph images when the rasteriser paints; the rest, and every glyph of a hit
    // test, clip shape or drawing read back, draw their outlines (device faces those of their installed
    // files).
    auto run = std::make_shared<lumio::classic::GlyphRunFill>(lumio::classic::Varnel::instance().glyphLock(), nullptr);
    std::optional<LineGlyphImages> images;
    // A drawing read back takes outlines.
    if (paints && request.rasterizer != nullptr && !request.fillsOnly && request.capture == nullptr) images.emplace(*this, request.matrix, request.factor, request.colorTransform, glyphContentVersion(*this));
    std::vector<const DrawnGlyph*> outlined;
    for (const DrawnGlyph& glyph : glyphs) {
        const ParagraphEmbeddedFont* embedded = embeddedFontOf(glyph.face);
        if (images && embedded != nullptr && images->queue(glyph, *embedded->outlines, embedded, false, *run)) continue;
        outlined.push_back(&glyph);
    }
    bool drawn = walk.glyphImages(std::move(run));
    for (const DrawnGlyph* glyph : outlined) {
        lumio::EmbeddedFontOutlines* outlines = outlinesOf(*this, *glyph, fonts);
        if (outlines != nullptr && walk.outline(*outlines, *glyph)) drawn = true;
    }
    return drawn;
}

bool TextLineObject::drawsTextOnGpu(const lumio::MATRIX& matrix) {
    if (glyphs.empty()) return false;
    ProcessDeviceFonts* fonts = ProcessDeviceFonts::shared();
    // A line of the device rasteriser's images goes through the glyph atlas when the atlas holds
    // them, or to the rasteriser.
    if (drawsDeviceGlyphImages(*this, matrix, fonts)) return deviceGlyphsFitTheAtlas(*this, matrix);
    // Any other line is placed glyph by glyph from its faces' outlines (device faces' from their
    // installed files).
    return fonts != nullptr ||
           std::all_of(glyphs.begin(), glyphs.end(), [this](const DrawnGlyph& glyph) { return embeddedFontOf(glyph.face); });
}

std::optional<bool> TextLineObject::drawTextOnGpu(const lumio::GpuTextRequest& request) {
    ProcessDeviceFonts* fonts = ProcessDeviceFonts::shared();
    // The outlines keep one path buffer each: drawing is serialised as the edges' is.
    const std::unique_lock<std::mutex> hold = holdDeviceFontDrawing(fonts);
    lumio::classic::GlyphRunFill run(lumio::classic::Varnel::instance().glyphLock(), nullptr);
    if (drawsDeviceGlyphImages(*this, request.matrix, fonts)) {
        // A glyph the bitmaps cannot hold leaves the line to the rasteriser.
        if (!deviceGlyphsFitTheAtlas(*this, request.matrix) ||
            !queueLineDeviceGlyphs(*this, fonts->drawing()->rasterizer, request.matrix, request.factor,
                                   request.colorTransform, run)) {
            return std::nullopt;
        }
        return lumio::classic::drawGlyphRunFillOnGpu(run, request.renderer);
    }
    // Every glyph as an image, device faces' from their installed outlines through the anti-aliased
    // renderer; a glyph too large for one from its outline.
    LineGlyphImages images(*this, request.matrix, request.factor, request.colorTransform, glyphContentVersion(*this));
    for (const DrawnGlyph& glyph : glyphs) {
        lumio::EmbeddedFontOutlines* outlines = outlinesOf(*this, glyph, fonts);
        if (outlines != nullptr) (void)images.queue(glyph, *outlines, embeddedFontOf(glyph.face), true, run);
    }
    return lumio::classic::drawGlyphRunFillOnGpu(run, request.renderer);
}

}  // namespace vexcore
