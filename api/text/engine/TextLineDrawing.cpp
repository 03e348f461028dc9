// How a composed text line draws on its node: each glyph at its pen, turned with the line, in its
// element's colour. Embedded faces give their outlines; device faces draw into a bitmap of device
// pixels through the device glyph rasteriser as text fields do (their images turned a quarter at a
// time with the matrix, the line and their own turns), or give their installed file's outlines where
// a bitmap cannot show them (a skewed, mirrored or freely turned matrix, hit tests, clip shapes).
// Through the GPU, a line of embedded faces places its glyphs anti-aliased and draws them through the
// renderer's glyph atlas, and glyphs too large for a bitmap from their outlines; a line of device
// faces under a matrix that turns by quarters places its glyphs where the device rasteriser draws
// them and draws them so.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "display/drawing/DrawingEdges.h"
#include "display/drawing/EdgeBuilder.h"
#include "platform/gc/GC.h"
#include "player/core/CorePlayer.h"
#include "player/core/FrameContent.h"
#include "player/movie/fonts/EmbeddedFontOutlines.h"
#include "player/movie/fonts/EmbeddedGlyphFont.h"
#include "player/movie/shapes/GpuTextDrawing.h"
#include "player/movie/shapes/StaticTextEdges.h"
#include "player/movie/shapes/TextFieldEdges.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/text/ProcessDeviceFonts.h"
#include "api/text/engine/TextLineObject.h"
#include "text/classic/DeviceGlyphRun.h"
#include "text/classic/GpuGlyphRun.h"
#include "text/classic/Varnel.h"
#include "text/engine/DeviceGlyphRasterizer.h"
#include "text/engine/DeviceTextInk.h"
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

    // Shows the inked parts of a bitmap of device pixels above the fills before it; all of it under
    // a colour transform with offsets, which give its transparent pixels colour.
    void bitmap(const lumio::DeviceTextBitmap& drawn, const std::vector<lumio::text::SurfaceRect>& inked) {
        if ((request_.colorTransform.flags & lumio::ColorTransform::kOffsetBit) != 0) {
            lumio::pushDeviceTextBitmap(request_, drawn, nextOrder_++, builder_, out_);
        } else {
            lumio::pushDeviceTextBitmapParts(request_, drawn, inked, nextOrder_++, builder_, out_);
        }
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

}  // namespace

// The bitmap a line's device glyphs were drawn into, and the matrix and device pixels they were drawn
// for.
struct TextLineObject::DeviceSurface {
    struct Key {
        double a, b, c, d;
        int32_t tx, ty;
        int32_t factor;
        lumio::DeviceTextArea area;
        bool operator==(const Key&) const = default;
    };
    // The bitmap's pixels are charged to the line's heap while the line holds them (charge), so that
    // lines dropped by script are collected (and their bitmaps recycled) as their pixels add up, not
    // only as their collected memory does.
    DeviceSurface(pelgc::GC& heap, const Key& key, lumio::DeviceTextBitmap bitmap,
                  std::vector<lumio::text::SurfaceRect> inked)
        : key(key), bitmap(std::move(bitmap)), inked(std::move(inked)), heap_(heap) {}
    ~DeviceSurface() { heap_.removeExternalMemory(charged_, pelgc::GC::kExternalOtherStorage); }
    DeviceSurface(const DeviceSurface&) = delete;
    DeviceSurface& operator=(const DeviceSurface&) = delete;
    [[nodiscard]] std::size_t pixelBytes() const {
        return static_cast<std::size_t>(key.area.width) * static_cast<std::size_t>(key.area.height) * sizeof(uint32_t);
    }
    // Charges bytes of the pixels to the heap. The charge may run collection work (finalizers, or
    // the out-of-memory jump that skips destructors): never under the device font drawing lock.
    void charge(std::size_t bytes) {
        charged_ += bytes;
        heap_.addExternalMemory(bytes, pelgc::GC::kExternalOtherStorage);
    }
    Key key;
    lumio::DeviceTextBitmap bitmap;
    std::vector<lumio::text::SurfaceRect> inked;

private:
    pelgc::GC& heap_;
    std::size_t charged_ = 0;
};

void TextLineObject::DeviceSurfaceRelease::operator()(DeviceSurface* surface) const { delete surface; }

