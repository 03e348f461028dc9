#pragma once

#include <cstdint>

namespace lumio {

// Winding of a drawPath range.
enum class PathWinding : int32_t {
    EvenOdd = 1,  // "evenOdd"
    NonZero = 2,  // "nonZero"
};

// The payload of a drawPath command record: spans of the store's command and coordinate arrays.
// End indices are exclusive; coordinate indices count float entries, not pairs.
struct PathRange {
    uint32_t firstCommand = 0;
    uint32_t endCommand = 0;
    uint32_t firstData = 0;
    uint32_t endData = 0;
    PathWinding winding = PathWinding::EvenOdd;
    // 1 when this range directly follows another drawPath range with the same winding, so that
    // no separating move record stands between them.
    int32_t continuation = 0;
};
static_assert(sizeof(PathRange) == 24);

// Which triangles drawTriangles drops by their screen orientation.
enum class TriangleCulling : int32_t {
    Negative = -1,  // "negative"
    None = 0,       // "none"
    Positive = 1,   // "positive"
};

// The drawTriangles command record, 32 bytes: a record header (kind, length in words) and spans of
// the vertex coordinates in data, the indices in commands and the texture values in uvtData.
// TriangleSpans reads a range back.
struct TriangleRange {
    static constexpr uint8_t kRecordKind = 11;
    static constexpr uint8_t kRecordWords = 8;

    uint8_t kind = kRecordKind;
    uint8_t words = kRecordWords;
    uint16_t reserved = 0;
    uint32_t firstVertex = 0;
    uint32_t endVertex = 0;
    uint32_t firstIndex = 0;
    uint32_t endIndex = 0;
    uint32_t firstUvt = 0;
    uint32_t endUvt = 0;
    TriangleCulling culling = TriangleCulling::None;
};
static_assert(sizeof(TriangleRange) == 32);

}  // namespace lumio
