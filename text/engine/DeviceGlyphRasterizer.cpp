// Device text drawn into premultiplied ARGB bitmaps with FreeType's renderer.
#include "text/engine/DeviceGlyphRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <string>

#include "text/engine/TextRotation.h"

namespace lumio::text {

namespace {
// The glyph images a face keeps before it drops them all.
constexpr std::size_t kGlyphImageLimit = 4096;
// The slant of a synthetic italic: x moves right by 410/2048 of the height above the baseline (16.16).
constexpr FT_Fixed kDeviceSyntheticSlant = 410 << 5;

// Font units as 26.6 pixels at a 26.6 pixel size.
FT_Pos deviceUnitsToPixels26(int32_t units, int64_t size26, uint32_t unitsPerEm) {
    // The product is formed in 64 bits before dividing and truncates toward zero: 50 units at 12
    // pixels (768 in 26.6) with 1000 units per em give 38, about 0.6 pixel. An em of 0 counts as
    // 1, so the division is defined.
    return static_cast<FT_Pos>(static_cast<int64_t>(units) * size26 / std::max<uint32_t>(unitsPerEm, 1));
}

// The 64-bit FNV-1a hash of a face's installed file path.
uint64_t devicePathHash(const std::string& path) {
    // Each byte is taken as unsigned, so a path with non-ASCII bytes hashes the same whether char
    // is signed or not.
    uint64_t hash = 14695981039346656037ull;
    for (const char c : path) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    return hash;
}
}  // namespace

std::unique_ptr<DeviceGlyphRasterizer> DeviceGlyphRasterizer::create(DeviceFontProvider& provider) {
    FT_Library library = nullptr;
    // From here the library handle belongs to the rasteriser, whose destructor releases it. The
    // constructor is private, which is why the object is made with new rather than make_unique.
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    return std::unique_ptr<DeviceGlyphRasterizer>(new DeviceGlyphRasterizer(provider, library));
}

DeviceGlyphRasterizer::~DeviceGlyphRasterizer() {
    // Faces are closed before the library, because FT_Done_FreeType destroys the faces still open
    // in it and closing one afterwards would touch freed memory. Entries whose file never opened
    // hold a null face and are skipped.
    for (auto& [face, entry] : faces_) {
        if (entry.face != nullptr) FT_Done_Face(entry.face);
    }
    FT_Done_FreeType(library_);
}

DeviceGlyphRasterizer::FaceEntry* DeviceGlyphRasterizer::entryFor(const fonts::FontFace* face) {
    // The entry is added before the file is opened and stays when that fails, so a face without a
    // usable file is tried once and answers null from then on. Entries keep their address when the
    // map grows, so a returned pointer survives later lookups of other faces.
    auto [slot, added] = faces_.try_emplace(face);
    if (added) {
        std::optional<host::SystemFontMatch> match;
        {
            // The lock covers just the provider's lookup. Opening the file happens after it is
            // released, and a face already in the map does not take it at all.
            CompositionScope hold(provider_.compositionLock());
            match = provider_.platformFontOf(face);
        }
        FT_Face opened = nullptr;
        if (match && FT_New_Face(library_, match->path.c_str(), static_cast<FT_Long>(match->faceIndex), &opened) == 0) {
            slot->second.face = opened;
            slot->second.boldX = fonts::emboldenStrength(*face);
            slot->second.boldY = fonts::emboldenExtent(*face);
            slot->second.unitsPerEm = fonts::unitsPerEm(face);
            slot->second.slanted = face->syntheticItalic;
            // The identity holds no pointer, so two faces with the same file, index and synthetic
            // style compare alike, and a visitor can key its own images by it.
            slot->second.identity = DeviceFaceIdentity{devicePathHash(match->path),
                                                       static_cast<uint32_t>(match->faceIndex), slot->second.boldX,
                                                       slot->second.boldY, slot->second.slanted};
        }
    }
    return slot->second.face != nullptr ? &slot->second : nullptr;
}

DeviceGlyphRasterizer::GlyphImage DeviceGlyphRasterizer::turnedImage(const GlyphImage& upright, uint8_t turns) {
    const int* turn = kQuarterTurnsYDown[turns & 3];
    // A pixel's cell turns onto the cell around its turned centre; centres are taken twice over so
    // that they are whole (odd) numbers.
    const auto turnedCell = [turn](int32_t x, int32_t y) {
        // With a turn that takes (x, y) to (-y, x), pixel (0, 0) has the doubled centre (1, 1),
        // which goes to (-1, 1) and so to cell (-1, 0). A turned centre is odd, so subtracting 1
        // leaves an even number and the halving is exact for negative cells too.
        const int32_t cx = 2 * x + 1, cy = 2 * y + 1;
        return std::pair<int32_t, int32_t>{(turn[0] * cx + turn[2] * cy - 1) / 2, (turn[1] * cx + turn[3] * cy - 1) / 2};
    };
    GlyphImage image;
    const bool across = (turns & 1) != 0;
    // An odd number of quarter turns swaps width and rows. An empty image returns with its origin
    // at 0, and callers skip it by its empty coverage.
    image.width = across ? upright.rows : upright.width;
    image.rows = across ? upright.width : upright.rows;
    if (upright.coverage.empty()) return image;
    // The cells of the upright image's top-left and bottom-right pixels (y down from the origin)
    // bound the turned image.
    const auto [x0, y0] = turnedCell(upright.left, -upright.top);
    // For left 1, top 7, width 5 and rows 7 the corners are (1, -7) and (5, -1). Turning (x, y) to
    // (-y, x) gives cells (6, 1) and (0, 5), so the result has left 0, top -1, width 7 and rows 5.
    const auto [x1, y1] = turnedCell(upright.left + upright.width - 1, upright.rows - 1 - upright.top);
    image.left = std::min(x0, x1);
    image.top = -std::min(y0, y1);
    image.coverage.resize(upright.coverage.size());
    for (int32_t row = 0; row < upright.rows; ++row) {
        for (int32_t column = 0; column < upright.width; ++column) {
            const auto [x, y] = turnedCell(upright.left + column, row - upright.top);
            // Adding top subtracts the smallest y, since top counts upwards. Each source pixel
            // lands on its own cell, so the whole resized buffer gets written.
            image.coverage[static_cast<std::size_t>(y + image.top) * static_cast<std::size_t>(image.width) +
                           static_cast<std::size_t>(x - image.left)] =
                upright.coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(upright.width) +
                                 static_cast<std::size_t>(column)];
        }
    }
    return image;
}

