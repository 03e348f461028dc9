// Every glyph of three faces (two TrueType, one CFF) drawn at six sizes, two pen positions, upright
// and sheared, in the three render modes, hinted and unhinted: one hash per configuration over
// every glyph's bitmap, its placement and advance, and per size, pen and slant one over the recorded
// outlines and one over the grey bitmaps drawn from them, checked against
// fixtures/glyph_image_hashes.txt. The scalers' arithmetic is exact and fixed, so a
// change to the rasteriser, the flattener or the outline reader that alters any pixel shows here;
// LUMIO_UPDATE_GOLDEN=1 rewrites the file after a change meant to alter images.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "tests/support/GoldenFile.h"
#include "tests/text/fonts/FontTestSupport.h"
#include "text/fonts/scaler/GlyphScaler.h"

namespace lumio::fonts {
namespace {

struct HashedFace {
    const char* name;
    const char* path;
};

constexpr HashedFace kFaces[] = {
    {"DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"LiberationSerif", "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf"},
    {"FreeSans", "/usr/share/fonts/opentype/freefont/FreeSans.otf"},
};
constexpr int32_t kSizes[] = {7, 10, 12, 16, 24, 40};
// Whole-pixel pens and pens at an odd fraction in both axes (the fraction moves the outline
// inside its first pixel; the whole part only offsets the bitmap).
constexpr int32_t kPenFractions[] = {0, 0x5A3C};
constexpr const char* kModeNames[] = {"mono", "grey", "lcd"};

// FNV-1a over 64 bits.
class ImageHash {
public:
    void add(const void* bytes, size_t count) {
        const auto* p = static_cast<const uint8_t*>(bytes);
        for (size_t i = 0; i < count; ++i) value_ = (value_ ^ p[i]) * 0x100000001B3ull;
    }
    void add(int32_t v) { add(&v, sizeof v); }
    [[nodiscard]] uint64_t value() const { return value_; }

private:
    uint64_t value_ = 0xCBF29CE484222325ull;
};

GlyphTransform transformAt(int32_t ppem, int32_t penFraction, bool sheared) {
    GlyphTransform t;
    t.a = ppem << 16;
    t.d = -(ppem << 16);
    // A slant of about 12 degrees: x grows with height.
    t.c = sheared ? -(ppem << 16) / 5 : 0;
    t.originX = (3 << 16) + penFraction;
    t.originY = (5 << 16) + penFraction;
    return t;
}

void hashBitmap(ImageHash& hash, FontStatus status, const GlyphBitmapResult& b) {
    const int32_t fields[] = {static_cast<int32_t>(status), b.width, b.height, b.left, b.top,
                              b.advanceX, b.advanceY, b.rowBytes, b.rowCount};
    hash.add(fields, sizeof fields);
    if (status == 0 && b.pixels) hash.add(b.pixels, static_cast<size_t>(b.rowBytes) * static_cast<size_t>(b.rowCount));
}

void hashOutline(ImageHash& hash, FontStatus status, const GlyphPath& p) {
    const int32_t fields[] = {static_cast<int32_t>(status), p.bounds.xMin, p.bounds.yMin, p.bounds.xMax, p.bounds.yMax,
                              p.advanceX, p.advanceY, static_cast<int32_t>(p.intCount)};
    hash.add(fields, sizeof fields);
    if (status == 0 && p.data) hash.add(p.data, size_t{p.intCount} * sizeof(int32_t));
}

std::string hex(uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// The hash lines of one face: per size, pen and slant, the outlines (hinted, unhinted) and the
// bitmaps of each mode (hinted, unhinted).
std::string faceHashes(const HashedFace& face) {
    testing::TestAllocator allocator;
    auto opened = testing::openFace(allocator, testing::readFile(face.path));
    if (!opened->face) return std::string(face.name) + " did not open\n";
    std::ostringstream lines;
    GlyphPath path;
    GlyphBitmapResult bitmap;
    for (const uint32_t flags : {uint32_t{0}, uint32_t{kScalerHinting}}) {
        const char* hinting = flags ? "hinted" : "unhinted";
        FontStatus createStatus = 0;
        GlyphScaler* scaler = GlyphScaler::create(allocator, &createStatus, *opened->face, allocator, 1, flags);
        if (!scaler) {
            lines << face.name << " " << hinting << " scaler not made\n";
            continue;
        }
        const uint32_t glyphs = scaler->glyphCount();
        for (const int32_t ppem : kSizes) {
            for (const int32_t pen : kPenFractions) {
                for (const bool sheared : {false, true}) {
                    const GlyphTransform t = transformAt(ppem, pen, sheared);
                    const std::string label = std::string(face.name) + " " + std::to_string(ppem) + "px pen" +
                                              (pen ? "-fraction" : "-whole") + (sheared ? " sheared " : " upright ") +
                                              hinting;
                    FontStatus status = 0;
                    scaler->setRenderMode(&status, 1);
                    // The outline, then the grey bitmap drawn from the outline the scaler kept.
                    ImageHash outlines, replayed;
                    for (uint32_t glyph = 0; glyph < glyphs; ++glyph) {
                        FontStatus glyphStatus = 0;
                        scaler->glyphOutline(&glyphStatus, glyph, t, path);
                        hashOutline(outlines, glyphStatus, path);
                        glyphStatus = 0;
                        scaler->glyphBitmap(&glyphStatus, glyph, t, bitmap);
                        hashBitmap(replayed, glyphStatus, bitmap);
                    }
                    lines << label << " outline " << hex(outlines.value()) << "\n";
                    lines << label << " grey-from-outline " << hex(replayed.value()) << "\n";
                    for (uint32_t mode = 0; mode < 3; ++mode) {
                        scaler->setRenderMode(&status, mode);
                        ImageHash images;
                        for (uint32_t glyph = 0; glyph < glyphs; ++glyph) {
                            FontStatus glyphStatus = 0;
                            scaler->glyphBitmap(&glyphStatus, glyph, t, bitmap);
                            hashBitmap(images, glyphStatus, bitmap);
                        }
                        lines << label << " " << kModeNames[mode] << " " << hex(images.value()) << "\n";
                    }
                }
            }
        }
        GlyphScaler::destroy(scaler);
    }
    allocator.release(path.data);
    allocator.release(bitmap.pixels);
    return lines.str();
}

TEST(GlyphImageHash, EveryGlyphDrawsAsBefore) {
    std::string dump;
    for (const HashedFace& face : kFaces) dump += faceHashes(face);
    lumio::testing::expectGoldenFile(testing::fixturePath("glyph_image_hashes.txt"), dump);
}

}  // namespace
}  // namespace lumio::fonts
