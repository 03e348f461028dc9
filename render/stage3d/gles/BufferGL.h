#pragma once

#include "platform/gl/GLDispatch.h"
#include "render/stage3d/BufferResources.h"

#include <cstdint>
#include <memory>

namespace lumio {

class Context3DGL;

// The storage of a vertex or index buffer: a GL buffer object, optionally with a CPU copy that
// collects writes until the next draw (small buffers on some GPUs), or only CPU memory when the
// device's buffer objects are avoided. `identity` names the buffer in the context's shadow.
class GLBufferStorage {
public:
    GLBufferStorage(GLenum bindTarget, GLenum usage) : bindTarget_(bindTarget), usage_(usage) {}

    // Creates storage of `bytes`; `smallBuffer` keeps a CPU copy when the device asks for it.
    [[nodiscard]] bool allocate(Context3DGL& context, uint32_t bytes, bool smallBuffer);
    // Writes `length` bytes at `offset` (the caller checked the range).
    [[nodiscard]] bool write(Context3DGL& context, uint32_t offset, const void* data, uint32_t length);
    // Before a draw: binds the buffer (when the shadow says it is not bound, or always with
    // `forceBind`) and sends what the CPU copy collected.
    void prepareForDraw(Context3DGL& context, bool forceBind);
    // Deletes the GL buffer (only when GL calls may be issued) and the CPU memory.
    void release(Context3DGL* context, bool mayIssueGLCalls);

    [[nodiscard]] bool isGLBuffer() const { return name_ != 0; }
    [[nodiscard]] bool allocated() const { return name_ != 0 || cpu_ != nullptr; }
    // The pointer GL takes for byte `offset`: the offset itself in a buffer object, else CPU memory.
    [[nodiscard]] const void* pointerAt(uint32_t offset) const;
    [[nodiscard]] int64_t identity() const { return identity_; }
    // Whether writes wait in the CPU copy for the next draw.
    [[nodiscard]] bool hasPendingBytes() const { return pendingBytes_ != 0; }

private:
    void bind(Context3DGL& context, bool force);

    GLenum bindTarget_;
    GLenum usage_;
    GLuint name_ = 0;
    std::unique_ptr<uint8_t[]> cpu_;
    uint32_t bytes_ = 0;
    uint32_t pendingBytes_ = 0;
    int64_t identity_ = -1;
};

class VertexBufferGL final : public VertexBufferResource {
public:
    VertexBufferGL(Context3DGL* owner, uint32_t numVertices, uint32_t data32PerVertex, BufferUsage usage,
                   uint32_t instancesPerElement);
    ~VertexBufferGL() override;
    void orphan() override;
    [[nodiscard]] bool uploadBytes(const uint8_t* source, uint32_t sourceStride, uint32_t startVertex,
                                   uint32_t count) override;
    [[nodiscard]] bool uploadNumbers(const double* numbers, uint32_t startVertex, uint32_t count) override;
    [[nodiscard]] GLBufferStorage& storage() { return storage_; }

private:
    [[nodiscard]] bool ensureAllocated(Context3DGL& context);
    void release();

    GLBufferStorage storage_;
};

class IndexBufferGL final : public IndexBufferResource {
public:
    IndexBufferGL(Context3DGL* owner, uint32_t numIndices, BufferUsage usage);
    ~IndexBufferGL() override;
    void orphan() override;
    [[nodiscard]] bool uploadIndices16(const uint16_t* source, uint32_t startIndex, uint32_t count) override;
    [[nodiscard]] bool uploadIndices32(const uint32_t* source, uint32_t startIndex, uint32_t count) override;
    [[nodiscard]] GLBufferStorage& storage() { return storage_; }

private:
    [[nodiscard]] bool writeIndices(const uint16_t* indices, uint32_t startIndex, uint32_t count);
    void release();

    GLBufferStorage storage_;
};

}  // namespace lumio
