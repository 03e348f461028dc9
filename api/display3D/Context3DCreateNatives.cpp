// The create natives of lumio.display3D::Context3D for buffers and programs: the sizes are checked
// and the bytes booked against the context's limits before the back end makes the resource.
#include "api_glue.h"
#include "api/display3D/Context3DEnumerations.h"
#include "api/display3D/Context3DObject.h"
#include "api/display3D/Stage3DErrors.h"
#include "api/display3D/IndexBuffer3DObject.h"
#include "api/display3D/Program3DObject.h"
#include "api/display3D/VertexBuffer3DObject.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"

namespace vexcore {

namespace {

using lumio::PlayerError;
using lumio::ResourceKind;
using lumio::Stage3DErrorTarget;

// Index buffers hold fewer than this many indices.
constexpr int32_t kIndexBufferIndexLimit = 0xF0000;
// Inclusive, unlike the index limit: 65535 vertices pass and 65536 raise, while an index count
// equal to its limit is refused already.
constexpr int32_t kVertexBufferLimit = 65535;
// Counted in 32-bit units per vertex and inclusive too. 64 units make 256 bytes a vertex, so the
// largest buffer that passes both limits books 4 * 65535 * 64 = 16776960 bytes.
constexpr int32_t kData32PerVertexLimit = 64;

// Books the bytes of a new resource: 3691 when the kind's limit is reached.
void bookStage3DResource(Context3DObject& context, lumio::ToplevelStage3DErrors& errors, ResourceKind kind,
                         uint64_t bytes) {
    // One call both tests the limit and books. A refusal raises with no release, so it counts as
    // having booked nothing; after a success, each failure path that follows must see that the
    // booking is given back.
    if (!context.context3DCore().reserveResource(kind, bytes)) {
        errors.raise(Stage3DErrorTarget::ErrorClass::Error, PlayerError::ResourceLimitResourceType);
    }
}

// The usage string of a booked resource; a refused string gives the booking back before it raises.
lumio::BufferUsage bookedBufferUsage(Context3DObject& context, ResourceKind kind, uint64_t bytes, String* usage) {
    // Runs with the booking already made, which is why the table is searched here first: a plain
    // checkEnumValue call would raise on a bad string and leave the bytes booked for a buffer that
    // never comes to exist.
    Toplevel& toplevel = context.scriptToplevel();
    const lumio::native::EnumEntry* table = lumio::context3dnames::kBufferUsages;
    if (usage != nullptr) {
        for (const lumio::native::EnumEntry* row = table; row->name != nullptr; ++row) {
            // A match returns with the booking still held; from here on it belongs to the resource
            // about to be made.
            if (usage->equalsLatin1(row->name)) return static_cast<lumio::BufferUsage>(row->value);
        }
    }
    // Reached for a null string and for one that no row matches. The release has to stand before
    // the next call, since a raise does not come back here.
    context.context3DCore().releaseResourceBooking(kind, bytes);
    // Searches the same table again, so it ends in the error that names "bufferUsage"; the cast
    // just gives the statement the function's return type.
    return static_cast<lumio::BufferUsage>(lumio::native::checkEnumValue(toplevel, table, "bufferUsage", usage));
}

// A new buffer object over the back end's resource; 3672 when the back end could not make it.
template <typename Object, typename Resource>
Atom wrapStage3DBuffer(Context3DObject& context, lumio::ApiClass type, Resource* resource, ResourceKind kind,
                       uint64_t bytes, uint32_t elements) {
    // Last step for index and vertex buffers alike. `bytes` must be the figure that was booked, as
    // it is what a failed creation gives back; `elements` is the count of vertices or indices, not
    // of bytes.
    lumio::ToplevelStage3DErrors errors(context.scriptToplevel());
    // With no resource there is nothing that could return the booking later, so it is released by
    // hand. In the invalid case below the resource does that itself, and a second release there
    // would take the bytes off twice.
    if (resource == nullptr) {
        context.context3DCore().releaseResourceBooking(kind, bytes);
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::BufferCreationFailedInternal);
    }
    if (!resource->isValid()) {
        // The resource gives its booking back as it goes.
        resource->releaseReference();
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::BufferCreationFailedInternal);
    }
    // Counts elements: an index buffer of 300 indices booked 600 bytes but resets its tracker to
    // 300.
    resource->tracker.reset(elements);
    // The script object is made after both failure checks, so a script never gets a buffer object
    // over a null or invalid resource.
    return Object::create(context.scriptToplevel(), type, resource)->toAtom();
}

// The shared path of both vertex buffer natives; `instancesPerElement` is 0 for a plain buffer and
// positive for an instanced one. The order is fixed by the booking: size checks first, since they
// raise with nothing to undo, then the booking, the usage string, the back end and the script
// object.
Atom createStage3DVertexBuffer(Context3DObject* self, int32_t numVertices, int32_t data32PerVertex,
                               int32_t instancesPerElement, String* bufferUsage) {
    Toplevel& toplevel = self->scriptToplevel();
    lumio::ToplevelStage3DErrors errors(toplevel);
    self->checkNotDisposed(toplevel);
    // Tested ahead of the limits, so (-1, 100) reports an invalid parameter, not a buffer that is
    // too big. It also makes the unsigned casts further down keep their values.
    if (numVertices < 0 || data32PerVertex < 0)
        errors.raise(Stage3DErrorTarget::ErrorClass::Error, ErrorId::InvalidParameter);
    // Comes before the zero test, so the order decides the error when both apply: 0 vertices of 65
    // units report BufferTooBig, not BufferZeroSize.
    if (numVertices > kVertexBufferLimit || data32PerVertex > kData32PerVertexLimit) {
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::BufferTooBig);
    }
    if (numVertices == 0 || data32PerVertex == 0)
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::BufferZeroSize);
    // A unit is 4 bytes: 100 vertices of 8 units book 3200 bytes. The same variable goes to the
    // booking and to each release, which keeps the two equal.
    const uint64_t bytes = uint64_t{4} * static_cast<uint64_t>(numVertices) * static_cast<uint64_t>(data32PerVertex);
    // Booked before the usage string is looked at, so with the limit reached and a bad string as
    // well, the limit's error is the one raised.
    bookStage3DResource(*self, errors, ResourceKind::VertexBuffer, bytes);
    const lumio::BufferUsage usage = bookedBufferUsage(*self, ResourceKind::VertexBuffer, bytes, bufferUsage);
    lumio::VertexBufferResource* resource = self->context3DCore().createVertexBufferBackend(
        static_cast<uint32_t>(numVertices), static_cast<uint32_t>(data32PerVertex), usage,
        static_cast<uint32_t>(instancesPerElement));
    return wrapStage3DBuffer<VertexBuffer3DObject>(*self, lumio::ApiClass::VertexBuffer3D, resource,
                                                   ResourceKind::VertexBuffer, bytes, static_cast<uint32_t>(numVertices));
}

}  // namespace

