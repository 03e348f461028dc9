// How a composed text line draws on its node: each glyph at its pen, turned with the line, in its
// element's colour. Embedded faces give their outlines; device faces draw into a bitmap of device
// pixels through the device glyph rasteriser as text fields do, or give their installed file's
// outlines where a bitmap cannot show them (a turned line or matrix, hit tests, clip shapes).
#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "display/drawing/DrawingEdges.h"
#include "display/drawing/EdgeBuilder.h"
#include "player/movie/fonts/EmbeddedFontOutlines.h"
#include "player/movie/shapes/StaticTextEdges.h"
#include "player/movie/shapes/TextFieldEdges.h"
#include "player/vm/ProcessDeviceFonts.h"
#include "player/vm/textengine/TextLineObject.h"
#include "render/software/BitmapStore.h"
#include "render/software/Rasterizer.h"
#include "text/engine/DeviceGlyphRasterizer.h"
#include "text/engine/LineFitting.h"
#include "text/engine/TextRotation.h"

namespace vexcore {

namespace {

using lumio::text::kComposerUnitsPerPixel;

// Lines draw with the edge rules of current content.
constexpr int32_t kTextLineEdgeVersion = 44;
// The largest side of a line's device text bitmap, in device pixels.
constexpr int32_t kLineBitmapLimit = 4096;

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
        // A quarter turn of the line in y-down coordinates: x' = a x + c y, y' = b x + d y.
        static constexpr int kTurns[4][4] = {{1, 0, 0, 1}, {0, -1, 1, 0}, {-1, 0, 0, -1}, {0, 1, -1, 0}};
        const int* turn = kTurns[rotation_];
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

    // Shows a bitmap of device pixels above the fills before it.
    void bitmap(std::shared_ptr<const lumio::BitmapStore> store, int32_t left, int32_t top) {
        lumio::pushDeviceTextBitmap(request_, std::move(store), left, top, nextOrder_++, builder_, out_);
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

// Whether device glyphs can be drawn into a bitmap of device pixels: an unturned line under an
// upright matrix that does not mirror, for drawing (not hit tests or clip shapes).
bool drawsLineBitmap(const lumio::TextContentRequest& request, int32_t rotation) {
    const lumio::MATRIX& m = request.matrix;
    return (rotation & 3) == 0 && !request.hitTestOnly && request.clipFill == nullptr && m.getB() == 0 &&
           m.getC() == 0 && m.getA() > 0 && m.getD() > 0;
}

// The line's device glyphs in one bitmap over the device pixels of its ink box; false when the box
// covers no pixel.
bool drawLineBitmap(const TextLineObject& line, lumio::text::DeviceGlyphRasterizer& rasterizer,
                    const lumio::TextContentRequest& request, LineEdgeWalk& walk) {
    lumio::MATRIX matrix = request.matrix;
    lumio::SRECT device = matrix.transformRect(line.inkBounds);
    // A pixel of room around the box for pens rounded to whole pixels.
    const int32_t room = std::max(request.factor, 1);
    device = lumio::SRECT{device.xmin - room, device.xmax + room, device.ymin - room, device.ymax + room};
    // Only the pixels the rasteriser paints are drawn.
    if (request.rasterizer != nullptr) {
        const lumio::SRECT& clip = request.rasterizer->clip();
        if (clip.isEmpty()) return false;
        device = lumio::SRECT{std::max(device.xmin, clip.xmin), std::min(device.xmax, clip.xmax),
                              std::max(device.ymin, clip.ymin), std::min(device.ymax, clip.ymax)};
    }
    const double factor = std::max(request.factor, 1);
    const auto pixel = [&](double v) { return std::clamp(v / factor, -1e9, 1e9); };
    const auto left = static_cast<int32_t>(std::floor(pixel(device.xmin)));
    const auto top = static_cast<int32_t>(std::floor(pixel(device.ymin)));
    const int32_t width = std::min(static_cast<int32_t>(std::ceil(pixel(device.xmax))) - left, kLineBitmapLimit);
    const int32_t height = std::min(static_cast<int32_t>(std::ceil(pixel(device.ymax))) - top, kLineBitmapLimit);
    if (width <= 0 || height <= 0) return false;
    // The bitmap's own buffer is drawn into in place.
    std::vector<uint32_t> buffer(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    lumio::text::DeviceTextSurface surface{buffer.data(), width, height, width, left, top};
    std::shared_ptr<const lumio::BitmapStore> store =
        lumio::BitmapStore::adoptArgb(width, height, std::move(buffer), true);
    // Node twips to device pixels; glyph sizes scale as the twips do.
    const lumio::SPOINT origin = matrix.transformPoint({0, 0});
    const double a = matrix.getA() / factor, d = matrix.getD() / factor;
    const double sizeScale = d * 20 / kComposerUnitsPerPixel;
    std::vector<lumio::text::PlacedDeviceGlyph> run;
    const auto& glyphs = line.glyphs;
    for (std::size_t i = 0; i < glyphs.size();) {
        const TextLineObject::DrawnGlyph& first = glyphs[i];
        run.clear();
        std::size_t j = i;
        for (; j < glyphs.size() && glyphs[j].face == first.face && glyphs[j].size == first.size &&
               glyphs[j].colour == first.colour;
             ++j) {
            const LinePenTwips pen = linePenTwips(glyphs[j], 0);
            run.push_back({static_cast<uint16_t>(glyphs[j].glyph), origin.x / factor + pen.x * a,
                           origin.y / factor + pen.y * d});
        }
        rasterizer.drawGlyphs(first.face, first.size * sizeScale, run.data(), run.size(), surface, first.colour);
        i = j;
    }
    walk.bitmap(std::move(store), left, top);
    return true;
}

}  // namespace

bool TextLineObject::buildTextEdges(const lumio::TextContentRequest& request, lumio::DrawingData& out) {
    if (glyphs.empty()) return false;
    LineEdgeWalk walk(request, out, rotation);
    if (embeddedFont != nullptr) {
        bool drawn = false;
        for (const DrawnGlyph& glyph : glyphs) {
            if (!walk.outline(*embeddedFont, glyph)) return drawn;
            drawn = true;
        }
        return drawn;
    }
    ProcessDeviceFonts* fonts = ProcessDeviceFonts::shared();
    if (fonts == nullptr) return false;
    // The rasteriser's glyph images and the outlines' path buffer are shared with the text fields.
    const std::lock_guard<std::mutex> hold(fonts->drawingLock);
    lumio::DeviceTextDrawing* drawing = fonts->drawing();
    if (drawing != nullptr && drawsLineBitmap(request, rotation)) {
        return drawLineBitmap(*this, drawing->rasterizer, request, walk);
    }
    bool drawn = false;
    for (const DrawnGlyph& glyph : glyphs) {
        lumio::EmbeddedFontOutlines* outlines = fonts->outlinesOfFace(glyph.face);
        if (outlines != nullptr && walk.outline(*outlines, glyph)) drawn = true;
    }
    return drawn;
}

}  // namespace vexcore
