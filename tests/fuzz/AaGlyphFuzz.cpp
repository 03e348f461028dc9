// Fuzz entry for the anti-aliased glyph path: the input is a glyph as a font character gives it
// and the settings it is drawn with: a text-settings tag body (a length byte and up to 9 bytes),
// a 12-byte zone record, the pixel size, angle and origin fractions (4 bytes), then the outline as
// records of a command byte (low two bits: move, line, curve; bit 7: raw 32-bit float coordinates,
// else 16-bit em units) and its coordinates. The glyph is normalised, placed with the settings'
// grid fit (stem hinting included), rasterised and cached as the renderer would. Bad data draws
// nothing; it never crashes, hangs or allocates without bound.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#include "text/classic/CsmTables.h"
#include "text/classic/DistanceFieldRasterizer.h"
#include "text/classic/GlyphCaches.h"
#include "text/classic/TextRenderSettings.h"

namespace {

using namespace lumio::classic;

// The largest glyph box drawn here: a quarter of the side the renderer draws (1,023 pixels), so that an
// input costs a millisecond or so; the rasteriser's steps do not change with the box past a few rows.
constexpr int32_t kFuzzMostGlyphPixels = 255;

struct FuzzBytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool take(void* out, size_t count) {
        if (size - at < count) return false;
        std::memcpy(out, data + at, count);
        at += count;
        return true;
    }
    float coordinate(bool raw) {
        if (raw) {
            uint32_t bits = 0;
            take(&bits, 4);
            return std::bit_cast<float>(bits);
        }
        int16_t units = 0;
        take(&units, 2);
        return units;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzBytes bytes{data, size};
    uint8_t settingsLength = 0;
    uint8_t settingsBody[9] = {};
    if (!bytes.take(&settingsLength, 1)) return 0;
    settingsLength = std::min<uint8_t>(settingsLength, 9);
    if (!bytes.take(settingsBody, settingsLength)) return 0;
    const TextRenderSettings settings = TextRenderSettings::fromTagBody(std::span(settingsBody, settingsLength));
    GlyphOutline outline;
    uint8_t frame[4] = {};
    if (!bytes.take(&outline.zones.z1, 2) || !bytes.take(&outline.zones.z2, 2) || !bytes.take(&outline.zones.z3, 2) ||
        !bytes.take(&outline.zones.z4, 2) || !bytes.take(&outline.zones.mask, 4) || !bytes.take(frame, 4)) {
        return 0;
    }
    bool first = true;
    while (bytes.at < bytes.size && outline.points.size() < 4096) {
        uint8_t command = 0;
        bytes.take(&command, 1);
        const bool raw = (command & 0x80) != 0;
        OutlinePoint point;
        point.command = static_cast<OutlineCommand>(std::min(command & 3, 2));
        if (point.command == OutlineCommand::QuadTo) {
            point.cx = bytes.coordinate(raw);
            point.cy = bytes.coordinate(raw);
        }
        point.x = bytes.coordinate(raw);
        point.y = bytes.coordinate(raw);
        if (point.command == OutlineCommand::MoveTo) ++outline.contourCount;
        // The bounds cover every edge, as the shape records' reader makes them.
        outline.xmin = first ? point.x : std::min(outline.xmin, point.x);
        outline.xmax = first ? point.x : std::max(outline.xmax, point.x);
        outline.ymin = first ? point.y : std::min(outline.ymin, point.y);
        outline.ymax = first ? point.y : std::max(outline.ymax, point.y);
        first = false;
        outline.points.push_back(point);
    }

    // The cutoffs of the default table at this size, shifted by the settings.
    const CSMTableList global = CSMTableList::builtin();
    GlyphPlacementInput input;
    input.pixelSize = 1 + frame[0] / 4.0f;
    input.angle = frame[1] < 128 ? 0 : (frame[1] - 128) / 20.0f;
    input.x = input.centreX = frame[2] / 256.0f;
    input.y = input.centreY = frame[3] / 256.0f;
    input.gridFit = effectiveGridFit(settings, kTextSettingDefault) & 3;
    const CsmRowPair rows =
        selectCSMRows(global.find("default", CsmStyle::Regular), global, false, (frame[1] & 1) != 0, input.pixelSize);
    const CSMEntry row = interpolateCSM(rows, input.pixelSize, settings.sharpness, settings.thickness);
    input.insideCutoff = row.effectiveInsideCutoff;
    input.outsideCutoff = row.effectiveOutsideCutoff;

    auto normalized = normalizeOutline(outline);
    if (!normalized) return 0;
    const GlyphPlacement placement = placeGlyph(normalized->header, input, (frame[1] & 2) != 0);
    if (placement.box.width > kFuzzMostGlyphPixels || placement.box.height > kFuzzMostGlyphPixels) return 0;
    GlyphBitmapRef bitmap = GlyphBitmap::create(static_cast<uint16_t>(std::max<int16_t>(placement.box.width, 0)),
                                                static_cast<uint16_t>(std::max<int16_t>(placement.box.height, 0)));
    if (!bitmap) return 0;
    rasterizeGlyph(normalized.get(), placement.params, *bitmap);
    (void)placeGlyphFromFit(input, placement.fit, (frame[1] & 2) != 0);

    GlyphCaches caches;
    GlyphBitmapKeyInput key;
    key.x = input.x;
    key.y = input.y;
    key.pixelSize = input.pixelSize;
    const auto words = glyphBitmapKey(key);
    const GlyphCache::Found found = caches.bitmaps->lookup(words, true, 0);
    (void)caches.bitmaps->insertBitmap(found.bucket, words, bitmap, 0);
    const uint32_t outlineKey[3] = {1, 2, 0};
    (void)caches.outlines->insertOutline(caches.outlines->lookup(outlineKey, true, 0).bucket, outlineKey,
                                         std::move(normalized), 0);
    caches.expire(40000);
    return 0;
}
