/*
 * Keeps vertex and index data in a GL buffer object, in CPU memory, or in both, behind one storage
 * class that the two buffer types share. Storage is created on the first upload. With a CPU copy
 * beside a GL buffer, writes gather in memory and prepareForDraw sends them, so it has to run
 * before a draw uses the buffer; otherwise writes go to GL at once. Bindings are cached in the
 * context's shadow by identity, which binding and releasing must keep true.
 */
#include "render/stage3d/gles/BufferGL.h"

#include "render/stage3d/gles/Context3DGL.h"
#include "render/stage3d/gles/GLContextGuard.h"

#include <cstring>
#include <vector>

namespace lumio {

namespace {

// The downcast relies on the constructors here accepting a Context3DGL as owner. The result can be
// null, so callers test it.
Context3DGL* bufferContextOf(const Context3DResource& resource) { return static_cast<Context3DGL*>(resource.owner()); }

GLenum glBufferUsageOf(BufferUsage usage) { return usage == BufferUsage::DynamicDraw ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW; }

// Small buffers (in 32-bit values or indices) collect writes in a CPU copy on the GPUs that want it.
constexpr uint32_t kSmallVertexBufferValues = 8192;
// Both thresholds come to the same size: 8192 values of 4 bytes and 16384 indices of 2 bytes are
// each 32768 bytes. The comparisons are strict, so a buffer of exactly that size gets no CPU copy.
constexpr uint32_t kSmallIndexBufferIndices = 16384;

}  // namespace

// ---- Storage --------------------------------------------------------------------------------------

bool GLBufferStorage::allocate(Context3DGL& context, uint32_t bytes, bool smallBuffer) {
    release(&context, true);
    if (bytes == 0) return false;
    bytes_ = bytes;
    // A fresh identity keeps a binding cached for earlier storage from being mistaken for this
    // one.
    identity_ = context.nextIdentity();
    // Without buffer objects the CPU block is the storage itself and name_ stays 0, which is how
    // the other methods recognise this mode.
    if (!context.device().useBufferObjects) {
        cpu_ = std::make_unique<uint8_t[]>(bytes);
        return true;
    }
    GLContextGuard guard(context.host(), guardkind::kStage3DResource, &context, guardkind::kStage3DDraw, &context);
    if (guard.failed()) return false;
    if (smallBuffer && context.device().shadowSmallBuffers) cpu_ = std::make_unique<uint8_t[]>(bytes);
    GLDispatch& api = gl();
    // Old errors are drained first, so that the check after BufferData is not tripped by an
    // unrelated earlier call.
    while (api.GetError() != GL_NO_ERROR) {
    }
    api.GenBuffers(1, &name_);
    if (name_ == 0) return false;
    bind(context, true);
    api.BufferData(bindTarget_, bytes, nullptr, usage_);
    if (api.GetError() == GL_NO_ERROR) return true;
    release(&context, true);
    return false;
}

// Skips the GL call when the shadow says this buffer is already bound. Callers pass force when the
// real binding may have changed without the shadow knowing.
void GLBufferStorage::bind(Context3DGL& context, bool force) {
    int64_t& bound = bindTarget_ == GL_ARRAY_BUFFER ? context.shadow().arrayBuffer : context.shadow().elementBuffer;
    if (!force && bound == identity_) return;
    gl().BindBuffer(bindTarget_, name_);
    bound = identity_;
}

bool GLBufferStorage::write(Context3DGL& context, uint32_t offset, const void* data, uint32_t length) {
    // The sum is taken in 64 bits: offset 4294967290 plus length 10 would wrap to 4 in 32 bits and
    // pass the test.
    if (!allocated() || uint64_t{offset} + length > bytes_) return false;
    if (cpu_ != nullptr) {
        std::memcpy(cpu_.get() + offset, data, length);
        // Tracks one range that starts at 0, not separate pieces: 100 bytes written at offset 200
        // make it 300, and the next draw uploads bytes 0 to 299.
        if (name_ != 0) pendingBytes_ = std::max(pendingBytes_, offset + length);
        return true;
    }
    GLContextGuard guard(context.host(), guardkind::kStage3DResource, &context, guardkind::kStage3DDraw, &context);
    if (guard.failed()) return false;
    bind(context, context.device().rebindAttributesAfterProgramChange || guard.stateChanged());
    // Replacing the whole store lets the driver hand out new memory instead of waiting for draws
    // that still read the old contents; a partial write has to keep the rest.
    if (offset == 0 && length == bytes_) {
        gl().BufferData(bindTarget_, length, data, usage_);
    } else {
        gl().BufferSubData(bindTarget_, offset, length, data);
    }
    return true;
}

// Opens no GLContextGuard of its own, so the caller must already have the right GL context
// current.
void GLBufferStorage::prepareForDraw(Context3DGL& context, bool forceBind) {
    if (name_ == 0) return;
    bind(context, forceBind);
    if (pendingBytes_ == 0) return;
    if (pendingBytes_ == bytes_) {
        gl().BufferData(bindTarget_, bytes_, cpu_.get(), usage_);
    } else {
        gl().BufferSubData(bindTarget_, 0, pendingBytes_, cpu_.get());
    }
    pendingBytes_ = 0;
}

// Without permission for GL calls it still forgets the name and resets the bookkeeping. Clearing
// the shadow entries matters because GL drops a deleted buffer's binding, and a stale entry would
// make bind skip a call it needs.
void GLBufferStorage::release(Context3DGL* context, bool mayIssueGLCalls) {
    if (name_ != 0 && mayIssueGLCalls) gl().DeleteBuffers(1, &name_);
    if (context != nullptr) {
        if (context->shadow().arrayBuffer == identity_) context->shadow().arrayBuffer = Context3DGLShadow::kNoIdentity;
        if (context->shadow().elementBuffer == identity_) context->shadow().elementBuffer = Context3DGLShadow::kNoIdentity;
    }
    name_ = 0;
    cpu_.reset();
    bytes_ = 0;
    pendingBytes_ = 0;
}

// With a buffer object bound, GL reads the pointer argument as a byte offset into it; with client
// memory it needs a real address.
const void* GLBufferStorage::pointerAt(uint32_t offset) const {
    if (name_ != 0) return reinterpret_cast<const void*>(static_cast<uintptr_t>(offset));
    return cpu_.get() + offset;
}

// ---- Vertex buffers -------------------------------------------------------------------------------

VertexBufferGL::VertexBufferGL(Context3DGL* owner, uint32_t numVertices, uint32_t data32PerVertex, BufferUsage usage,
                               uint32_t instancesPerElement)
    : VertexBufferResource(owner, numVertices, data32PerVertex, usage, instancesPerElement),
      storage_(GL_ARRAY_BUFFER, glBufferUsageOf(usage)) {}

VertexBufferGL::~VertexBufferGL() { release(); }

// release() reaches the GL context through owner(), so it runs before the base class does its own
// orphaning.
void VertexBufferGL::orphan() {
    release();
    VertexBufferResource::orphan();
}

void VertexBufferGL::release() {
    Context3DGL* context = bufferContextOf(*this);
    if (context == nullptr || !storage_.allocated()) return;
    GLContextGuard guard(context->host(), guardkind::kStage3DResource, context, guardkind::kStage3DDraw, context);
    // If the guard failed, the CPU copy and the shadow entries are still cleaned up, without GL
    // calls.
    storage_.release(context, !guard.failed() && storage_.isGLBuffer());
}

bool VertexBufferGL::ensureAllocated(Context3DGL& context) {
    if (storage_.allocated()) return true;
    const uint32_t values = numVertices() * data32PerVertex();
    return storage_.allocate(context, values * 4, values < kSmallVertexBufferValues);
}

bool VertexBufferGL::uploadBytes(const uint8_t* source, uint32_t sourceStride, uint32_t startVertex, uint32_t count) {
    Context3DGL* context = bufferContextOf(*this);
    const uint32_t vertexBytes = data32PerVertex() * 4;
    // The stride must hold at least one vertex: 20 bytes give 5 values. ensureAllocated stands
    // last, so a call with bad arguments allocates nothing.
    if (context == nullptr || source == nullptr || count == 0 || sourceStride / 4 < data32PerVertex() ||
        uint64_t{startVertex} + count > numVertices() || !ensureAllocated(*context)) {
        return false;
    }
    std::vector<uint8_t> packed;
    const uint8_t* data = source;
    // Closes the gaps between vertices, because the buffer stores them tightly. With a stride of
    // 32 and 20-byte vertices, source bytes 32 to 51 land at 20 to 39.
    if (sourceStride != vertexBytes) {
        packed.resize(std::size_t{count} * vertexBytes);
        for (uint32_t v = 0; v < count; ++v) std::memcpy(&packed[std::size_t{v} * vertexBytes], source + std::size_t{v} * sourceStride, vertexBytes);
        data = packed.data();
    }
    if (!storage_.write(*context, startVertex * vertexBytes, data, count * vertexBytes)) return false;
    // Marked only after the write succeeded, so the tracker does not count vertices that were
    // never stored.
    return tracker.markUploaded(startVertex, count);
}

bool VertexBufferGL::uploadNumbers(const double* numbers, uint32_t startVertex, uint32_t count) {
    Context3DGL* context = bufferContextOf(*this);
    if (context == nullptr || numbers == nullptr || count == 0 || uint64_t{startVertex} + count > numVertices() ||
        !ensureAllocated(*context)) {
        return false;
    }
    // The caller's array must hold count times data32PerVertex doubles; each is narrowed to a
    // 32-bit float.
    std::vector<float> floats(std::size_t{count} * data32PerVertex());
    for (std::size_t i = 0; i < floats.size(); ++i) floats[i] = static_cast<float>(numbers[i]);
    const uint32_t vertexBytes = data32PerVertex() * 4;
    if (!storage_.write(*context, startVertex * vertexBytes, floats.data(), count * vertexBytes)) return false;
    return tracker.markUploaded(startVertex, count);
}

// ---- Index buffers --------------------------------------------------------------------------------

IndexBufferGL::IndexBufferGL(Context3DGL* owner, uint32_t numIndices, BufferUsage usage)
    : IndexBufferResource(owner, numIndices, usage), storage_(GL_ELEMENT_ARRAY_BUFFER, glBufferUsageOf(usage)) {}

IndexBufferGL::~IndexBufferGL() { release(); }

void IndexBufferGL::orphan() {
    release();
    IndexBufferResource::orphan();
}

void IndexBufferGL::release() {
    Context3DGL* context = bufferContextOf(*this);
    if (context == nullptr || !storage_.allocated()) return;
    GLContextGuard guard(context->host(), guardkind::kStage3DResource, context, guardkind::kStage3DDraw, context);
    storage_.release(context, !guard.failed() && storage_.isGLBuffer());
}

// Expects a range already checked by the two upload methods, and turns indices into byte offsets
// at 2 bytes each.
bool IndexBufferGL::writeIndices(const uint16_t* indices, uint32_t startIndex, uint32_t count) {
    Context3DGL* context = bufferContextOf(*this);
    if (context == nullptr) return false;
    if (!storage_.allocated() && !storage_.allocate(*context, numIndices() * 2, numIndices() < kSmallIndexBufferIndices)) {
        return false;
    }
    if (!storage_.write(*context, startIndex * 2, indices, count * 2)) return false;
    return tracker.markUploaded(startIndex, count);
}

bool IndexBufferGL::uploadIndices16(const uint16_t* source, uint32_t startIndex, uint32_t count) {
    if (source == nullptr || uint64_t{startIndex} + count > numIndices()) return false;
    std::vector<uint16_t> indices(count);
    // The scan fills a local copy first, and if it returns false neither the storage nor the
    // tracker is touched.
    return scanIndices16(source, indices.data(), count) && writeIndices(indices.data(), startIndex, count);
}

// Storage is 16-bit here too: the scan turns the 32-bit source into 16-bit values before they are
// written.
bool IndexBufferGL::uploadIndices32(const uint32_t* source, uint32_t startIndex, uint32_t count) {
    if (source == nullptr || uint64_t{startIndex} + count > numIndices()) return false;
    std::vector<uint16_t> indices(count);
    return scanIndices32(source, indices.data(), count) && writeIndices(indices.data(), startIndex, count);
}

}  // namespace lumio