// Follows the same order as the vertex buffers: checks, booking, usage, back end, script object.
// With a single count, the order of the zero and limit tests cannot change which error is raised.
Atom Context3D_createIndexBuffer(MethodEnv* /*env*/, Context3DObject* self, int32_t numIndices, String* bufferUsage) {
    Toplevel& toplevel = self->scriptToplevel();
    lumio::ToplevelStage3DErrors errors(toplevel);
    self->checkNotDisposed(toplevel);
    if (numIndices < 0) errors.raise(Stage3DErrorTarget::ErrorClass::Error, ErrorId::InvalidParameter);
    if (numIndices == 0) errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::BufferZeroSize);
    // The limit itself is refused: 983040 indices raise and 983039 pass.
    if (numIndices >= kIndexBufferIndexLimit)
        errors.raise(Stage3DErrorTarget::ErrorClass::ArgumentError, PlayerError::BufferTooBig);
    // Two bytes an index, so the largest accepted buffer books 2 * 983039 = 1966078 bytes.
    const uint64_t bytes = uint64_t{2} * static_cast<uint64_t>(numIndices);
    bookStage3DResource(*self, errors, ResourceKind::IndexBuffer, bytes);
    const lumio::BufferUsage usage = bookedBufferUsage(*self, ResourceKind::IndexBuffer, bytes, bufferUsage);
    lumio::IndexBufferResource* resource =
        self->context3DCore().createIndexBufferBackend(static_cast<uint32_t>(numIndices), usage);
    return wrapStage3DBuffer<IndexBuffer3DObject>(*self, lumio::ApiClass::IndexBuffer3D, resource,
                                                  ResourceKind::IndexBuffer, bytes, static_cast<uint32_t>(numIndices));
}

Atom Context3D_createVertexBuffer(MethodEnv* /*env*/, Context3DObject* self, int32_t numVertices,
                                  int32_t data32PerVertex, String* bufferUsage) {
    return createStage3DVertexBuffer(self, numVertices, data32PerVertex, 0, bufferUsage);
}

// Puts the profile and instance checks in front of the shared path, which then repeats the
// disposal and sign checks and adds the limits, the zero test and the booking.
Atom Context3D_createVertexBufferForInstances(MethodEnv* /*env*/, Context3DObject* self, int32_t numVertices,
                                              int32_t data32PerVertex, int32_t instancesPerElement,
                                              String* bufferUsage) {
    Toplevel& toplevel = self->scriptToplevel();
    lumio::ToplevelStage3DErrors errors(toplevel);
    // Compared before the disposal check, so a disposed context of a lower profile reports the
    // profile error.
    if (self->context3DCore().profile() < lumio::context3d::kProfileStandardExtended) {
        errors.raise(Stage3DErrorTarget::ErrorClass::Error, PlayerError::CallRequiresContext3DCreatedStandardExtended);
    }
    self->checkNotDisposed(toplevel);
    // Also tested in the shared path, but needed here to rank ahead of the instance count: (-1, 4,
    // 0) raises InvalidParameter, not NumberInstancesPerElement.
    if (numVertices < 0 || data32PerVertex < 0)
        errors.raise(Stage3DErrorTarget::ErrorClass::Error, ErrorId::InvalidParameter);
    // Zero is refused as well, which leaves 0 free to mean a plain buffer in the shared path.
    if (instancesPerElement <= 0)
        errors.raise(Stage3DErrorTarget::ErrorClass::Error, PlayerError::NumberInstancesPerElement);
    return createStage3DVertexBuffer(self, numVertices, data32PerVertex, instancesPerElement, bufferUsage);
}

Atom Context3D_createProgram(MethodEnv* /*env*/, Context3DObject* self) {
    Toplevel& toplevel = self->scriptToplevel();
    lumio::ToplevelStage3DErrors errors(toplevel);
    self->checkNotDisposed(toplevel);
    // Programs are booked as 1 apiece rather than by size, so the release below must give back 1
    // too.
    bookStage3DResource(*self, errors, ResourceKind::Program, 1);
    lumio::ProgramResource* resource = self->context3DCore().createProgramBackend();
    // A back end that makes no program reports the same error as a reached limit, after the
    // booking is returned.
    if (resource == nullptr) {
        self->context3DCore().releaseResourceBooking(ResourceKind::Program, 1);
        errors.raise(Stage3DErrorTarget::ErrorClass::Error, PlayerError::ResourceLimitResourceType);
    }
    return Program3DObject::create(toplevel, lumio::ApiClass::Program3D, resource)->toAtom();
}

}  // namespace vexcore