namespace {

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

// The node's twips a line's device glyphs may ink under such a matrix: its ink box, 20 twips wider on
// each side for pens rounded to whole pixels. Glyphs take their size from one of the matrix's scales
// (glyphHeightScale); along a node axis the matrix scales less than that, each glyph reaches as much
// further from its pen, so the box grows there by its extent for each time over.
lumio::SRECT deviceInkBox(const TextLineObject& line, const QuarterTurnedScale& turned) {
    const lumio::SRECT& ink = line.inkBounds;
    if (ink.isEmpty()) return ink;
    double heightScale = 0;
    for (const TextLineObject::DrawnGlyph& glyph : line.glyphs) {
        heightScale = std::max(heightScale, glyphHeightScale(turned, line, glyph));
    }
    constexpr double kRoomTwips = 20;
    const auto grown = [&](int32_t low, int32_t high, double axisScale, int32_t& from, int32_t& to) {
        const double extent = static_cast<double>(high) - low;
        const double more = heightScale > axisScale ? (heightScale / axisScale - 1) * extent : 0;
        from = static_cast<int32_t>(std::max(low - more - kRoomTwips, -1e9));
        to = static_cast<int32_t>(std::min(high + more + kRoomTwips, 1e9));
    };
    lumio::SRECT box;
    grown(ink.xmin, ink.xmax, turned.along, box.xmin, box.xmax);
    grown(ink.ymin, ink.ymax, turned.across, box.ymin, box.ymax);
    return box;
}

// The line's device glyphs in one bitmap over the device pixels of their ink box (deviceInkBox),
// drawn again only when the line's matrix or the pixels drawn changed; false when the box covers no
// pixel. A new bitmap's bytes, still to be charged to the heap, go to uncharged.
bool drawLineBitmap(TextLineObject& line, lumio::text::DeviceGlyphRasterizer& rasterizer,
                    const lumio::TextContentRequest& request, LineEdgeWalk& walk, std::size_t& uncharged) {
    const std::optional<QuarterTurnedScale> turned = quarterTurnedScale(request.matrix);
    if (!turned) return false;
    const std::optional<lumio::DeviceTextArea> area = lumio::deviceTextAreaOf(request, deviceInkBox(line, *turned));
    if (!area) return false;
    lumio::MATRIX matrix = request.matrix;
    const TextLineObject::DeviceSurface::Key key{matrix.getA(), matrix.getB(), matrix.getC(), matrix.getD(), matrix.tx, matrix.ty,
                             request.factor, *area};
    if (line.deviceSurface != nullptr && line.deviceSurface->key == key) {
        walk.bitmap(line.deviceSurface->bitmap, line.deviceSurface->inked);
        return true;
    }
    lumio::DeviceTextBitmap drawn = lumio::deviceTextBitmapOn(*area);
    // Only where glyphs were drawn is searched for ink.
    std::vector<lumio::text::SurfaceRect> glyphBoxes;
    forEachLineDeviceRun(line, matrix, request.factor,
                         [&](const TextLineObject::DrawnGlyph& first, double size,
                             const std::vector<lumio::text::PlacedDeviceGlyph>& run) {
                             rasterizer.drawGlyphs(first.face, size, run.data(), run.size(), drawn.surface,
                                                   first.colour, &glyphBoxes);
                         });
    std::vector<lumio::text::SurfaceRect> inked = lumio::text::inkedParts(drawn.surface, glyphBoxes);
    walk.bitmap(drawn, inked);
    line.deviceSurface.reset(new TextLineObject::DeviceSurface(*line.gc(), key, std::move(drawn), std::move(inked)));
    uncharged = line.deviceSurface->pixelBytes();
    return true;
}

}  // namespace

const ParagraphEmbeddedFont* TextLineObject::embeddedFontOf(const lumio::fonts::FontFace* face) const {
    for (const ParagraphEmbeddedFont& font : embeddedFonts) {
        if (face == &font.outlines->face()) return &font;
    }
    return nullptr;
}

