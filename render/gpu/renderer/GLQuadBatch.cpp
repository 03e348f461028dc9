#include "render/gpu/renderer/GLQuadBatch.h"

#include <algorithm>

namespace lumio {

bool GLQuadBatchStyle::sameAs(const GLQuadBatchStyle& other) const {
    return programFlags == other.programFlags && blend == other.blend && screenDepth == other.screenDepth &&
           transform.flags == other.transform.flags && std::equal(std::begin(transform.words), std::end(transform.words),
                                                                  std::begin(other.transform.words));
}

void GLQuadBatch::begin(const GLQuadBatchStyle& style) {
    clear();
    style_ = style;
}

int32_t GLQuadBatch::unitOf(const GPUTextureSource& texture) const {
    for (size_t unit = 0; unit < textures_.size(); ++unit) {
        if (textures_[unit].source == &texture) return static_cast<int32_t>(unit);
    }
    return kNoUnit;
}

int32_t GLQuadBatch::addTexture(GPUTextureSource& texture, int32_t filter) {
    textures_.push_back({&texture, filter});
    return textureCount() - 1;
}

void GLQuadBatch::addQuad(const std::array<float, 8>& corners, const std::array<float, 8>& texels, int32_t unit) {
    for (size_t corner = 0; corner < 4; ++corner) {
        vertices_.insert(vertices_.end(), {corners[2 * corner], corners[2 * corner + 1], texels[2 * corner],
                                           texels[2 * corner + 1], static_cast<float>(unit)});
    }
    if (indices_.size() < static_cast<size_t>(indexCount() + 6)) {
        const auto first = static_cast<uint16_t>(4 * quads_);
        // The strip's triangles (0, 1, 2) and (1, 2, 3), the second wound as the strip winds it.
        indices_.insert(indices_.end(), {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2),
                                         static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 1),
                                         static_cast<uint16_t>(first + 3)});
    }
    ++quads_;
}

void GLQuadBatch::clear() {
    textures_.clear();
    vertices_.clear();
    quads_ = 0;
}

}  // namespace lumio
