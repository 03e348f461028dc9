#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "text/engine/DeviceTextRun.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace lumio::text {

// The part of a device text surface that drawing may change, in the surface's own pixels (columns
// and rows from 0, right and bottom excluded): all of it unless a DeviceClipRegion narrows it.
struct DeviceSurfaceClip {
    int32_t left = 0, right = INT32_MAX;
    int32_t top = 0, bottom = INT32_MAX;
    bool operator==(const DeviceSurfaceClip&) const = default;
};

// A premultiplied ARGB bitmap (0xAARRGGBB words, rows top to bottom) that device text draws into,
// covering the field's pixel space from (left, top).
struct DeviceTextSurface {
    uint32_t* pixels = nullptr;
    int32_t width = 0, height = 0;
    int32_t stride = 0;  // words per row
    int32_t left = 0, top = 0;
    DeviceSurfaceClip clip;
};

// A rectangle of a device text surface's pixel space (the surface's left and top included).
struct SurfaceRect {
    int32_t left = 0, top = 0, width = 0, height = 0;
    bool operator==(const SurfaceRect&) const = default;
};

// A glyph drawn on its own pen position: its id, its baseline origin in a surface's pixel space and
// the rotation code (0 to 3, kQuarterTurnsYDown) it is turned by about that origin.
struct PlacedDeviceGlyph {
    uint16_t id = 0;
    double x = 0, y = 0;
    uint8_t turns = 0;
};

// What a face's glyph images depend on: its installed file (the path's 64-bit hash), its index
// there and its synthetic style.
struct DeviceFaceIdentity {
    uint64_t pathHash = 0;
    uint32_t faceIndex = 0;
    int32_t boldX = 0, boldY = 0;
    bool slanted = false;
};

// A glyph's coverage where a run draws it: the image's top-left pixel in the run's pixel space and
// its rows top to bottom, with what its image depends on (the face, the glyph, the size and its turns).
struct PlacedDeviceCoverage {
    DeviceFaceIdentity face;
    uint16_t glyph = 0;
    int64_t size26 = 0;  // the pixel size in 26.6
    uint8_t turns = 0;
    int32_t left = 0, top = 0;
    int32_t width = 0, rows = 0;
    const uint8_t* coverage = nullptr;
    // What the visitor keeps with this image (its own copy of it, say): held by the rasteriser until
    // it drops the image; empty until the visitor sets it.
    std::shared_ptr<const void>* attachment = nullptr;
};

// Draws device text runs into bitmaps with FreeType, from the installed font file of each face
// (glyph ids are the text engine's, which reads the same file). Glyphs are rendered unhinted with
// grey anti-aliasing, placed on whole pixels, and kept per face, size and glyph (a few thousand per
// face). A face asked for a bold or italic style its family lacks is emboldened or slanted here, as
// its outlines are the plain ones. Lives no longer than the device font provider whose faces it is
// given.
class DeviceGlyphRasterizer {
public:
    // None when FreeType cannot start.
    [[nodiscard]] static std::unique_ptr<DeviceGlyphRasterizer> create(DeviceFontProvider& provider);
    ~DeviceGlyphRasterizer();
    DeviceGlyphRasterizer(const DeviceGlyphRasterizer&) = delete;
    DeviceGlyphRasterizer& operator=(const DeviceGlyphRasterizer&) = delete;

    // Draws a laid-out run with its origin on the baseline at (x, y) of the field's pixel space, in
    // an unpremultiplied ARGB colour, its size and positions times scale (a run laid out at another
    // scale than the surface's pixels). Batches whose face has no installed file draw nothing.
    void drawRun(const DeviceTextRun& run, DeviceTextSurface& surface, double x, double y, uint32_t argb,
                 double scale = 1);
    // Visits each glyph of a laid-out run that has coverage where drawRun would draw it with the
    // same origin and scale on a surface at (0, 0), as the glyphs of text drawn through the GPU. The
    // coverage is valid during the visit.
    void placeRun(const DeviceTextRun& run, double x, double y, double scale,
                  const std::function<void(const PlacedDeviceCoverage&)>& visit);
    // Draws glyphs of one face at a pixel size, each from the whole pixel nearest its pen and turned
    // about it by its rotation code, in an unpremultiplied ARGB colour (the glyphs of a line laid out
    // by the text composer, turned with the line), adding the rectangle of each glyph's coverage to
    // `drawn` when given. Nothing for a face without an installed file.
    void drawGlyphs(const fonts::FontFace* face, double size, const PlacedDeviceGlyph* glyphs, std::size_t count,
                    DeviceTextSurface& surface, uint32_t argb, std::vector<SurfaceRect>* drawn = nullptr);
    // Visits each of those glyphs that has coverage where drawGlyphs would draw it on a surface at
    // (0, 0), as the glyphs of a line drawn through the GPU. The coverage is valid during the visit.
    void placeGlyphs(const fonts::FontFace* face, double size, const PlacedDeviceGlyph* glyphs, std::size_t count,
                     const std::function<void(const PlacedDeviceCoverage&)>& visit);

private:
    struct GlyphImage {
        int32_t left = 0, top = 0;  // of the coverage, from the glyph origin (top upwards)
        int32_t width = 0, rows = 0;
        std::vector<uint8_t> coverage;
        std::shared_ptr<const void> attachment;  // see PlacedDeviceCoverage
    };
    struct FaceEntry {
        FT_FaceRec_* face = nullptr;
        int64_t size = -1;  // 26.6 pixels the face is set to
        // The synthetic style of a face whose file lacks it: emboldening in font units across and
        // up (none for a real bold face), and whether outlines are slanted.
        int32_t boldX = 0, boldY = 0;
        uint32_t unitsPerEm = 0;
        bool slanted = false;
        DeviceFaceIdentity identity;
        std::unordered_map<uint64_t, GlyphImage> glyphs;  // by size, turns and glyph id
    };

    DeviceGlyphRasterizer(DeviceFontProvider& provider, FT_LibraryRec_* library)
        : provider_(provider), library_(library) {}
    [[nodiscard]] FaceEntry* entryFor(const fonts::FontFace* face);
    // A pixel size as the 26.6 size glyph images are kept by; 0 for none that draws.
    [[nodiscard]] static int64_t imageSize(double size);
    // The glyph's image at a size, turned by a rotation code: the upright image's pixels turned
    // about the origin, which is a pixel corner (the coverage of the turned outline).
    [[nodiscard]] GlyphImage* glyphImage(FaceEntry& entry, int64_t size, uint16_t glyph, uint8_t turns = 0);
    [[nodiscard]] static GlyphImage turnedImage(const GlyphImage& upright, uint8_t turns);
    // Composites coverage rows (top to bottom) with their top-left pixel at (x, y) of the surface,
    // inside the surface's clip.
    static void blend(DeviceTextSurface& surface, const uint8_t* coverage, int32_t width, int32_t rows, int32_t x,
                      int32_t y, uint32_t argb);

    DeviceFontProvider& provider_;
    FT_LibraryRec_* library_;
    std::unordered_map<const fonts::FontFace*, FaceEntry> faces_;
};

}  // namespace lumio::text
