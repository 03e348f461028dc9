/*
 * Records which parts of index and vertex buffers have been uploaded and hands their booked memory
 * back to the owning context. UploadTracker cuts each upload out of its list of missing ranges,
 * while the index scan narrows values to 16 bits and follows the lowest and highest. Each buffer's
 * booking flag lets an explicit release be followed by the destructor's without returning the
 * bytes twice.
 */
#include "render/stage3d/BufferResources.h"

#include "render/stage3d/Context3DCore.h"

#include <algorithm>

namespace lumio {

// ---- Upload tracking ---------------------------------------------------------------------------------

void UploadTracker::reset(uint32_t count) {
    total_ = count;
    missing_.assign(1, Range{0, count});
}

// With a total of 100, start 90 and count 20 end at 110 and are refused. Start 10 and count
// 0xFFFFFFFF wrap to 9, which passes the total test but is below the start, so they are refused
// too.
bool UploadTracker::markUploaded(uint32_t start, uint32_t count) {
    // Unsigned 32-bit sums: a range that wraps lies outside the buffer.
    if (start > total_ || static_cast<uint32_t>(start + count) > total_ || start + count < start) return false;
    // Going on with an empty range would split a missing range around it for nothing: [0, 100) at
    // 40 would become [0, 40) and [40, 100).
    if (count == 0) return true;
    const uint32_t end = start + count;
    std::vector<Range> remaining;
    // One upload can split at most one range in two, hence one extra place. Missing [0, 100) less
    // [20, 30) leaves [0, 20) and [30, 100), still in increasing order.
    remaining.reserve(missing_.size() + 1);
    for (const Range& range : missing_) {
        if (range.end <= start || range.start >= end) {
            remaining.push_back(range);
            continue;
        }
        // The parts of the missing range before and after the uploaded one stay missing.
        if (range.start < start) remaining.push_back({range.start, start});
        if (range.end > end) remaining.push_back({end, range.end});
    }
    missing_ = std::move(remaining);
    return true;
}

// ---- Index buffers -----------------------------------------------------------------------------------

IndexBufferResource::IndexBufferResource(Context3DCore* owner, uint32_t numIndices, BufferUsage usage)
    : Context3DResource(owner), numIndices_(numIndices), usage_(usage) {}

template <typename Value>
bool IndexBufferResource::scanIndices(const Value* source, uint16_t* destination, uint32_t count) {
    if (count > numIndices_) return false;
    // A full upload replaces every index, so the range starts afresh.
    if (count == numIndices_) {
        // The inverted start lets the first value set both ends: 7, 3, 9 give 3 and 9. A partial
        // upload keeps the old ends, as the values it replaces are not known here, so the range
        // may be wider than the contents.
        lowestIndex_ = 0xFFFF;
        highestIndex_ = 0;
    }
    for (uint32_t index = 0; index < count; ++index) {
        // Narrowed before the comparison so that the range describes the stored values: 65537
        // counts as 1.
        const auto value = static_cast<uint16_t>(source[index]);
        lowestIndex_ = std::min(lowestIndex_, value);
        highestIndex_ = std::max(highestIndex_, value);
        if (destination != nullptr) destination[index] = value;
    }
    return true;
}

bool IndexBufferResource::scanIndices16(const uint16_t* source, uint16_t* destination, uint32_t count) {
    return scanIndices(source, destination, count);
}

bool IndexBufferResource::scanIndices32(const uint32_t* source, uint16_t* destination, uint32_t count) {
    return scanIndices(source, destination, count);
}

void IndexBufferResource::releaseBufferBooking() {
    if (!booked_) return;
    booked_ = false;
    // Two bytes per index, so 100 indices return 200 bytes. Without an owner there is no booking
    // table left to correct.
    if (owner() != nullptr) owner()->releaseResourceBooking(ResourceKind::IndexBuffer, uint64_t{numIndices_} * 2);
}

// ---- Vertex buffers ----------------------------------------------------------------------------------

VertexBufferResource::VertexBufferResource(Context3DCore* owner, uint32_t numVertices, uint32_t data32PerVertex,
                                           BufferUsage usage, uint32_t instancesPerElement)
    : Context3DResource(owner),
      numVertices_(numVertices),
      data32PerVertex_(data32PerVertex),
      usage_(usage),
      instancesPerElement_(instancesPerElement) {}

// The size is the vertex count times the words per vertex times 4 bytes, multiplied in 64 bits:
// 100 vertices of 8 words return 3200. It must equal what was reserved, or the owner's total
// drifts.
void VertexBufferResource::releaseBufferBooking() {
    if (!booked_) return;
    booked_ = false;
    if (owner() != nullptr)
        owner()->releaseResourceBooking(ResourceKind::VertexBuffer, uint64_t{numVertices_} * data32PerVertex_ * 4);
}

}  // namespace lumio
