#include "player/movie/display/ProjectedNodeCache.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/geom/ColorTransformCombine.h"
#include "base/geom/SaturatingConversion.h"
#include "display/list/NodeRenderingState.h"
#include "display/list/SObject.h"
#include "display/projection/Display3DRecord.h"
#include "display/render/NodeBounds.h"
#include "display/render/GpuTreeRenderer.h"
#include "display/render/ProjectedCacheDraw.h"
#include "display/walk/ClipContext.h"
#include "display/walk/ScrollRectClip.h"
#include "player/movie/display/MovieNodeContent.h"
#include "player/movie/display/NodeSurfaceDraw.h"
#include "render/gpu/BitmapSurface.h"
#include "render/gpu/IGPURenderInterface.h"
#include "render/gpu/shapes/GPUStoreTexture.h"
#include "render/software/BitmapStore.h"
#include "render/software/RColor.h"
#include "render/software/REdgeList.h"
#include "render/window/BitmapFilter.h"

namespace lumio {

namespace {

// A projected cache larger than this many pixels a side is not drawn.
constexpr int32_t kMaxProjectedCacheSide = 4096;
constexpr int32_t kTwipsPerCachePixel = 20;

// The rectangle (pixels, the unfiltered drawing's at the origin) the node's filters grow a flat
// drawing of that size into; none when they cannot say or it is larger than a projected cache.
std::optional<SRECT> filteredFlatPixels(const std::vector<const BitmapFilter*>& filters, int32_t width,
                                        int32_t height) {
    SRECT pixels{0, width, 0, height};
    if (!growByFilters(filters, pixels, 1, 1.0) || pixels.xmax - pixels.xmin > kMaxProjectedCacheSide ||
        pixels.ymax - pixels.ymin > kMaxProjectedCacheSide) {
        return std::nullopt;
    }
    return pixels;
}

// The flat drawing run through the node's filters: each filter writes a new bitmap grown by its
// reach, and the local rectangle (twips) grows with it. The drawing as it is when a filter refuses.
std::unique_ptr<MemoryBitmapSurface> filterFlat(std::unique_ptr<MemoryBitmapSurface> source,
                                                const std::vector<const BitmapFilter*>& filters, SRECT& local) {
    if (!filteredFlatPixels(filters, source->width(), source->height())) return source;
    for (const BitmapFilter* filter : filters) {
        const SRECT sourceRect{0, source->width(), 0, source->height()};
        SRECT grown;
        if (!filter->filterRect(sourceRect, grown, 1, 1.0)) break;
        const int32_t width = grown.xmax - grown.xmin, height = grown.ymax - grown.ymin;
        std::unique_ptr<MemoryBitmapSurface> destination = MemoryBitmapSurface::create(width, height, 2);
        if (destination == nullptr || !source->lock()) break;
        if (!destination->lock()) {
            source->unlock();
            break;
        }
        filter->apply(*source, sourceRect, *destination, SRECT{0, width, 0, height});
        destination->unlock();
        source->unlock();
        // The new bitmap's first pixel lies where the grown rectangle starts in the old one.
        local = {local.xmin + grown.xmin * kTwipsPerCachePixel, local.xmin + grown.xmax * kTwipsPerCachePixel,
                 local.ymin + grown.ymin * kTwipsPerCachePixel, local.ymin + grown.ymax * kTwipsPerCachePixel};
        source = std::move(destination);
    }
    return source;
}

// The flat drawing inside a border of one transparent texel: sampled where a pixel's centre lies
// off the plane, the texture is transparent there, as the rasteriser's clipped fill is.
std::shared_ptr<const BitmapStore> withTransparentBorder(const BitmapStore& flat) {
    const int32_t width = flat.width + 2, height = flat.height + 2;
    std::vector<uint32_t> argb(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
    for (int32_t y = 0; y < flat.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(flat.pixels + static_cast<ptrdiff_t>(y) * flat.rowBytes);
        std::copy(row, row + flat.width, argb.begin() + static_cast<ptrdiff_t>(y + 1) * width + 1);
    }
    return BitmapStore::adoptArgb(width, height, std::move(argb), true);
}

// Twips grown to whole cache pixels, in 64 bits: near the int32 limits the grown value lies beyond them.
int64_t pixelFloor(int32_t twips) { return static_cast<int64_t>(std::floor(twips / 20.0)) * kTwipsPerCachePixel; }
int64_t pixelCeil(int32_t twips) { return static_cast<int64_t>(std::ceil(twips / 20.0)) * kTwipsPerCachePixel; }

}  // namespace

ProjectedNodeCache::ProjectedNodeCache(SObject& node) : node_(node) {}

ProjectedNodeCache::~ProjectedNodeCache() = default;

template <typename Draw>
void ProjectedNodeCache::withoutNodesBelow(Draw draw) {
    std::vector<SObject*> below;
    nearest3DDescendants(node_, below);
    std::vector<SObject*> hidden;
    for (SObject* n : below) {
        if (!n->has(SObjectFlag::Visible)) continue;
        n->clear(SObjectFlag::Visible);
        hidden.push_back(n);
    }
    draw();
    for (SObject* n : hidden) n->set(SObjectFlag::Visible);
}

const std::vector<const BitmapFilter*>* ProjectedNodeCache::flatFilters() const {
    const NodeRenderingState* state = node_.renderingState();
    return state != nullptr && state->hasFilters() ? &state->filters->filters() : nullptr;
}

void ProjectedNodeCache::measureFlat(MovieNodeContent& content) {
    localRect_.setEmpty();
    contentRect_.setEmpty();
    flatWidth_ = flatHeight_ = contentWidth_ = contentHeight_ = 0;
    filtered_ = false;
    pictureRefused_ = false;
    // The 3D nodes below are left out of the bounds and the drawing.
    SRECT local;
    withoutNodesBelow([&] { local = boundsUnder(content, node_, MATRIX{}); });
    if (local.isEmpty()) return;
    const int64_t xmin = pixelFloor(local.xmin), xmax = pixelCeil(local.xmax);
    const int64_t ymin = pixelFloor(local.ymin), ymax = pixelCeil(local.ymax);
    const int64_t wide = (xmax - xmin) / kTwipsPerCachePixel, high = (ymax - ymin) / kTwipsPerCachePixel;
    // Only a rectangle that fits the cache is narrowed back to twips.
    if (wide >= 1 && high >= 1 && wide <= kMaxProjectedCacheSide && high <= kMaxProjectedCacheSide &&
        xmin >= INT32_MIN && xmax <= INT32_MAX && ymin >= INT32_MIN && ymax <= INT32_MAX) {
        contentRect_ = SRECT{static_cast<int32_t>(xmin), static_cast<int32_t>(xmax), static_cast<int32_t>(ymin),
                             static_cast<int32_t>(ymax)};
        contentWidth_ = static_cast<int32_t>(wide);
        contentHeight_ = static_cast<int32_t>(high);
    }
    localRect_ = contentRect_;
    flatWidth_ = contentWidth_;
    flatHeight_ = contentHeight_;
    // Filters grow the flat drawing by what they reach (the rasteriser's filters, one after another,
    // grow it by the same), its corner moving up and left with it.
    const std::vector<const BitmapFilter*>* filters = flatFilters();
    const std::optional<SRECT> grown =
        filters != nullptr && contentWidth_ > 0 ? filteredFlatPixels(*filters, contentWidth_, contentHeight_)
                                                : std::nullopt;
    if (!grown) return;
    filtered_ = true;
    localRect_ = SRECT{contentRect_.xmin + grown->xmin * kTwipsPerCachePixel,
                       contentRect_.xmin + grown->xmax * kTwipsPerCachePixel,
                       contentRect_.ymin + grown->ymin * kTwipsPerCachePixel,
                       contentRect_.ymin + grown->ymax * kTwipsPerCachePixel};
    flatWidth_ = grown->xmax - grown->xmin;
    flatHeight_ = grown->ymax - grown->ymin;
}

bool ProjectedNodeCache::ensureFlatPixels() {
    if (pixelsValid_) return pixels_ != nullptr;
    pixelsValid_ = true;
    pixels_.reset();
    texture_.reset();
    std::unique_ptr<MemoryBitmapSurface> surface =
        contentWidth_ > 0 && content_ != nullptr ? MemoryBitmapSurface::create(contentWidth_, contentHeight_, 2)
                                                 : nullptr;
    if (surface == nullptr) return false;
    // The content flat, its bounds' corner at the bitmap's; the colour transform is applied as the
    // bitmap is projected.
    SurfaceDrawSettings settings;
    settings.matrix.tx = -contentRect_.xmin;
    settings.matrix.ty = -contentRect_.ymin;
    settings.clip = {0, contentWidth_, 0, contentHeight_};
    settings.factor = space_.factor;
    uint64_t rasterised = 0;
    settings.rasterisedNodes = &rasterised;
    withoutNodesBelow([&] { (void)drawIntoSurface(node_, *surface, settings); });
    content_->noteRasterised(rasterised);
    if (filtered_) {
        // As measured, unless a filter refused on the way.
        localRect_ = contentRect_;
        surface = filterFlat(std::move(surface), *flatFilters(), localRect_);
        flatWidth_ = surface->width();
        flatHeight_ = surface->height();
    }
    if (surface->lock()) {
        pixels_ = BitmapStore::fromArgb(surface->width(), surface->height(),
                                        reinterpret_cast<const uint32_t*>(surface->lockedBits()), true);
        surface->unlock();
    }
    return pixels_ != nullptr;
}

bool ProjectedNodeCache::ensureFlatPicture(IGPURenderInterface& renderer, GpuContentDrawer& content) {
    if (pictureValid_ && picture_ != nullptr && picture_->isValid()) return true;
    pictureValid_ = false;
    if (pictureRefused_) return false;
    if (contentWidth_ <= 0 || !content.drawsContentOnGpu(node_)) {
        releasePictures();
        return false;
    }
    // A filtered node's content is drawn into a picture of its own size, then filtered into the
    // flat picture; an unfiltered one straight into it.
    const int32_t width = flatWidth_ + 2, height = flatHeight_ + 2;
    if (picture_ == nullptr) picture_ = renderer.createPictureTexture();
    if (filtered_ && unfiltered_ == nullptr) unfiltered_ = renderer.createPictureTexture();
    if (!filtered_) unfiltered_.reset();
    GPUPictureTexture* drawnInto = filtered_ ? unfiltered_.get() : picture_.get();
    if (picture_ == nullptr || drawnInto == nullptr || !picture_->allocate(width, height) ||
        (filtered_ && !unfiltered_->allocate(contentWidth_, contentHeight_))) {
        releasePictures();
        return false;
    }
    // The content flat, its bounds' corner one texel in from the picture's when drawn straight into
    // it (world units are texels times the renderer's scale); the colour transform is applied as
    // the picture is projected.
    const int32_t scale = std::max(renderer.renderScale(), 1);
    const int32_t border = filtered_ ? 0 : 1;
    ClipContext flat;
    flat.matrix.setScaleFloat(static_cast<float>(scale) / kTwipsPerCachePixel,
                              static_cast<float>(scale) / kTwipsPerCachePixel);
    flat.matrix.tx = scale * (border - contentRect_.xmin / kTwipsPerCachePixel);
    flat.matrix.ty = scale * (border - contentRect_.ymin / kTwipsPerCachePixel);
    const SRECT drawnPixels{0, contentWidth_ + 2 * border, 0, contentHeight_ + 2 * border};
    // A scrolled node's content reaches past its rectangle: it is cut to the flat drawing (target
    // pixels), as the rasteriser's bitmap of it cuts it, so that the border stays transparent.
    const SRECT inside{border, border + contentWidth_, border, border + contentHeight_};
    const bool scrolled = scrollRectShownArea(node_).has_value();
    withoutNodesBelow([&] {
        pictureValid_ = renderer.drawIntoPicture(*drawnInto, 0, [&] {
            if (scrolled) renderer.pushClipRect(inside);
            content.drawContentIntoPicture(node_, flat, drawnPixels);
            if (scrolled) renderer.popClip();
        });
    });
    // The filters' output lies one texel in from the flat picture's corner, the content the reach
    // of the filters in from there.
    if (pictureValid_ && filtered_) {
        const int32_t reachX = (contentRect_.xmin - localRect_.xmin) / kTwipsPerCachePixel + 1;
        const int32_t reachY = (contentRect_.ymin - localRect_.ymin) / kTwipsPerCachePixel + 1;
        pictureValid_ = renderer.filterPicture(*flatFilters(), *unfiltered_, SRECT{0, contentWidth_, 0, contentHeight_},
                                               *picture_, reachX, reachY, ColorTransform{});
    }
    if (!pictureValid_) {
        releasePictures();
        pictureRefused_ = true;
    }
    return pictureValid_;
}

void ProjectedNodeCache::releasePictures() {
    picture_.reset();
    unfiltered_.reset();
}

bool ProjectedNodeCache::update(MovieNodeContent& content, const StageProjectionSpace& space) {
    Display3DRecord* record = node_.display3D();
    deviceBounds_.setEmpty();
    if (record == nullptr) return false;
    space_ = space;
    // A move or turn in 3D (Moved) leaves the flat drawing as it is; so does content that drew nothing.
    const bool changed = !flatValid_ || (node_.flags() & (bits(SObjectFlag::Dirty) | bits(SObjectFlag::ChildChanged) |
                                                          bits(SObjectFlag::PixelsChanged))) != 0;
    if (changed) {
        // Measured now, drawn when a frame draws the node; filters grow the flat drawing by what they
        // reach, known once they ran.
        content_ = &content;
        measureFlat(content);
        pixelsValid_ = pictureValid_ = false;
        flatValid_ = true;
    }
    if (flatWidth_ <= 0) return false;
    (void)projectedChain(node_, space, projection_, record->concatenatedMatrix);
    SRECT device;
    const SRECT plane = planeRect();
    const bool shows = record->projectBounds(&projection_, plane, device, true, {flatWidth_, flatHeight_, false});
    if (!shows || record->clippedCount < 3) return false;
    deviceBounds_ = device;
    return true;
}

bool ProjectedNodeCache::draw(Rasterizer& raster, const ColorTransform& colorTransform, RColor* clip,
                              BlendStack* layers) {
    const Display3DRecord* record = node_.display3D();
    if (record == nullptr || deviceBounds_.isEmpty() || !ensureFlatPixels()) return false;
    fill_ = std::make_unique<RColor>();
    edges_ = std::make_unique<REdgeList>();
    drawnTransform_ = colorTransform;
    refreshColorTransformFlags(drawnTransform_);
    const ColorTransform* transform = drawnTransform_.flags != 0 ? &drawnTransform_ : nullptr;
    return drawProjectedCache(*record, pixels_, transform, raster, *fill_, *edges_, clip, layers);
}

bool ProjectedNodeCache::drawOnGpu(IGPURenderInterface& renderer, const ColorTransform& colorTransform,
                                   GpuContentDrawer& content) {
    const Display3DRecord* record = node_.display3D();
    if (record == nullptr || deviceBounds_.isEmpty() || record->clippedCount < 3) return false;
    // The flat picture drawn on the GPU (its rows running up), else a texture of the bitmap.
    const bool drawnOnGpu = ensureFlatPicture(renderer, content);
    if (!drawnOnGpu && !ensureFlatPixels()) return false;
    if (!drawnOnGpu && texture_ == nullptr) texture_ = std::make_unique<GPUStoreTexture>(withTransparentBorder(*pixels_));
    GPUTextureSource& source = drawnOnGpu ? static_cast<GPUTextureSource&>(*picture_) : *texture_;
    const auto width = static_cast<float>(source.width());
    const auto height = static_cast<float>(source.height());
    if (width <= 0.0f || height <= 0.0f) return false;
    // The mapping gives the texel (16.16) at a target pixel, the plane's corners on the corner texels'
    // centres, one texel inside the texture's border; the renderer's world units are target pixels
    // times its scale. The texture takes (u, v) over q, across its width and height; column-major,
    // the texture coordinate is the matrix times the world point (x, y, 0, 1).
    const Display3DTexelMapping& m = record->mapping;
    constexpr float kFixedOne = 65536.0f;
    const float perUnit = 1.0f / static_cast<float>(std::max(renderer.renderScale(), 1));
    const auto row = [](const Float4& texel, const Float4& q, float side) {
        constexpr float kCentreInBorder = 1.5f;
        return std::array<float, 3>{(texel.x / kFixedOne + kCentreInBorder * q.x) / side,
                                    (texel.y / kFixedOne + kCentreInBorder * q.y) / side,
                                    (texel.z / kFixedOne + kCentreInBorder * q.z) / side};
    };
    const std::array<float, 3> u = row(m.rows[0], m.rows[2], width);
    std::array<float, 3> v = row(m.rows[1], m.rows[2], height);
    const std::array<float, 3> q{m.rows[2].x, m.rows[2].y, m.rows[2].z};
    // Rows that run up take v from the other end: q - v over q is one less v over q.
    if (drawnOnGpu) {
        for (size_t k = 0; k < 3; ++k) v[k] = q[k] - v[k];
    }
    std::array<float, 16> texture{};
    for (const auto& [axis, coefficients] : {std::pair{0, u}, std::pair{1, v}, std::pair{2, q}}) {
        texture[static_cast<size_t>(axis)] = coefficients[0] * perUnit;
        texture[static_cast<size_t>(4 + axis)] = coefficients[1] * perUnit;
        texture[static_cast<size_t>(12 + axis)] = coefficients[2];
    }
    texture[15] = 1.0f;
    // The polygon's corners, rounded to device units as the rasteriser's edges are.
    std::array<int32_t, 4 * Display3DRecord::kMaxClippedPoints> points{};
    for (int i = 0; i < record->clippedCount; ++i) {
        points[static_cast<size_t>(4 * i)] = saturatingRound(record->clippedPoints[i].x);
        points[static_cast<size_t>(4 * i + 1)] = saturatingRound(record->clippedPoints[i].y);
    }
    GPURenderRecord draw;
    draw.colorTransform = colorTransform;
    refreshColorTransformFlags(draw.colorTransform);
    // Smoothed as the player's rasteriser samples projected pictures: when the stage draws with an
    // anti-aliasing factor above one, which is when its rasteriser flags allow smoothing.
    const bool smooth = renderer.renderScale() > 1;
    return renderer.drawTexturedPolygon(source, draw, record->clippedCount, points.data(), texture, smooth);
}

std::optional<MATRIX> ProjectedNodeCache::hitMatrixAt(const SPOINT& device) const {
    const Display3DRecord* record = node_.display3D();
    if (record == nullptr || deviceBounds_.isEmpty()) return std::nullopt;
    if (device.x < deviceBounds_.xmin || device.x > deviceBounds_.xmax || device.y < deviceBounds_.ymin ||
        device.y > deviceBounds_.ymax) {
        return std::nullopt;
    }
    double x = 0.0, y = 0.0;
    if (!planePointAtDevice(record->concatenatedMatrix, projection_, device.x, device.y, x, y)) return std::nullopt;
    // The picture covers only the cached bitmap.
    const SRECT plane = planeRect();
    if (x < plane.xmin || x >= plane.xmax || y < plane.ymin || y >= plane.ymax) return std::nullopt;
    // Any invertible map taking the local point (the plane point moved back by the scroll origin) to
    // the device point decides the same containment; the device scale keeps distances near the point
    // about right.
    const SPOINT origin = scrollOriginOf(node_);
    const float scale = static_cast<float>(space_.factor) / 20.0f;
    MATRIX m;
    m.setScaleFloat(scale, scale);
    m.tx = saturatingRound(device.x - (x + origin.x) * scale);
    m.ty = saturatingRound(device.y - (y + origin.y) * scale);
    return m;
}

SRECT ProjectedNodeCache::planeRect() const {
    if (localRect_.isEmpty()) return localRect_;
    const SPOINT origin = scrollOriginOf(node_);
    return SRECT{saturatingAdd(localRect_.xmin, -static_cast<int64_t>(origin.x)),
                 saturatingAdd(localRect_.xmax, -static_cast<int64_t>(origin.x)),
                 saturatingAdd(localRect_.ymin, -static_cast<int64_t>(origin.y)),
                 saturatingAdd(localRect_.ymax, -static_cast<int64_t>(origin.y))};
}

}  // namespace lumio
