/*
 * Draws a run of text as one tinted quad over an alpha texture of its coverage, and keeps the
 * texture for later draws. drawRun looks the text up by hash and on a miss rasterises it through
 * the scratch surface, copies out one byte per pixel and uploads it; both paths end in drawEntry.
 * The list keeps entries in order of use and the index holds iterators into it, so the two and the
 * pixel total must change together. The font is hashed once, so the source has to stay on one
 * font.
 */
#include "render/gpu/renderer/GPUTextRunCache.h"

#include "render/filters/FilterPixels.h"
#include "render/gpu/BitmapSurface.h"
#include "render/gpu/renderer/GLRenderInterface.h"
#include "render/gpu/renderer/GLTexture.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace lumio {

namespace {

constexpr int32_t kRunAlphaFormat = 14;

}  // namespace

GPUTextRunCache::GPUTextRunCache(GPUTextRunSource& source, GLRenderInterface& renderer)
    : source_(source), renderer_(&renderer) {
    renderer.registerResource(*this);
}

GPUTextRunCache::~GPUTextRunCache() {
    // dropGLObjects clears the pointer when the renderer itself is going, and then there is
    // nothing left to unregister from.
    if (renderer_ != nullptr) renderer_->unregisterResource(*this);
}

void GPUTextRunCache::releaseEntries() {
    entries_.clear();
    index_.clear();
    cachedPixels_ = 0;
}

void GPUTextRunCache::dropGLObjects(IGPURenderInterface* renderer, bool /*mayIssueGLCalls*/) {
    releaseEntries();
    if (renderer == nullptr) renderer_ = nullptr;
}

void GPUTextRunCache::readFontKey() {
    if (fontHash_) return;
    GPUFontKey key = source_.currentFont();
    key.ascent = static_cast<uint16_t>(source_.ascent());
    key.descent = static_cast<uint16_t>(source_.descent());
    // Each field gets its own bits: style in 0 to 7, size from 8, ascent from 24, descent from 40.
    // Style 1, size 12, ascent 10 and descent 3 give 0x3000A000C01.
    const size_t sizes = size_t{key.style} | size_t{key.size} << 8 | size_t{key.ascent} << 24 | size_t{key.descent} << 40;
    fontHash_ = std::hash<std::string>{}(key.name) ^ std::hash<size_t>{}(sizes);
}

size_t GPUTextRunCache::runHash(const GPUTextRun& run) const {
    const auto n = static_cast<size_t>(run.length);
    const std::string_view bytes = run.text8 != nullptr
                                       ? std::string_view(reinterpret_cast<const char*>(run.text8), n)
                                       : std::string_view(reinterpret_cast<const char*>(run.text16), n * 2);
    // 8-bit and UTF-16 runs of the same bytes are different texts.
    const size_t text = std::hash<std::string_view>{}(bytes) + (run.text8 != nullptr ? 0 : 0x9e3779b9u);
    // Needs readFontKey to have run; the optional is empty before that.
    const size_t font = *fontHash_;
    return font ^ (text + 0x9e3779b9u + (font << 6) + (font >> 2));
}

std::list<GPUTextRunCache::Entry>::iterator GPUTextRunCache::findEntry(size_t hash, const GPUTextRun& run) {
    const auto [first, last] = index_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        if (sameText(*it->second, run)) return it->second;
    }
    return entries_.end();
}

bool GPUTextRunCache::sameText(const Entry& entry, const GPUTextRun& run) const {
    const auto n = static_cast<size_t>(run.length);
    // An entry fills just one of its two vectors, so an 8-bit run meets size 0 in a UTF-16 entry
    // and fails the length test before any bytes are compared.
    if (run.text8 != nullptr) return entry.text8.size() == n && std::memcmp(entry.text8.data(), run.text8, n) == 0;
    return entry.text16.size() == n && std::equal(entry.text16.begin(), entry.text16.end(), run.text16);
}

