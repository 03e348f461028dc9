/*
 * Decodes fixed-offset fields of the head, hhea, OS/2, post, hdmx and VORG tables, and per-glyph
 * advances and side bearings. Header readers check the version before they trust the offsets.
 * MetricsTable holds the count of full metric records, which decides where a glyph's values lie,
 * so it has to come from the header that belongs to the same metrics table. Most readers report
 * through the shared status cell; deviceAdvance keeps failures to itself.
 */
#include "text/fonts/MetricTables.h"

namespace lumio::fonts {

namespace {

constexpr FontStatus kHeadVersion = fontCode(43, FontComponent::FontHeader, FailureKind::InvalidData);
constexpr FontStatus kHeaderMissing = fontCode(26, FontComponent::HeaderTables, FailureKind::InvalidArgument);
constexpr FontStatus kHeaderVersion = fontCode(33, FontComponent::HeaderTables, FailureKind::InvalidData);
constexpr FontStatus kMetricsAllocation = fontCode(44, FontComponent::MetricsTables, FailureKind::Allocation);
constexpr FontStatus kLocationsMissing = fontCode(106, FontComponent::GlyphLocations, FailureKind::InvalidArgument);
constexpr FontStatus kOriginMissing = fontCode(37, FontComponent::VerticalOrigin, FailureKind::InvalidArgument);
constexpr FontStatus kOriginVersion = fontCode(46, FontComponent::VerticalOrigin, FailureKind::InvalidData);
static_assert(kHeadVersion == 2822151 && kHeaderMissing == 1708291 && kHeaderVersion == 2167047);
static_assert(kMetricsAllocation == 2888193 && kLocationsMissing == 6950659);
static_assert(kOriginMissing == 2431491 && kOriginVersion == 3021319);

}  // namespace

bool readFontHeader(FontStatus* status, SfntTable& head, FontHeader& header) {
    // Only the major half of the version is compared.
    if (head.readU16(status, 0) != 1) {
        setFontStatus(status, kHeadVersion);
        return false;
    }
    header.flags = head.readU16(status, 16);
    header.unitsPerEm = head.readU16(status, 18);
    header.xMin = head.readS16(status, 36);
    header.yMin = head.readS16(status, 38);
    header.xMax = head.readS16(status, 40);
    header.yMax = head.readS16(status, 42);
    header.macStyle = head.readU16(status, 44);
    // By the format, 0 means halved 16-bit loca offsets and 1 means 32-bit ones.
    header.indexToLocFormat = head.readU16(status, 50);
    // Also false when the cell held a failure before the call, and the header may then be partly
    // filled.
    return !failed(status);
}

bool checkHeaderVersion(FontStatus* status, SfntTable* hhea) {
    if (!hhea) {
        setFontStatus(status, kHeaderMissing);
        return false;
    }
    if (hhea->readU16(status, 0) != 1) {
        setFontStatus(status, kHeaderVersion);
        return false;
    }
    return true;
}

uint16_t readMetricCount(FontStatus* status, SfntTable* hhea) {
    // Offset 34 holds the number of full advance and bearing records. A failed version check gives
    // 0.
    return checkHeaderVersion(status, hhea) ? hhea->readU16(status, 34) : 0;
}

LineMetrics readLineMetrics(FontStatus* status, SfntTable* hhea) {
    if (!checkHeaderVersion(status, hhea)) return {};
    return {hhea->readS16(status, 4), hhea->readS16(status, 6), hhea->readS16(status, 8)};
}

MetricsTable* createMetricsTable(FontAllocator& allocator, FontStatus* status, SfntTable* table,
                                 uint32_t metricCount) {
    auto* metrics = allocateZeroed<MetricsTable>(allocator);
    if (!metrics) {
        setFontStatus(status, kMetricsAllocation);
        return nullptr;
    }
    metrics->allocator = &allocator;
    metrics->table = table;
    metrics->metricCount = static_cast<uint16_t>(metricCount);
    if (metrics->metricCount > 0 && table) {
        // Glyphs past the full records share the last advance, so it is read once here. With 3
        // records it lies at byte 8. Without a table it stays 0 from the zeroed allocation.
        metrics->lastAdvance = table->readU16(status, uint64_t{metrics->metricCount} * 4 - 4);
    }
    if (failed(status)) {
        releaseMetricsTable(metrics);
        return nullptr;
    }
    return metrics;
}

uint16_t advanceOf(FontStatus* status, const MetricsTable& metrics, uint32_t glyph) {
    if (glyph >= metrics.metricCount || !metrics.table) return metrics.lastAdvance;
    return metrics.table->readU16(status, uint64_t{glyph} * 4);
}

int16_t sideBearingOf(FontStatus* status, const MetricsTable& metrics, uint32_t glyph) {
    if (!metrics.table) return 0;
    if (glyph < metrics.metricCount) return metrics.table->readS16(status, uint64_t{glyph} * 4 + 2);
    // Past the 4-byte records come bare 2-byte bearings. With 3 full records, glyph 5 is read at
    // 12 + 2 * 2 = 16.
    return metrics.table->readS16(status,
                                  uint64_t{metrics.metricCount} * 4 + (uint64_t{glyph} - metrics.metricCount) * 2);
}

void releaseMetricsTable(MetricsTable* metrics) {
    if (metrics) metrics->allocator->release(metrics);
}

uint16_t weightClass(FontStatus* status, SfntTable& os2) { return os2.readU16(status, 4); }
int16_t embeddingFlags(FontStatus* status, SfntTable& os2) { return os2.readS16(status, 8); }

ScriptOffsetMetrics subscriptMetrics(FontStatus* status, SfntTable& os2) {
    // The table stores horizontal size, vertical size, horizontal offset and vertical offset in
    // this order; the superscript fields follow in the same order.
    return {os2.readS16(status, 10), os2.readS16(status, 12), os2.readS16(status, 14), os2.readS16(status, 16)};
}

ScriptOffsetMetrics superscriptMetrics(FontStatus* status, SfntTable& os2) {
    return {os2.readS16(status, 18), os2.readS16(status, 20), os2.readS16(status, 22), os2.readS16(status, 24)};
}

StrikeoutMetrics strikeoutMetrics(FontStatus* status, SfntTable& os2) {
    // The table puts the size before the position, the reverse of the underline fields in post.
    return {os2.readS16(status, 26), os2.readS16(status, 28)};
}

// The ten PANOSE bytes start at offset 32, so serif style is the second and contrast, at 36, the
// fifth.
uint8_t panoseSerifStyle(FontStatus* status, SfntTable& os2) { return os2.readU8(status, 33); }
uint8_t panoseContrast(FontStatus* status, SfntTable& os2) { return os2.readU8(status, 36); }

LineMetrics typoMetrics(FontStatus* status, SfntTable& os2) {
    return {os2.readS16(status, 68), os2.readS16(status, 70), os2.readS16(status, 72)};
}

namespace {
bool hasVersion2Fields(FontStatus* status, SfntTable& os2) {
    // The x-height and cap height exist from version 2 on, whose table has 96 bytes. Checking the
    // length too makes a short table that claims version 2 give 0 instead of being read past its
    // end.
    return os2.readU16(status, 0) >= 2 && os2.length() >= 96;
}
}  // namespace

int16_t xHeight(FontStatus* status, SfntTable& os2) {
    return hasVersion2Fields(status, os2) ? os2.readS16(status, 86) : 0;
}

int16_t capHeight(FontStatus* status, SfntTable& os2) {
    return hasVersion2Fields(status, os2) ? os2.readS16(status, 88) : 0;
}

UnderlineMetrics underlineMetrics(FontStatus* status, SfntTable& post) {
    return {post.readS16(status, 8), post.readS16(status, 10)};
}

int16_t italicAngle(FontStatus* status, SfntTable& post) { return post.readS16(status, 4); }
uint32_t isFixedPitch(FontStatus* status, SfntTable& post) { return post.readU32(status, 12); }

GlyphBounds glyphBounds(FontStatus* status, const GlyphLocations* locations, bool longOffsets, uint32_t glyph) {
    if (!locations || !locations->loca || !locations->glyf) {
        setFontStatus(status, kLocationsMissing);
        return {};
    }
    GlyphLocation location = glyphLocation(status, *locations, longOffsets, glyph);
    // An empty glyph has no header of its own; reading on would return the bounds of whatever
    // glyph is stored next.
    if (location.length == 0 || failed(status)) return {};
    SfntTable& glyf = *locations->glyf;
    uint64_t at = location.offset;
    // The first two bytes hold the contour count, so the box starts at offset 2.
    return {glyf.readS16(status, at + 2), glyf.readS16(status, at + 4), glyf.readS16(status, at + 6),
            glyf.readS16(status, at + 8)};
}

uint32_t deviceAdvance(SfntTable& hdmx, uint32_t glyph, uint32_t pixelSize) {
    // Device widths are optional, so a damaged table yields kNoDeviceAdvance and leaves the
    // caller's status untouched.
    FontStatus own = 0;
    if (hdmx.readU16(&own, 0) != 0) return kNoDeviceAdvance;
    int16_t count = hdmx.readS16(&own, 2);
    int32_t recordSize = hdmx.readS32(&own, 4);
    // A record is two leading bytes plus one width per glyph, so a record size of 100 covers
    // glyphs 0 to 97. The 64-bit comparison also rejects a negative record size.
    if (own != 0 || count <= 0 || int64_t{glyph} >= int64_t{recordSize} - 2) return kNoDeviceAdvance;
    int32_t low = 0;
    int32_t high = count - 1;
    // Depends on the records being sorted by ascending pixel size.
    while (low <= high) {
        int32_t mid = (low + high) / 2;
        uint64_t record = 8 + uint64_t{static_cast<uint32_t>(recordSize)} * mid;
        uint8_t size = hdmx.readU8(&own, record);
        if (own != 0) return kNoDeviceAdvance;
        if (size == pixelSize) {
            // Skips the size byte and the maximum width byte. With record size 100, record 2
            // starts at 208 and glyph 5 is read at 215.
            uint8_t width = hdmx.readU8(&own, record + 2 + glyph);
            return own == 0 ? width : kNoDeviceAdvance;
        }
        if (size < pixelSize) {
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return kNoDeviceAdvance;
}

int16_t verticalOrigin(FontStatus* status, SfntTable* vorg, uint32_t glyph) {
    if (!vorg) {
        setFontStatus(status, kOriginMissing);
        return 0;
    }
    if (vorg->readU16(status, 0) != 1) {
        setFontStatus(status, kOriginVersion);
        return 0;
    }
    // This is the answer for glyphs the table does not list, and also when a read fails during the
    // search.
    int16_t defaultOrigin = vorg->readS16(status, 4);
    uint32_t low = 0;
    uint32_t high = vorg->readU16(status, 6);
    while (low < high && !failed(status)) {
        // Here high is exclusive, unlike in deviceAdvance. The loop condition keeps it at least 1,
        // so the unsigned subtraction cannot wrap.
        uint32_t mid = (low + high - 1) / 2;
        uint64_t record = 8 + 4 * uint64_t{mid};
        uint16_t id = vorg->readU16(status, record);
        if (id == glyph) {
            int16_t origin = vorg->readS16(status, record + 2);
            return failed(status) ? defaultOrigin : origin;
        }
        if (id < glyph) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return defaultOrigin;
}

uint32_t resolveOffset(FontStatus* status, SfntTable& table, uint32_t base, uint32_t field) {
    uint16_t value = table.readU16(status, uint64_t{base} + field);
    // A stored 0 means the part is absent and must not turn into base itself. With base 100, a
    // stored 20 gives 120 and a stored 0 gives 0.
    return value == 0 ? 0 : base + value;
}

}  // namespace lumio::fonts