namespace {

// Whether the rasteriser draws the line's glyphs into the line's bitmap (with the faces' fallbacks
// and synthetic styles, unhinted, cut by the bitmap, each glyph turned with the matrix, the line and
// by its own turns): a line of device faces only under a matrix that scales and turns by quarters.
bool drawsDeviceLineBitmap(const TextLineObject& line, const lumio::MATRIX& matrix, ProcessDeviceFonts* fonts) {
    return fonts != nullptr && fonts->drawing() != nullptr && quarterTurnedScale(matrix) &&
           std::none_of(line.glyphs.begin(), line.glyphs.end(), [&line](const TextLineObject::DrawnGlyph& glyph) {
               return line.embeddedFontOf(glyph.face) != nullptr;
           });
}

// Whether such a line's glyphs are all of an em the glyph bitmaps hold (none for a matrix that does
// not turn by quarters).
bool deviceGlyphsFitTheAtlas(const TextLineObject& line, const lumio::MATRIX& matrix) {
    const std::optional<QuarterTurnedScale> turned = quarterTurnedScale(matrix);
    return turned && std::all_of(line.glyphs.begin(), line.glyphs.end(), [&](const TextLineObject::DrawnGlyph& glyph) {
               return glyphDeviceSize(*turned, line, glyph) <= lumio::kGpuTextLargestEm;
           });
}

}  // namespace

bool TextLineObject::buildTextEdges(const lumio::TextContentRequest& request, lumio::DrawingData& out) {
    if (glyphs.empty()) return false;
    ProcessDeviceFonts* fonts = ProcessDeviceFonts::shared();
    if (lumio::drawsDeviceTextPixels(request) && drawsDeviceLineBitmap(*this, request.matrix, fonts)) {
        std::size_t uncharged = 0;
        bool drawn = false;
        {
            // Drawing is serialised with the text fields': the rasteriser keeps glyph images.
            const std::unique_lock<std::mutex> hold = holdDeviceFontDrawing(fonts);
            LineEdgeWalk walk(request, out, rotation);
            drawn = drawLineBitmap(*this, fonts->drawing()->rasterizer, request, walk, uncharged);
        }
        // The bitmap is replaced only on the line's player thread, this one: it is still the one drawn.
        if (uncharged != 0) deviceSurface->charge(uncharged);
        return drawn;
    }
    // Each set of outlines keeps a path buffer: drawing is serialised as above.
    const std::unique_lock<std::mutex> hold = holdDeviceFontDrawing(fonts);
    LineEdgeWalk walk(request, out, rotation);
    // Embedded faces draw their own outlines; device faces (under a skewed, mirrored or freely turned
    // matrix, or for clips and hit tests) the outlines of their installed files.
    bool drawn = false;
    for (const DrawnGlyph& glyph : glyphs) {
        const ParagraphEmbeddedFont* embedded = embeddedFontOf(glyph.face);
        lumio::EmbeddedFontOutlines* outlines = embedded != nullptr ? embedded->outlines.get()
                                                : fonts != nullptr   ? fonts->outlinesOfFace(glyph.face)
                                                                     : nullptr;
        if (outlines != nullptr && walk.outline(*outlines, glyph)) drawn = true;
    }
    return drawn;
}

bool TextLineObject::drawsTextOnGpu(const lumio::MATRIX& matrix) {
    if (glyphs.empty()) return false;
    ProcessDeviceFonts* fonts = ProcessDeviceFonts::shared();
    // A line the rasteriser draws into a bitmap goes through the glyph atlas as it does, or to it.
    if (drawsDeviceLineBitmap(*this, matrix, fonts)) return deviceGlyphsFitTheAtlas(*this, matrix);
    // Any other line is placed glyph by glyph from its faces' outlines (device faces' from their
    // installed files), as the rasteriser's edges of it are.
    return fonts != nullptr ||
           std::all_of(glyphs.begin(), glyphs.end(), [this](const DrawnGlyph& glyph) { return embeddedFontOf(glyph.face); });
}

