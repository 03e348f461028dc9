/*
 * Gathers quads as vertices and 16-bit indices for one indexed draw. The caller asks takes first,
 * draws and clears the batch when refused, and then calls addQuad, which checks neither style nor
 * room itself.
 */
#include "render/gpu/renderer/GLQuadBatch.h"

#include <algorithm>

namespace lumio {

bool GLQuadBatchStyle::sameAs(const GLQuadBatchStyle& other) const {
    return texture == other.texture && filter == other.filter && programFlags == other.programFlags &&
           blend == other.blend && screenDepth == other.screenDepth && transform.flags == other.transform.flags &&
           std::equal(std::begin(transform.words), std::end(transform.words), std::begin(other.transform.words));
}

bool GLQuadBatch::takes(const GLQuadBatchStyle& style) const {
    return empty() || (quads_ < kMostQuads && style_.sameAs(style));
}

void GLQuadBatch::addQuad(const GLQuadBatchStyle& style, const std::array<float, 8>& corners,
                          const std::array<float, 8>& texels) {
    if (empty()) style_ = style;
    for (size_t corner = 0; corner < 4; ++corner) {
        vertices_.insert(vertices_.end(),
                         {corners[2 * corner], corners[2 * corner + 1], texels[2 * corner], texels[2 * corner + 1]});
    }
    // Indices left from a larger batch are used again: after 10 quads there are 60, so quad 3 of
    // the next batch, needing 24, adds none. Quad 2 has 8, 9, 10 and 10, 9, 11.
    if (indices_.size() < static_cast<size_t>(indexCount() + 6)) {
        const auto first = static_cast<uint16_t>(4 * quads_);
        // The strip's triangles (0, 1, 2) and (1, 2, 3), the second wound as the strip winds it.
        indices_.insert(indices_.end(), {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2),
                                         static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 1),
                                         static_cast<uint16_t>(first + 3)});
    }
    ++quads_;
}

// style_ keeps its old value, texture pointer included, but takes does not look at it while the
// batch is empty and the next addQuad overwrites it.
void GLQuadBatch::clear() {
    vertices_.clear();
    quads_ = 0;
}

}  // namespace lumio
