#pragma once

#include "render/stage3d/Context3DResource.h"

#include <cstdint>
#include <vector>

namespace lumio {

// The ranges of a buffer never uploaded, [start, end) in increasing order. A tracker that was never
// reset is empty, so its buffer counts as uploaded.
class UploadTracker {
public:
    struct Range {
        uint32_t start;
        uint32_t end;
    };

    // The whole buffer of `count` elements becomes missing.
    void reset(uint32_t count);
    // Removes [start, start + count); false (and nothing changes) for a range outside the buffer.
    [[nodiscard]] bool markUploaded(uint32_t start, uint32_t count);
    [[nodiscard]] bool fullyUploaded() const { return missing_.empty(); }
    [[nodiscard]] const std::vector<Range>& missingRanges() const { return missing_; }

private:
    uint32_t total_ = 0;
    std::vector<Range> missing_;
};

enum class BufferUsage : uint32_t { StaticDraw = 0, DynamicDraw = 1 };

// An index buffer of 16-bit indices, with the range of index values uploaded so far.
class IndexBufferResource : public Context3DResource {
public:
    IndexBufferResource(Context3DCore* owner, uint32_t numIndices, BufferUsage usage);
    ~IndexBufferResource() override { releaseBufferBooking(); }

    [[nodiscard]] ResourceKind kind() const override { return ResourceKind::IndexBuffer; }
    [[nodiscard]] bool isValid() const override { return numIndices_ != 0; }
    // Back-end uploads of indices [startIndex, startIndex + count).
    [[nodiscard]] virtual bool uploadIndices16(const uint16_t* source, uint32_t startIndex, uint32_t count) = 0;
    [[nodiscard]] virtual bool uploadIndices32(const uint32_t* source, uint32_t startIndex, uint32_t count) = 0;

    // Widens the lowest and highest index by `count` values (a full upload starts afresh) and
    // copies them to `destination` when one is given; false for more values than the buffer holds.
    [[nodiscard]] bool scanIndices16(const uint16_t* source, uint16_t* destination, uint32_t count);
    // The same from 32-bit values, each taken modulo 65536.
    [[nodiscard]] bool scanIndices32(const uint32_t* source, uint16_t* destination, uint32_t count);
    // Returns the booked bytes to the owner, once.
    void releaseBufferBooking();

    [[nodiscard]] uint32_t numIndices() const { return numIndices_; }
    [[nodiscard]] BufferUsage usage() const { return usage_; }
    [[nodiscard]] uint16_t lowestIndex() const { return lowestIndex_; }
    [[nodiscard]] uint16_t highestIndex() const { return highestIndex_; }

    UploadTracker tracker;

private:
    template <typename Value>
    bool scanIndices(const Value* source, uint16_t* destination, uint32_t count);

    uint32_t numIndices_;
    BufferUsage usage_;
    uint16_t lowestIndex_ = 0xFFFF;
    uint16_t highestIndex_ = 0;
    bool booked_ = true;
};

// A vertex buffer of data32PerVertex 32-bit words per vertex (per element of instancesPerElement
// instances when it feeds instanced draws).
class VertexBufferResource : public Context3DResource {
public:
    VertexBufferResource(Context3DCore* owner, uint32_t numVertices, uint32_t data32PerVertex, BufferUsage usage,
                         uint32_t instancesPerElement);
    ~VertexBufferResource() override { releaseBufferBooking(); }

    [[nodiscard]] ResourceKind kind() const override { return ResourceKind::VertexBuffer; }
    [[nodiscard]] bool isValid() const override { return data32PerVertex_ != 0 && numVertices_ != 0; }
    // Back-end uploads of vertices [startVertex, startVertex + count).
    [[nodiscard]] virtual bool uploadBytes(const uint8_t* source, uint32_t sourceStride, uint32_t startVertex,
                                           uint32_t count) = 0;
    [[nodiscard]] virtual bool uploadNumbers(const double* numbers, uint32_t startVertex, uint32_t count) = 0;
    void releaseBufferBooking();

    [[nodiscard]] uint32_t numVertices() const { return numVertices_; }
    [[nodiscard]] uint32_t data32PerVertex() const { return data32PerVertex_; }
    [[nodiscard]] BufferUsage usage() const { return usage_; }
    [[nodiscard]] uint32_t instancesPerElement() const { return instancesPerElement_; }

    UploadTracker tracker;

private:
    uint32_t numVertices_;
    uint32_t data32PerVertex_;
    BufferUsage usage_;
    uint32_t instancesPerElement_;
    bool booked_ = true;
};

}  // namespace lumio