namespace {

// The line's device glyphs queued on a glyph-run fill where drawLineBitmap draws them into the line's
// bitmap, in their colours under the colour transform; false when a glyph got no bitmap.
bool queueLineDeviceGlyphs(const TextLineObject& line, lumio::text::DeviceGlyphRasterizer& rasterizer,
                           const lumio::GpuTextRequest& request, lumio::classic::GlyphRunFill& fill) {
    lumio::classic::Varnel& context = lumio::classic::Varnel::instance();
    const lumio::ColorTransform& transform = request.colorTransform;
    bool whole = true;
    forEachLineDeviceRun(line, request.matrix, request.factor,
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

}  // namespace

std::optional<bool> TextLineObject::drawTextOnGpu(const lumio::GpuTextRequest& request) {
    ProcessDeviceFonts* fonts = ProcessDeviceFonts::shared();
    // The outlines keep one path buffer each: drawing is serialised as the edges' is.
    const std::unique_lock<std::mutex> hold = holdDeviceFontDrawing(fonts);
    if (drawsDeviceLineBitmap(*this, request.matrix, fonts)) {
        // A glyph the bitmaps cannot hold leaves the line to the rasteriser.
        if (!deviceGlyphsFitTheAtlas(*this, request.matrix)) return std::nullopt;
        lumio::classic::GlyphRunFill run(lumio::classic::Varnel::instance().glyphLock(), nullptr);
        if (!queueLineDeviceGlyphs(*this, fonts->drawing()->rasterizer, request, run)) return std::nullopt;
        return lumio::classic::drawGlyphRunFillOnGpu(run, request.renderer);
    }
    lumio::classic::GlyphTextSettings text;
    text.settings.renderer = lumio::classic::kTextRendererAdvanced;
    text.gridFit = lumio::classic::kGridFitSubpixel;
    lumio::CorePlayer* player = static_cast<lumio::PlayerVmCore&>(*core()).owner().player();
    text.contentVersion = text.movieVersion =
        static_cast<uint16_t>(player != nullptr ? player->content().contentVersion() : kTextLineGlyphVersion);
    lumio::classic::Varnel& context = lumio::classic::Varnel::instance();
    // Glyphs are placed in the frame of their turn (the line's and their own), turned into the
    // node's: one renderer for each turn met.
    std::optional<lumio::classic::SVarnelRenderer> renderers[4];
    const auto rendererOf = [&](int32_t quarterTurns) -> lumio::classic::SVarnelRenderer& {
        std::optional<lumio::classic::SVarnelRenderer>& renderer = renderers[quarterTurns];
        if (renderer) return *renderer;
        const int* turn = lumio::text::kQuarterTurnsYDown[quarterTurns];
        lumio::MATRIX local;
        local.form = lumio::MATRIX::kFloatForm;
        local.setValues(0, 0, turn[0], turn[1], turn[2], turn[3]);
        lumio::MATRIX node = request.matrix;
        lumio::MATRIX m;
        lumio::MATRIX::concat(local, node, m);
        const lumio::SPOINT origin = m.transformPoint({0, 0});
        return renderer.emplace(context, m.getA(), m.getB(), m.getC(), m.getD(), origin.x, origin.y, request.factor,
                                text);
    };
    lumio::classic::GlyphRunFill run(context.glyphLock(), nullptr);
    std::unordered_map<const lumio::fonts::FontFace*, std::unique_ptr<lumio::EmbeddedGlyphFont>> sources;
    for (const DrawnGlyph& glyph : glyphs) {
        const ParagraphEmbeddedFont* embedded = embeddedFontOf(glyph.face);
        lumio::EmbeddedFontOutlines* outlines = embedded != nullptr ? embedded->outlines.get()
                                                : fonts != nullptr   ? fonts->outlinesOfFace(glyph.face)
                                                                     : nullptr;
        if (outlines == nullptr) continue;
        std::unique_ptr<lumio::EmbeddedGlyphFont>& source = sources[glyph.face];
        if (!source) {
            source = std::make_unique<lumio::EmbeddedGlyphFont>(*outlines,
                                                                embedded != nullptr ? embedded->name.name : std::string());
        }
        uint32_t colour = glyph.colour;
        if (request.colorTransform.flags != 0) colour = request.colorTransform.applyToColor(colour);
        // The pen in the node's frame, turned back into the glyph's (quarter turns are their own
        // transposes' inverses).
        const int32_t quarterTurns = lumio::text::combineRotation(rotation & 3, glyph.rotation);
        const int* turn = lumio::text::kQuarterTurnsYDown[quarterTurns];
        const LinePenTwips pen = linePenTwips(glyph, rotation & 3);
        const double x = turn[0] * pen.x + turn[1] * pen.y, y = turn[2] * pen.x + turn[3] * pen.y;
        const auto height =
            static_cast<int32_t>(std::lround(static_cast<double>(glyph.size) * 20 / kComposerUnitsPerPixel));
        // A glyph too large for a bitmap is drawn from its outline.
        (void)lumio::classic::placeGlyphOrOutline(rendererOf(quarterTurns), *source,
                                                  static_cast<uint16_t>(glyph.glyph), colour, height,
                                                  static_cast<float>(x), static_cast<float>(y), run);
    }
    return lumio::classic::drawGlyphRunFillOnGpu(run, request.renderer);
}

}  // namespace vexcore
