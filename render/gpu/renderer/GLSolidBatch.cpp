/*
 * Gathers vertices and their indices in two growing arrays until clear empties both.
 */
#include "render/gpu/renderer/GLSolidBatch.h"

namespace lumio {

bool GLSolidBatch::takes(size_t vertexCount, float screenDepth, uint8_t blend) const {
    // Exactly 65536 vertices still fit: the last is numbered 65535.
    if (vertices_.size() + vertexCount > kMostVertices) return false;
    return empty() || (screenDepth == screenDepth_ && blend == blend_);
}

GLSolidBatch::Vertex* GLSolidBatch::addVertices(size_t count, float screenDepth, uint8_t blend, uint16_t& first) {
    if (empty()) {
        screenDepth_ = screenDepth;
        blend_ = blend;
    }
    first = static_cast<uint16_t>(vertices_.size());
    vertices_.resize(vertices_.size() + count);
    // Valid until the next addVertices, whose resize may move the array.
    return vertices_.data() + first;
}

void GLSolidBatch::clear() {
    vertices_.clear();
    indices_.clear();
}

}  // namespace lumio
