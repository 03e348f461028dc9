#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "display/paths/PathData.h"
#include "display/paths/TriangleMapping.h"

namespace lumio {

// How a triangle range uses its texture values.
enum class TriangleTexture {
    // Triangles take the current plain fill.
    Plain,
    // u, v per vertex (stride 2), or u, v, t (stride 3).
    Stride2,
    Stride3,
    // Texture values without a bitmap fill to map: nothing is drawn.
    Refused,
};

// The spans of one triangle range, cut to what the store's arrays hold.
class TriangleSpans {
public:
    TriangleSpans(const PathData& store, const TriangleRange& range)
        : vertices_(cut(store.data(), range.firstVertex, range.endVertex)),
          indices_(cut(store.commands(), range.firstIndex, range.endIndex)),
          uvt_(cut(store.uvtData(), range.firstUvt, range.endUvt)) {}

    [[nodiscard]] uint32_t vertexCount() const { return static_cast<uint32_t>(vertices_.size() / 2); }
    // The indices three at a time, or without indices the vertices three at a time.
    [[nodiscard]] uint32_t triangleCount() const {
        return static_cast<uint32_t>(indices_.empty() ? vertexCount() / 3 : indices_.size() / 3);
    }
    [[nodiscard]] std::span<const float> vertices() const { return vertices_; }
    [[nodiscard]] std::span<const int32_t> indices() const { return indices_; }
    [[nodiscard]] std::span<const float> uvt() const { return uvt_; }

    // Texture values count when a fill is current and there is one set per vertex; without a
    // bitmap fill any texture values stop the whole range.
    [[nodiscard]] TriangleTexture texture(bool hasFill, bool bitmapFill) const {
        if (!hasFill || uvt_.empty()) return TriangleTexture::Plain;
        if (!bitmapFill) return TriangleTexture::Refused;
        const size_t v = vertexCount();
        if (uvt_.size() == 2 * v) return TriangleTexture::Stride2;
        if (uvt_.size() == 3 * v) return TriangleTexture::Stride3;
        return TriangleTexture::Plain;
    }

    // Calls visit(i0, i1, i2) for each triangle in order; an index outside the vertices ends the
    // walk there. Answers the triangles visited.
    template <typename Visit>
    uint32_t forEachTriangle(Visit&& visit) const {
        const uint32_t count = triangleCount(), v = vertexCount();
        for (uint32_t t = 0; t < count; ++t) {
            int64_t corner[3];
            for (uint32_t k = 0; k < 3; ++k) corner[k] = indices_.empty() ? 3 * t + k : indices_[3 * t + k];
            for (int64_t index : corner) {
                if (index < 0 || index >= v) return t;
            }
            visit(static_cast<uint32_t>(corner[0]), static_cast<uint32_t>(corner[1]), static_cast<uint32_t>(corner[2]));
        }
        return count;
    }

    [[nodiscard]] TrianglePoints points(uint32_t i0, uint32_t i1, uint32_t i2) const {
        return {vertices_[2 * i0], vertices_[2 * i0 + 1], vertices_[2 * i1],
                vertices_[2 * i1 + 1], vertices_[2 * i2], vertices_[2 * i2 + 1]};
    }

private:
    template <typename T>
    static std::span<const T> cut(const PathArray<T>& array, uint32_t first, uint32_t end) {
        end = std::min(end, array.count());
        if (first >= end) return {};
        return {array.entries() + first, end - first};
    }

    std::span<const float> vertices_;
    std::span<const int32_t> indices_;
    std::span<const float> uvt_;
};

}  // namespace lumio