// The index is cleaned before the list, because erasing the list node ends the life of the
// iterator that the index search compares and of the hash it looks up.
void GPUTextRunCache::removeEntry(std::list<Entry>::iterator entry) {
    cachedPixels_ -= int64_t{entry->width} * entry->height;
    const auto [first, last] = index_.equal_range(entry->hash);
    for (auto it = first; it != last; ++it) {
        if (it->second == entry) {
            index_.erase(it);
            break;
        }
    }
    entries_.erase(entry);
}

bool GPUTextRunCache::drawRun(BitmapSurface& scratch, int32_t x, int32_t y, const GPUTextRun& run, uint32_t colour,
                              const SRECT& clip) {
    const uint32_t format = scratch.format();
    if (renderer_ == nullptr || (format != static_cast<uint32_t>(SurfaceFormat::Xrgb32) && format != static_cast<uint32_t>(SurfaceFormat::Argb32)) ||
        run.length <= 0 || (run.text8 == nullptr && run.text16 == nullptr)) {
        return false;
    }
    // The run's box: its advance plus a quarter of its height for slanted glyphs, and room below
    // the descent.
    const int32_t a = source_.advance(run);
    const int32_t ascent = source_.ascent();
    const int32_t descent = source_.descent();
    // With advance 50, ascent 12 and descent 4 the box is 54 wide and 24 high; for an origin of
    // (100, 200) it spans x 100 to 154 and y 188 to 212.
    const int32_t width = a + (ascent + descent) / 4;
    const int32_t height = ascent + descent + 8;
    const SRECT box{x, x + width, y - ascent, y + descent + 8};
    // The part of the run rasterised into its texture.
    SRECT kept = clipArea(box, clip);
    if (isEmptyArea(kept)) return false;
    // A run the scratch surface holds is rasterised whole, so that its texture serves every later
    // clip; a larger one only as far as it is visible, and reused only for that same part.
    const bool clipped = scratch.width() < width || scratch.height() < height;
    if (clipped) {
        kept.xmin = std::max(kept.xmin, 0);
        kept.ymin = std::max(kept.ymin, 0);
        kept.xmax = std::min(kept.xmax, kept.xmin + scratch.width());
        kept.ymax = std::min(kept.ymax, kept.ymin + scratch.height());
        if (isEmptyArea(kept)) return false;
    } else {
        kept = box;
    }
    const int32_t vw = kept.xmax - kept.xmin;
    const int32_t vh = kept.ymax - kept.ymin;
    // Where the baseline origin lies inside the texture. For a whole run this is (0, ascent); for
    // a clipped one it can be negative, as with x -30 and a left edge of 0, which gives -30.
    const int32_t originX = x - kept.xmin;
    const int32_t originY = y - kept.ymin;
    readFontKey();
    const size_t hash = runHash(run);
    // The texture holds coverage only: the transform colours the quad.
    const ColorTransform transform = source_.colourTransform();
    const uint32_t shown = transform.applyToColor(colour);
    // A cached run: used when it was drawn whole, or clipped the same way as now.
    if (const auto it = findEntry(hash, run); it != entries_.end()) {
        // A whole texture serves any clip. A clipped one must have the same origin and size,
        // otherwise it is removed and rasterised again, so a text has one entry at a time.
        const bool fits = !it->clipped || (clipped && it->offsetX == originX && it->offsetY == originY &&
                                           it->width == vw && it->height == vh);
        if (fits && it->texture->isValid()) {
            // Splicing keeps the iterator, and so the index, valid.
            entries_.splice(entries_.begin(), entries_, it);
            drawEntry(entries_.front(), x, y, shown, clip);
            return true;
        }
        removeEntry(it);
    }
    // Room for the new run within the scratch surface's area.
    const int64_t area = int64_t{scratch.width()} * scratch.height();
    while (!entries_.empty() && area < int64_t{vw} * vh + cachedPixels_) removeEntry(std::prev(entries_.end()));
    // Rasterise into the surface's top-left corner and keep byte 1 of every pixel as coverage.
    const SRECT corner{0, vw, 0, vh};
    if (!scratch.lock(&corner)) return false;
    scratch.clearRect(&corner);
    // The source draws with its own transform, so it is set to the default for the raster and put
    // back straight after; otherwise the tint would be baked into the coverage and applied again
    // by the quad colour.
    source_.setColourTransform(ColorTransform{});
    source_.rasterise(scratch, originX, originY, run);
    source_.setColourTransform(transform);
    std::vector<uint8_t> coverage(static_cast<size_t>(vw) * static_cast<size_t>(vh));
    for (int32_t r = 0; r < vh; ++r) {
        // On a flipped surface the run's top row is the last in memory: with height 64, r 0 reads
        // row 63. The coverage therefore starts with the top row in both cases.
        const int32_t row = scratch.isFlipped() ? scratch.height() - 1 - r : r;
        const uint8_t* in = scratch.lockedBits() + static_cast<ptrdiff_t>(row) * scratch.rowBytes();
        for (int32_t c = 0; c < vw; ++c) coverage[static_cast<size_t>(r * vw + c)] = in[c * 4 + 1];
    }
    scratch.unlock();
    auto texture = std::make_unique<GLTexture>(*renderer_);
    if (!texture->allocate(vw, vh, kRunAlphaFormat) ||
        !texture->upload(0, 0, vw, vh, coverage.data(), vw, kRunAlphaFormat, nullptr)) {
        return false;
    }
    Entry entry;
    entry.hash = hash;
    if (run.text8 != nullptr) entry.text8.assign(run.text8, run.text8 + run.length);
    else entry.text16.assign(run.text16, run.text16 + run.length);
    entry.clipped = clipped;
    entry.offsetX = originX;
    entry.offsetY = originY;
    entry.width = vw;
    entry.height = vh;
    entry.texture = std::move(texture);
    entries_.push_front(std::move(entry));
    index_.emplace(hash, entries_.begin());
    cachedPixels_ += int64_t{vw} * vh;
    drawEntry(entries_.front(), x, y, shown, clip);
    return true;
}

