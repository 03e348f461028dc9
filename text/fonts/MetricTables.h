#pragma once

#include <cstdint>

#include "text/fonts/GlyphLocations.h"
#include "text/fonts/SfntTable.h"

namespace lumio::fonts {

// Readers of the tables that give a face its global metrics and per-glyph advances: head, hhea and
// vhea, hmtx and vmtx, OS/2, post, hdmx and VORG, plus a glyph's bounds from its glyf header.

struct FontHeader {
    uint16_t flags = 0;
    uint16_t unitsPerEm = 0;
    int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    uint16_t macStyle = 0;
    uint16_t indexToLocFormat = 0;
};

// Fills header when the major version is 1; records a status otherwise and writes nothing.
bool readFontHeader(FontStatus* status, SfntTable& head, FontHeader& header);

// hhea and vhea: the table exists and its version is 1.
[[nodiscard]] bool checkHeaderVersion(FontStatus* status, SfntTable* hhea);
[[nodiscard]] uint16_t readMetricCount(FontStatus* status, SfntTable* hhea);

struct LineMetrics {
    int16_t ascender = 0, descender = 0, lineGap = 0;
};
[[nodiscard]] LineMetrics readLineMetrics(FontStatus* status, SfntTable* hhea);

// hmtx or vmtx with the number of full metric records from its header.
struct MetricsTable {
    FontAllocator* allocator;
    SfntTable* table;
    uint16_t metricCount;
    uint16_t lastAdvance;
};

[[nodiscard]] MetricsTable* createMetricsTable(FontAllocator& allocator, FontStatus* status, SfntTable* table,
                                               uint32_t metricCount);
[[nodiscard]] uint16_t advanceOf(FontStatus* status, const MetricsTable& metrics, uint32_t glyph);
[[nodiscard]] int16_t sideBearingOf(FontStatus* status, const MetricsTable& metrics, uint32_t glyph);
void releaseMetricsTable(MetricsTable* metrics);

// OS/2.
struct ScriptOffsetMetrics {
    int16_t xSize = 0, ySize = 0, xOffset = 0, yOffset = 0;
};
[[nodiscard]] uint16_t weightClass(FontStatus* status, SfntTable& os2);
[[nodiscard]] int16_t embeddingFlags(FontStatus* status, SfntTable& os2);
[[nodiscard]] ScriptOffsetMetrics subscriptMetrics(FontStatus* status, SfntTable& os2);
[[nodiscard]] ScriptOffsetMetrics superscriptMetrics(FontStatus* status, SfntTable& os2);
struct StrikeoutMetrics {
    int16_t size = 0, position = 0;
};
[[nodiscard]] StrikeoutMetrics strikeoutMetrics(FontStatus* status, SfntTable& os2);
[[nodiscard]] uint8_t panoseSerifStyle(FontStatus* status, SfntTable& os2);
[[nodiscard]] uint8_t panoseContrast(FontStatus* status, SfntTable& os2);
[[nodiscard]] LineMetrics typoMetrics(FontStatus* status, SfntTable& os2);
// Version 2 tables of at least 96 bytes only; 0 otherwise.
[[nodiscard]] int16_t xHeight(FontStatus* status, SfntTable& os2);
[[nodiscard]] int16_t capHeight(FontStatus* status, SfntTable& os2);

// post.
struct UnderlineMetrics {
    int16_t position = 0, thickness = 0;
};
[[nodiscard]] UnderlineMetrics underlineMetrics(FontStatus* status, SfntTable& post);
[[nodiscard]] int16_t italicAngle(FontStatus* status, SfntTable& post);
[[nodiscard]] uint32_t isFixedPitch(FontStatus* status, SfntTable& post);

struct GlyphBounds {
    int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
[[nodiscard]] GlyphBounds glyphBounds(FontStatus* status, const GlyphLocations* locations, bool longOffsets,
                                      uint32_t glyph);

constexpr uint32_t kNoDeviceAdvance = 0xFFFFFFFF;
// The hdmx width of glyph at pixelSize, or kNoDeviceAdvance; never touches the caller's status.
[[nodiscard]] uint32_t deviceAdvance(SfntTable& hdmx, uint32_t glyph, uint32_t pixelSize);

[[nodiscard]] int16_t verticalOrigin(FontStatus* status, SfntTable* vorg, uint32_t glyph);

// base + the u16 at base + field, or 0 when that value is 0.
[[nodiscard]] uint32_t resolveOffset(FontStatus* status, SfntTable& table, uint32_t base, uint32_t field);

}  // namespace lumio::fonts