DeviceGlyphRasterizer::GlyphImage* DeviceGlyphRasterizer::glyphImage(FaceEntry& entry, int64_t size,
                                                                           uint16_t glyph, uint8_t turns) {
    // The glyph id takes bits 0 to 15, the turns bits 16 and 17, and the size the rest. imageSize
    // keeps sizes below 2^21, so nothing is shifted out. Size 768, one turn and glyph 36 give
    // 201392164.
    const uint64_t key = static_cast<uint64_t>(size) << 18 | static_cast<uint64_t>(turns & 3) << 16 | glyph;
    if (auto found = entry.glyphs.find(key); found != entry.glyphs.end()) return &found->second;
    if ((turns & 3) != 0) {
        // The upright image is fetched through this same method with no turns, so it is cached too
        // and serves the other rotations without rendering again.
        GlyphImage* upright = glyphImage(entry, size, glyph);
        if (upright == nullptr) return nullptr;
        // The turned copy must be finished before the cache may be cleared below, because clearing
        // destroys the image that upright points to. It also ends the life of image pointers
        // handed out earlier and drops their attachments.
        GlyphImage turned = turnedImage(*upright, turns);
        if (entry.glyphs.size() >= kGlyphImageLimit) entry.glyphs.clear();
        return &(entry.glyphs[key] = std::move(turned));
    }
    // Text drawn at ever new sizes (a scaling stage) would grow the images without bound.
    if (entry.glyphs.size() >= kGlyphImageLimit) entry.glyphs.clear();
    // A FreeType face holds one size at a time, so it is set again only on a change. At 72 dpi a
    // point equals a pixel, which lets the 26.6 pixel size pass as points. A refused size caches
    // nothing and leaves the recorded size as it was.
    if (entry.size != size) {
        if (FT_Set_Char_Size(entry.face, 0, static_cast<FT_F26Dot6>(size), 72, 72) != 0) return nullptr;
        entry.size = size;
    }
    // The empty image is stored before loading, so a glyph that fails to load or render is
    // remembered as empty and not tried again while it stays cached.
    GlyphImage& image = entry.glyphs[key];
    // Embedded bitmaps are refused because the slant and emboldening below work on outlines only.
    if (FT_Load_Glyph(entry.face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return &image;
    FT_GlyphSlot slot = entry.face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Slanted about the baseline, then widened by the face's embolden strengths across and up.
        if (entry.slanted) {
            const FT_Matrix shear{0x10000, kDeviceSyntheticSlant, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
        if (entry.boldX != 0 || entry.boldY != 0) {
            FT_Outline_EmboldenXY(&slot->outline, deviceUnitsToPixels26(entry.boldX, size, entry.unitsPerEm),
                                  deviceUnitsToPixels26(entry.boldY, size, entry.unitsPerEm));
        }
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return &image;
    const FT_Bitmap& bitmap = entry.face->glyph->bitmap;
    image.left = entry.face->glyph->bitmap_left;
    image.top = entry.face->glyph->bitmap_top;
    image.width = static_cast<int32_t>(bitmap.width);
    image.rows = static_cast<int32_t>(bitmap.rows);
    // A blank glyph such as a space has no pixels and leaves the coverage empty, which callers
    // treat as nothing to draw.
    image.coverage.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.rows));
    for (int32_t row = 0; row < image.rows; ++row) {
        // Rows are copied without the padding that pitch may include, since blend steps through
        // coverage by width. The copy is needed because the face's next glyph load reuses the
        // slot.
        const uint8_t* from = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::copy(from, from + image.width, image.coverage.begin() + static_cast<std::ptrdiff_t>(row) * image.width);
    }
    return &image;
}

namespace {

// Two 8-bit channels (bits 0-7 and 16-23) each times a factor over 255, rounded: the multiply and
// divide of premultiplied blending, two channels at a time.
uint32_t scaleDeviceChannels(uint32_t channels, uint32_t factor) {
    // Adding 128 and then the product's own high byte divides by 255 with rounding: 200 times 128
    // gives 25728, then 25828, then 100. A channel's sum peaks at 65407, so the lower one never
    // carries into the upper.
    uint32_t product = (channels & 0x00FF00FFu) * factor + 0x00800080u;
    return ((product + (product >> 8 & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// A premultiplied ARGB word times a factor over 255.
uint32_t scaleDevicePixel(uint32_t pixel, uint32_t factor) {
    return scaleDeviceChannels(pixel, factor) | scaleDeviceChannels(pixel >> 8, factor) << 8;
}

}  // namespace

void DeviceGlyphRasterizer::blend(DeviceTextSurface& surface, const uint8_t* coverage, int32_t width, int32_t rows,
                                  int32_t x, int32_t y, uint32_t argb) {
    // The colour premultiplied by its alpha; each pixel takes it times the glyph's coverage, over.
    const uint32_t alpha = argb >> 24;
    // Alpha is set to 255 first so that scaling turns it into the colour's alpha along with the
    // other channels: 0x80FF0000 becomes 0x80800000.
    const uint32_t color = scaleDevicePixel((argb & 0x00FFFFFFu) | 0xFF000000u, alpha);
    const DeviceSurfaceClip& clip = surface.clip;
    // The bounds intersect the glyph, the clip and the bitmap. Where they do not meet, the start
    // is not below the end and the loops do not run.
    const int32_t x0 = std::max({x, clip.left, 0}), x1 = std::min({x + width, clip.right, surface.width});
    const int32_t y0 = std::max({y, clip.top, 0}), y1 = std::min({y + rows, clip.bottom, surface.height});
    for (int32_t row = y0; row < y1; ++row) {
        const uint8_t* line = coverage + static_cast<std::ptrdiff_t>(row - y) * width;
        uint32_t* out = surface.pixels + static_cast<std::ptrdiff_t>(row) * surface.stride;
        for (int32_t column = x0; column < x1; ++column) {
            const uint32_t cover = line[column - x];
            if (cover == 0) continue;
            if (cover == 255 && alpha == 255) {
                out[column] = color;
                continue;
            }
            // A clear pixel below keeps nothing of itself.
            const uint32_t source = scaleDevicePixel(color, cover);
            const uint32_t below = out[column];
            // What lies below keeps 255 minus the source's alpha: 0x80800000 over opaque white
            // scales the white by 127 and gives 0xFFFF7F7F. The sum cannot carry between channels
            // as long as both words are premultiplied, with no channel above its alpha.
            out[column] = below == 0 ? source : source + scaleDevicePixel(below, 255 - (source >> 24));
        }
    }
}

void DeviceGlyphRasterizer::drawRun(const DeviceTextRun& run, DeviceTextSurface& surface, double x, double y,
                                    uint32_t argb, double scale) {
    if (surface.pixels == nullptr) return;
    placeRun(run, x - surface.left, y - surface.top, scale, [&](const PlacedDeviceCoverage& glyph) {
        blend(surface, glyph.coverage, glyph.width, glyph.rows, glyph.left, glyph.top, argb);
    });
}

void DeviceGlyphRasterizer::placeRun(const DeviceTextRun& run, double x, double y, double scale,
                                     const std::function<void(const PlacedDeviceCoverage&)>& visit) {
    // Written as a negated comparison so that a NaN scale is refused as well as zero and negative
    // ones.
    if (!(scale > 0) || !std::isfinite(scale)) return;
    const int64_t size26 = imageSize(run.size() * scale);
    if (size26 <= 0) return;
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e9 || std::fabs(y) > 1e9) return;
    // The baseline is rounded once for the whole run, so its glyphs share one pixel row instead of
    // jittering up and down.
    const auto baseline = static_cast<int32_t>(std::lround(y));
    for (const DeviceGlyphBatch& batch : run.batches()) {
        FaceEntry* entry = entryFor(batch.face);
        if (entry == nullptr) continue;
        for (uint32_t i = 0; i < batch.glyphCount; ++i) {
            const DeviceGlyph& glyph = run.glyphs()[batch.firstGlyph + i];
            GlyphImage* image = glyphImage(*entry, size26, glyph.id);
            if (image == nullptr || image->coverage.empty()) continue;
            // Each pen is rounded from its exact position, not from the rounded pen before it, so
            // errors do not add up along the run. With x 10, start 0, glyph.x 6.3 and scale 2, the
            // pen is 22.6 and lands on 23.
            const auto penX = static_cast<int32_t>(std::lround(x + (batch.start + glyph.x) * scale));
            // The coverage and attachment pointers lead into the cache, where the next glyph's
            // lookup may clear them, so a visitor has to copy what it wants to keep.
            visit(PlacedDeviceCoverage{entry->identity, glyph.id, size26, 0, penX + image->left, baseline - image->top,
                                       image->width, image->rows, image->coverage.data(), &image->attachment});
        }
    }
}

int64_t DeviceGlyphRasterizer::imageSize(double size) {
    if (!std::isfinite(size)) return 0;
    // 12.3 pixels become 787. Negative sizes clamp to 0 and sizes under 1/128 pixel round to 0,
    // which callers take as nothing to draw.
    return static_cast<int64_t>(std::lround(std::clamp(size, 0.0, 32767.0) * 64));
}

void DeviceGlyphRasterizer::drawGlyphs(const fonts::FontFace* face, double size, const PlacedDeviceGlyph* glyphs,
                                       std::size_t count, DeviceTextSurface& surface, uint32_t argb,
                                       std::vector<SurfaceRect>* drawn) {
    if (surface.pixels == nullptr) return;
    // Pens are moved into the surface's pixel space by its whole-pixel corner.
    std::vector<PlacedDeviceGlyph> moved(glyphs, glyphs + count);
    for (PlacedDeviceGlyph& glyph : moved) {
        glyph.x -= surface.left;
        glyph.y -= surface.top;
    }
    placeGlyphs(face, size, moved.data(), moved.size(), [&](const PlacedDeviceCoverage& glyph) {
        blend(surface, glyph.coverage, glyph.width, glyph.rows, glyph.left, glyph.top, argb);
        if (drawn != nullptr) {
            // The rectangle is moved back to the field's pixel space and covers the whole glyph
            // image, even where the clip or the surface's edge cut the drawing.
            drawn->push_back({glyph.left + surface.left, glyph.top + surface.top, glyph.width, glyph.rows});
        }
    });
}

void DeviceGlyphRasterizer::placeGlyphs(const fonts::FontFace* face, double size, const PlacedDeviceGlyph* glyphs,
                                        std::size_t count,
                                        const std::function<void(const PlacedDeviceCoverage&)>& visit) {
    const int64_t size26 = imageSize(size);
    if (size26 <= 0) return;
    FaceEntry* entry = entryFor(face);
    if (entry == nullptr) return;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = glyphs[i].x, y = glyphs[i].y;
        // A pen out of range drops just its own glyph. The limit of 1e9 leaves room in 32 bits for
        // adding the image's offset and size.
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e9 || std::fabs(y) > 1e9) continue;
        GlyphImage* image = glyphImage(*entry, size26, glyphs[i].id, glyphs[i].turns);
        if (image == nullptr || image->coverage.empty()) continue;
        visit(PlacedDeviceCoverage{entry->identity, glyphs[i].id, size26, static_cast<uint8_t>(glyphs[i].turns & 3),
                                   static_cast<int32_t>(std::lround(x)) + image->left,
                                   static_cast<int32_t>(std::lround(y)) - image->top, image->width, image->rows,
                                   image->coverage.data(), &image->attachment});
    }
}

}  // namespace lumio::text
