// The natives of lumio.display3D::IndexBuffer3D, VertexBuffer3D and Program3D: the uploads check the
// script's data against the buffer before any byte reaches the back end.
#include <cstring>
#include <vector>

#include "api_glue.h"
#include "api/display3D/Stage3DErrors.h"
#include "api/display3D/IndexBuffer3DObject.h"
#include "api/display3D/Program3DObject.h"
#include "api/display3D/VertexBuffer3DObject.h"
#include "player/vm/NativeBinding.h"
#include "vm/builtins/TypedVectorObject.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"

namespace vexcore {

namespace {

using lumio::PlayerError;
using lumio::Stage3DErrorTarget;

// Doesn't return, so a caller may go on to use the checked values without an else branch.
[[noreturn]] void stage3DBadInputSize(Toplevel& toplevel) {
    lumio::ToplevelStage3DErrors(toplevel).raise(Stage3DErrorTarget::ErrorClass::RangeError, PlayerError::BadInputSize);
}

// An upload into a resource whose context is gone: 3694.
void checkStage3DResourceOwner(Toplevel& toplevel, const lumio::Context3DResource& resource) {
    // The script object's counted reference keeps a resource alive after its context is disposed,
    // so a non-null resource is no proof of a context; the owner is what tells.
    if (resource.owner() == nullptr) {
        lumio::ToplevelStage3DErrors(toplevel).raise(Stage3DErrorTarget::ErrorClass::Error,
                                                     PlayerError::ObjectDisposedEarlierCall);
    }
}

// The bytes [offset, offset + count) of a byte array, checked by the caller.
std::vector<uint8_t> stage3DCopyBytes(ByteArrayObject& bytes, uint32_t offset, uint32_t count) {
    const uint8_t* start = bytes.array().data() + offset;
    // Pointers can't become byte elements, so these braces pick the iterator-range constructor and
    // copy count bytes rather than build a list of two.
    return {start, start + count};
}

}  // namespace

// ---- IndexBuffer3D -----------------------------------------------------------------------------------

void IndexBuffer3D_uploadFromVector(MethodEnv* env, IndexBuffer3DObject* self, Atom data, int32_t startOffset,
                                    int32_t count) {
    Toplevel& toplevel = *env->toplevel();
    // A value that is no object, or an object of another vector type, turns into null here and so
    // takes the same path as a null argument.
    auto* vector = isObjectAtom(data) ? dynamic_cast<UIntVectorObject*>(atomObject(data)) : nullptr;
    lumio::native::checkNull(toplevel, vector, "data");
    lumio::IndexBufferResource* buffer = self->resource();
    // The resource is null once the script has called dispose, and the upload is then dropped
    // without an error. A buffer that lost its context still has its resource and raises 3694
    // instead. The null check of the data comes earlier, so null data is tested even on a disposed
    // buffer.
    if (buffer == nullptr) return;
    // The sign is tested before the cast, which would turn -1 into 4294967295. This check stands
    // before the owner check, so a vector that is too short is reported as bad input even when the
    // context is gone.
    if (count < 0 || vector->getLength() < static_cast<uint32_t>(count)) stage3DBadInputSize(toplevel);
    checkStage3DResourceOwner(toplevel, *buffer);
    buffer->prepareForWrite();
    buffer->touch();
    // The vector's length says nothing about the place in the buffer. That range goes to the
    // tracker, whose refusal ends in the same RangeError as short data.
    if (!buffer->tracker.markUploaded(static_cast<uint32_t>(startOffset), static_cast<uint32_t>(count))) {
        stage3DBadInputSize(toplevel);
    }
    // Entries are read from the start of the vector whatever the start offset, which counts for
    // the buffer alone: with startOffset 6 and count 3, entries 0 to 2 are handed over for
    // position 6 on.
    std::vector<uint32_t> indices(static_cast<std::size_t>(count));
    for (uint32_t index = 0; index < indices.size(); ++index) indices[index] = vector->entryAt(index);
    (void)buffer->uploadIndices32(indices.data(), static_cast<uint32_t>(startOffset), static_cast<uint32_t>(count));
}

void IndexBuffer3D_uploadFromByteArray(MethodEnv* env, IndexBuffer3DObject* self, Atom data,
                                       int32_t byteArrayOffset, int32_t startOffset, int32_t count) {
    Toplevel& toplevel = *env->toplevel();
    ByteArrayObject* bytes = ByteArrayObject::fromAtom(data);
    lumio::native::checkNull(toplevel, bytes, "data");
    lumio::IndexBufferResource* buffer = self->resource();
    if (buffer == nullptr) return;
    checkStage3DResourceOwner(toplevel, *buffer);
    const uint32_t length = bytes->array().length();
    const auto offset = static_cast<uint32_t>(byteArrayOffset);
    // Each index takes two bytes. With length 10 and offset 4, 6 bytes remain: count 3 needs 6 and
    // passes, count 4 needs 8 and raises. Testing offset against length first keeps the
    // subtraction from wrapping, and also refuses an empty array when count is 0. The tracker is
    // asked last, so a range that fails the byte checks is never marked as uploaded.
    if (byteArrayOffset < 0 || startOffset < 0 || count < 0 || offset >= length ||
        length - offset < 2u * static_cast<uint32_t>(count) ||
        !buffer->tracker.markUploaded(static_cast<uint32_t>(startOffset), static_cast<uint32_t>(count))) {
        stage3DBadInputSize(toplevel);
    }
    buffer->prepareForWrite();
    buffer->touch();
    // A private copy: the bytes need not be aligned, and shared storage may change under us.
    const std::vector<uint8_t> copy = stage3DCopyBytes(*bytes, offset, 2u * static_cast<uint32_t>(count));
    // The bytes are taken in the machine's own order; the array's endian setting plays no part.
    std::vector<uint16_t> indices(static_cast<std::size_t>(count));
    std::memcpy(indices.data(), copy.data(), copy.size());
    (void)buffer->uploadIndices16(indices.data(), static_cast<uint32_t>(startOffset), static_cast<uint32_t>(count));
}

// Drops the object's reference and clears its pointer, so a second call does nothing and later
// uploads return early.
void IndexBuffer3D_dispose(MethodEnv* /*env*/, IndexBuffer3DObject* self) { self->dispose(); }

// ---- VertexBuffer3D ----------------------------------------------------------------------------------

void VertexBuffer3D_uploadFromVector(MethodEnv* env, VertexBuffer3DObject* self, Atom data, int32_t startVertex,
                                     int32_t numVertices) {
    Toplevel& toplevel = *env->toplevel();
    auto* vector = isObjectAtom(data) ? dynamic_cast<DoubleVectorObject*>(atomObject(data)) : nullptr;
    lumio::native::checkNull(toplevel, vector, "data");
    lumio::VertexBufferResource* buffer = self->resource();
    if (buffer == nullptr) return;
    checkStage3DResourceOwner(toplevel, *buffer);
    // The vector holds one number for each 32-bit value of a vertex: 5 values per vertex and 4
    // vertices need 20 numbers. A longer vector is accepted and its tail ignored.
    const uint32_t values = buffer->data32PerVertex() * static_cast<uint32_t>(numVertices);
    if (vector->getLength() < values) stage3DBadInputSize(toplevel);
    buffer->prepareForWrite();
    buffer->touch();
    // Marked only after the vector proved long enough, since a marked range counts as filled.
    if (!buffer->tracker.markUploaded(static_cast<uint32_t>(startVertex), static_cast<uint32_t>(numVertices))) {
        stage3DBadInputSize(toplevel);
    }
    // The first values of the vector, whatever the start vertex.
    std::vector<double> numbers(values);
    for (uint32_t index = 0; index < values; ++index) numbers[index] = vector->entryAt(index);
    (void)buffer->uploadNumbers(numbers.data(), static_cast<uint32_t>(startVertex), static_cast<uint32_t>(numVertices));
}

void VertexBuffer3D_uploadFromByteArray(MethodEnv* env, VertexBuffer3DObject* self, Atom data,
                                        int32_t byteArrayOffset, int32_t startVertex, int32_t numVertices) {
    Toplevel& toplevel = *env->toplevel();
    ByteArrayObject* bytes = ByteArrayObject::fromAtom(data);
    lumio::native::checkNull(toplevel, bytes, "data");
    lumio::VertexBufferResource* buffer = self->resource();
    if (buffer == nullptr) return;
    checkStage3DResourceOwner(toplevel, *buffer);
    const uint32_t length = bytes->array().length();
    const auto offset = static_cast<uint32_t>(byteArrayOffset);
    // A vertex is data32PerVertex values of four bytes, so 5 values give a stride of 20 and 3
    // vertices need 60 bytes. From offset 8 an array of 68 bytes just suffices, and one of 67
    // raises.
    const uint32_t stride = 4u * buffer->data32PerVertex();
    const uint32_t needed = stride * static_cast<uint32_t>(numVertices);
    if (byteArrayOffset < 0 || offset >= length || length - offset < needed ||
        !buffer->tracker.markUploaded(static_cast<uint32_t>(startVertex), static_cast<uint32_t>(numVertices))) {
        stage3DBadInputSize(toplevel);
    }
    // Reached only when both the byte range and the vertex range were accepted, so a refused
    // upload leaves the buffer untouched.
    buffer->prepareForWrite();
    buffer->touch();
    (void)buffer->uploadBytes(bytes->array().data() + offset, stride, static_cast<uint32_t>(startVertex),
                              static_cast<uint32_t>(numVertices));
}

void VertexBuffer3D_dispose(MethodEnv* /*env*/, VertexBuffer3DObject* self) { self->dispose(); }

// ---- Program3D ---------------------------------------------------------------------------------------

void Program3D_upload(MethodEnv* env, Program3DObject* self, Atom vertexProgram, Atom fragmentProgram) {
    Toplevel& toplevel = *env->toplevel();
    lumio::ProgramResource* program = self->resource();
    // Unlike the buffer uploads, this comes before the null checks, so a disposed program ignores
    // the call even when its arguments are null.
    if (program == nullptr) return;
    checkStage3DResourceOwner(toplevel, *program);
    ByteArrayObject* vertex = ByteArrayObject::fromAtom(vertexProgram);
    ByteArrayObject* fragment = ByteArrayObject::fromAtom(fragmentProgram);
    lumio::native::checkNull(toplevel, vertex, "source_vertex");
    lumio::native::checkNull(toplevel, fragment, "source_fragment");
    // One target serves the checks below and uploadProgram, which receives it for errors of its
    // own.
    lumio::ToplevelStage3DErrors errors(toplevel);
    // The three checks run in a fixed order and the first failure decides the error: a shareable
    // array that is also empty reports the sharing. Either program failing is enough.
    if (vertex->array().isShareable() || fragment->array().isShareable()) {
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, ErrorId::SharedByteArrayNotAccepted);
    }
    if (vertex->array().length() == 0 || fragment->array().length() == 0) {
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::VOREValidationFailedProgram);
    }
    // This tests the endian setting of the array objects, not their contents, so a script must set
    // it on both arrays before uploading.
    if (!fragment->array().isLittleEndian() || !vertex->array().isLittleEndian()) {
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::ProgramsLittleEndianFormat);
    }
    // Nothing of the program is touched until both arrays have passed.
    program->prepareForWrite();
    program->touch();
    (void)lumio::uploadProgram(*program, vertex->array().data(), vertex->array().length(), fragment->array().data(),
                               fragment->array().length(), &errors);
}

void Program3D_dispose(MethodEnv* /*env*/, Program3DObject* self) { self->dispose(); }

}  // namespace vexcore
