/*
 * Turns a face's line metrics and its optional BASE table into two rows of baseline positions, one
 * per axis. The table is opened once, serves both rows and is released after the second. Each row
 * starts from the roman baseline, places ascent and descent around it, then lets BASE replace the
 * ideographic edges, whose midpoint gives the centre.
 */
#include "text/fonts/FaceBaselines.h"

#include <optional>

#include "text/fonts/FontTag.h"

namespace lumio::fonts {

namespace {

constexpr auto kBaselines = FontComponent::Baselines;
constexpr FontStatus kMissingBase = fontCode(1, kBaselines, FailureKind::InvalidArgument);
constexpr FontStatus kBadVersion = fontCode(2, kBaselines, FailureKind::InvalidData);
constexpr FontStatus kNoCoordinate = fontCode(3, kBaselines, FailureKind::InvalidData);
constexpr FontStatus kBadCoordinateFormat = fontCode(4, kBaselines, FailureKind::InvalidData);

// The BASE value of a baseline tag on an axis (0 horizontal, 1 vertical) for the default script
// (the first record of the script list), or nothing when the table does not give one.
std::optional<int32_t> baseValue(FontStatus* status, SfntTable* base, uint32_t tag, int axis) {
    // The caller tests for a null table itself, so a face without BASE takes its defaults and
    // records no failure here.
    if (!base) {
        setFontStatus(status, kMissingBase);
        return std::nullopt;
    }
    if (base->readU16(status, 0) != 1) {
        setFontStatus(status, kBadVersion);
        return std::nullopt;
    }
    uint32_t axisTable = resolveOffset(status, *base, 0, axis == 0 ? 4 : 6);
    if (axisTable == 0 || failed(status)) return std::nullopt;
    uint32_t tagList = resolveOffset(status, *base, axisTable, 0);
    if (tagList == 0) return std::nullopt;
    uint16_t tagCount = base->readU16(status, tagList);
    int32_t index = -1;
    for (uint32_t i = 0; i < tagCount && !failed(status); ++i) {
        // Skips the two-byte count, then four bytes per tag; the 64-bit sum cannot wrap when the
        // list lies near the top of the 32-bit range.
        if (base->readU32(status, uint64_t{tagList} + 2 + 4 * i) == tag) {
            index = static_cast<int32_t>(i);
            break;
        }
    }
    if (index < 0 || failed(status)) return std::nullopt;
    uint32_t scriptList = resolveOffset(status, *base, axisTable, 2);
    if (scriptList == 0 || base->readU16(status, scriptList) == 0) return std::nullopt;
    // Byte 6 is the first record's offset field, after the two-byte count and the four-byte script
    // tag.
    uint32_t script = resolveOffset(status, *base, scriptList, 6);
    if (script == 0) return std::nullopt;
    uint32_t values = resolveOffset(status, *base, script, 0);
    if (values == 0 || failed(status)) return std::nullopt;
    // Coordinates follow the order of the tag list, so the tag at index 2 has its offset at byte 4
    // + 2 * 2 = 8.
    uint32_t coordinate = resolveOffset(status, *base, values, 4 + 2 * static_cast<uint32_t>(index));
    if (coordinate == 0) {
        setFontStatus(status, kNoCoordinate);
        return std::nullopt;
    }
    uint16_t format = base->readU16(status, coordinate);
    if (format < 1 || format > 3) {
        setFontStatus(status, kBadCoordinateFormat);
        return 0;
    }
    // All three formats hold the coordinate at byte 2; the extra fields of formats 2 and 3 are not
    // read.
    int32_t value = base->readS16(status, uint64_t{coordinate} + 2);
    return failed(status) ? std::nullopt : std::optional<int32_t>(value);
}

void computeRow(FontFace& face, FontStatus* status, SfntTable* base, int axis) {
    int32_t* row = face.baselines[axis];
    std::optional<int32_t> roman = base ? baseValue(status, base, fontTag("romn"), axis) : std::nullopt;
    // With ascender 880 and descender -120, the defaults give roman 0, ascent 880, descent -120
    // horizontally, and 120, 1000, 0 vertically.
    row[kRoman] = roman ? *roman : (axis == 0 ? 0 : -face.descender);
    row[kAscent] = face.ascender + row[kRoman];
    row[kDescent] = row[kRoman] + face.descender;
    row[kIdeographicTop] = row[kAscent];
    row[kIdeographicBottom] = row[kDescent];
    if (base) {
        std::optional<int32_t> top = baseValue(status, base, fontTag("idtp"), axis);
        std::optional<int32_t> bottom = baseValue(status, base, fontTag("ideo"), axis);
        if (top) {
            row[kIdeographicTop] = *top;
        } else if (bottom) {
            // With only the bottom given, the top lies one em above it: 1000 units and -120 give
            // 880.
            row[kIdeographicTop] = face.head.unitsPerEm + *bottom;
        }
        if (bottom) row[kIdeographicBottom] = *bottom;
    }
    row[kIdeographicCenter] = (row[kIdeographicBottom] + row[kIdeographicTop]) / 2;
}

}  // namespace

void computeBaselines(FontFace& face, FontStatus* status) {
    SfntTable* base = face.source->openTable(*face.allocator, status, face.faceIndex, fontTag("BASE"));
    computeRow(face, status, base, 0);
    computeRow(face, status, base, 1);
    if (base) base->release();
}

}  // namespace lumio::fonts