void GPUTextRunCache::drawEntry(const Entry& entry, int32_t x, int32_t y, uint32_t colour, const SRECT& clip) {
    // Rebuilds the texture's place on the target from the new origin: offsets (0, 12) at (100,
    // 200) give a top-left of (100, 188).
    const SRECT whole{x - entry.offsetX, x - entry.offsetX + entry.width, y - entry.offsetY,
                      y - entry.offsetY + entry.height};
    const SRECT r = clipArea(whole, clip);
    if (isEmptyArea(r)) return;
    MATRIX scale;
    scale.fixed.a = scale.fixed.d = antialiasScale_ << 16;
    if (!renderer_->beginAlphaMaskDraw(scale, *entry.texture)) return;
    const auto x0 = static_cast<float>(r.xmin), x1 = static_cast<float>(r.xmax);
    const auto y0 = static_cast<float>(r.ymin), y1 = static_cast<float>(r.ymax);
    const std::array<float, 8> positions{x0, y0, x1, y0, x1, y1, x0, y1};
    // Texels from the run texture's top-left corner (its first row is the run's top row).
    const auto u0 = static_cast<float>(r.xmin - whole.xmin), u1 = static_cast<float>(r.xmax - whole.xmin);
    const auto v0 = static_cast<float>(r.ymin - whole.ymin), v1 = static_cast<float>(r.ymax - whole.ymin);
    const std::array<float, 8> texCoords{u0, v0, u1, v0, u1, v1, u0, v1};
    const std::array<uint32_t, 4> colours{colour, colour, colour, colour};
    static constexpr std::array<uint16_t, 6> kRunIndices{0, 1, 2, 2, 3, 0};
    (void)renderer_->drawIndexedTriangles(positions.data(), texCoords.data(), colours.data(), 4, kRunIndices.data(), 6);
}

}  // namespace lumio
