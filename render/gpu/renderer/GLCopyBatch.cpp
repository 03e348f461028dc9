#include "render/gpu/renderer/GLRenderInterface.h"

#include "render/gpu/renderer/GLTexture.h"

#include <array>

namespace lumio {

namespace {

// The two triangles of a unit quad, as the batched copy program takes its corners.
constexpr std::array<float, 12> kQuadCorners{0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0, 1};

}  // namespace

void GLRenderInterface::queueTextureCopy(GLTexture& destination, GLTexture& source, const SRECT& rect, uint8_t blend,
                                         float x, float y) {
    // A texture drawn while it is sampled gives undefined texels.
    if (&destination == &source || !destination.isValid() || !source.isValid() || rect.isEmpty()) return;
    CopyBatch& b = copyBatch_;
    const bool sameKind = b.destination == &destination && b.source == &source && b.rect == rect && b.blend == blend;
    if (b.quadCount != 0 && !sameKind) flushCopyBatch();
    b.destination = &destination;
    b.source = &source;
    b.rect = rect;
    b.blend = blend;
    for (size_t i = 0; i < kQuadCorners.size(); i += 2) {
        b.vertices.insert(b.vertices.end(), {x, y, kQuadCorners[i], kQuadCorners[i + 1]});
    }
    ++b.quadCount;
    if (b.quadCount >= kMaxQueuedCopies) flushCopyBatch();
}

void GLRenderInterface::flushCopiesTouching(const GLTexture& texture) {
    if (copyBatch_.destination == &texture || copyBatch_.source == &texture) flushCopyBatch();
}

void GLRenderInterface::flushCopyBatch() {
    if (copyBatch_.quadCount == 0) return;
    // Taken out first, so that a flush reached while it draws finds nothing pending.
    CopyBatch batch = std::move(copyBatch_);
    copyBatch_ = CopyBatch{};
    // Six vertices draw each quad as two triangles.
    const int32_t vertexCount = batch.quadCount * static_cast<int32_t>(kQuadCorners.size() / 2);
    GLTexture& destination = *batch.destination;
    (void)drawIntoTexture(destination.name(), destination.allocatedWidth(), destination.allocatedHeight(), [&] {
        if (drawTextureBatch(*batch.source, batch.rect, nullptr, batch.blend)) {
            (void)drawPositions4(batch.vertices.data(), vertexCount);
        }
    });
}

}  // namespace lumio
