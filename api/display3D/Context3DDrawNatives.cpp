// The natives of lumio.display3D::Context3D that bind resources to the draw state and draw.
#include <cstring>
#include <vector>

#include "api_glue.h"
#include "api/geom/Matrix3DObject.h"
#include "api/display3D/Context3DEnumerations.h"
#include "api/display3D/Context3DObject.h"
#include "api/display3D/Stage3DErrors.h"
#include "api/display3D/IndexBuffer3DObject.h"
#include "api/display3D/Program3DObject.h"
#include "api/display3D/Texture3DObject.h"
#include "api/display3D/TextureCube3DObject.h"
#include "api/display3D/TextureRectangle3DObject.h"
#include "api/display3D/TextureVideo3DObject.h"
#include "api/display3D/VertexBuffer3DObject.h"
#include "player/vm/NativeBinding.h"
#include "vm/builtins/TypedVectorObject.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/MethodEnv.h"

namespace vexcore {

namespace {

using lumio::PlayerError;
using lumio::Stage3DErrorTarget;

// The native object of a script argument when it is of the class, else null.
template <typename Object>
Object* stage3DArgument(Atom value) {
    // The atom's tag is tested before it is read as an object. A value of the wrong class raises
    // nothing here: it becomes null, and the caller decides whether null unbinds, is passed on or
    // is an error.
    return isObjectAtom(value) ? dynamic_cast<Object*>(atomObject(value)) : nullptr;
}

// The class is fixed by the calling native, so a texture of another kind ends up as null, just as
// if the script had passed null. The sampler is cast unchecked: -1 reaches the core as 4294967295,
// along with the error target.
template <typename Object>
void bindStage3DTexture(Context3DObject* self, int32_t sampler, Atom texture) {
    Object* object = stage3DArgument<Object>(texture);
    lumio::ToplevelStage3DErrors errors(self->scriptToplevel());
    (void)self->context3DCore().setTextureAt(static_cast<uint32_t>(sampler),
                                             object != nullptr ? object->resource() : nullptr, &errors);
}

// The bank is 0 for the vertex program and 1 for the fragment program. The constant natives call
// this after their null check, so null data is reported ahead of a bad program type.
uint32_t programConstantBank(Toplevel& toplevel, String* programType) {
    return static_cast<uint32_t>(
        lumio::native::checkEnumValue(toplevel, lumio::context3dnames::kProgramTypes, "programType", programType));
}

}  // namespace

// Null, or a value that is not a program, is handed to the core as a null program. Unlike the
// vertex buffer and texture calls, this one passes no error target.
void Context3D_setProgram(MethodEnv* /*env*/, Context3DObject* self, Atom program) {
    Program3DObject* object = stage3DArgument<Program3DObject>(program);
    (void)self->context3DCore().setProgram(object != nullptr ? object->resource() : nullptr);
}

// The stream index is cast unchecked, so a negative one arrives at the core as a large unsigned
// number. The offset is passed on signed, as the script gave it.
void Context3D_setVertexBufferAt(MethodEnv* /*env*/, Context3DObject* self, int32_t index, Atom buffer,
                                 int32_t bufferOffset, String* format) {
    VertexBuffer3DObject* object = stage3DArgument<VertexBuffer3DObject>(buffer);
    lumio::ToplevelStage3DErrors errors(self->scriptToplevel());
    // Without a buffer the format is not looked at.
    if (object == nullptr || object->resource() == nullptr) {
        (void)self->context3DCore().setVertexBufferAt(static_cast<uint32_t>(index), nullptr, 0, 0, &errors);
        // The offset is dropped too: the core has been given 0 for both offset and format, so a
        // script can clear a stream with a null or unknown format string.
        return;
    }
    // The core takes the table's number, not the string: FLOAT_3 is passed as 48, and both BYTES_4
    // and "rgba" as 65.
    const auto code = static_cast<uint32_t>(lumio::native::checkEnumValue(
        self->scriptToplevel(), lumio::context3dnames::kVertexStreamFormats, "vertexStreamFormat", format));
    (void)self->context3DCore().setVertexBufferAt(static_cast<uint32_t>(index), object->resource(), bufferOffset, code,
                                                  &errors);
}

// The four texture natives differ only in the class they accept. A cube texture given to this one
// fails the cast and binds null, so the caller has to pick the native that matches the texture.
void Context3D_setTextureInternal(MethodEnv* /*env*/, Context3DObject* self, int32_t sampler, Atom texture) {
    bindStage3DTexture<Texture3DObject>(self, sampler, texture);
}
void Context3D_setCubeTextureInternal(MethodEnv* /*env*/, Context3DObject* self, int32_t sampler, Atom texture) {
    bindStage3DTexture<TextureCube3DObject>(self, sampler, texture);
}
void Context3D_setRectangleTextureInternal(MethodEnv* /*env*/, Context3DObject* self, int32_t sampler, Atom texture) {
    bindStage3DTexture<TextureRectangle3DObject>(self, sampler, texture);
}
void Context3D_setVideoTextureInternal(MethodEnv* /*env*/, Context3DObject* self, int32_t sampler, Atom texture) {
    bindStage3DTexture<TextureVideo3DObject>(self, sampler, texture);
}

// Script numbers are doubles, so they are gathered as doubles and go to the core's double entry;
// the matrix and byte array natives use the float one.
void Context3D_setProgramConstantsFromVector(MethodEnv* /*env*/, Context3DObject* self, String* programType,
                                             int32_t firstRegister, Atom data, int32_t numRegisters) {
    Toplevel& toplevel = self->scriptToplevel();
    auto* vector = stage3DArgument<DoubleVectorObject>(data);
    lumio::native::checkNull(toplevel, vector, "data");
    lumio::ToplevelStage3DErrors errors(toplevel);
    // Four numbers a register; a negative count takes every whole register of the vector.
    const auto available = static_cast<int32_t>(vector->getLength() / 4);
    // A vector of 10 numbers holds 10 / 4 = 2 whole registers. Asking for 3 raises, asking for -1
    // passes this signed test and takes 2, and the last two numbers are left out.
    if (numRegisters > available) errors.raise(Stage3DErrorTarget::ErrorClass::RangeError, PlayerError::BadInputSize);
    const int32_t registers = numRegisters >= 0 ? numRegisters : available;
    const uint32_t bank = programConstantBank(toplevel, programType);
    // After the test above `registers` lies between 0 and `available`, so the size cannot go
    // negative and the loop stays within the vector. Zero registers leave the copy empty.
    std::vector<double> values(static_cast<std::size_t>(registers) * 4);
    for (uint32_t index = 0; index < values.size(); ++index) values[index] = vector->entryAt(index);
    (void)self->context3DCore().setProgramConstantsFromDoubles(bank, firstRegister, values.data(), registers, &errors);
}

// Four registers from the matrix's values as stored (one column a register), or from its rows when
// transposed.
void Context3D_setProgramConstantsFromMatrix(MethodEnv* /*env*/, Context3DObject* self, String* programType,
                                             int32_t firstRegister, Atom matrix, bool transposedMatrix) {
    Toplevel& toplevel = self->scriptToplevel();
    auto* object = stage3DArgument<Matrix3DObject>(matrix);
    lumio::native::checkNull(toplevel, object, "matrix");
    const uint32_t bank = programConstantBank(toplevel, programType);
    // The 16 values are read through this view and copied, so the script's matrix is not changed
    // by a transposed upload.
    const lumio::ConstMatrix3DRef stored = object->matrix().values();
    float values[16];
    for (uint32_t row = 0; row < 4; ++row) {
        for (uint32_t column = 0; column < 4; ++column) {
            // For the first register, the plain case takes stored values 0, 1, 2 and 3, and the
            // transposed case takes 0, 4, 8 and 12.
            values[row * 4 + column] = transposedMatrix ? stored[column * 4 + row] : stored[row * 4 + column];
        }
    }
    // The count is fixed at 4, so a matrix set at register 10 covers registers 10 to 13.
    lumio::ToplevelStage3DErrors errors(toplevel);
    (void)self->context3DCore().setProgramConstantsFromFloats(bank, firstRegister, values, 4, &errors);
}

// The registers' floats are read at the offset in the machine's byte order, whatever the array's
// endian setting.
void Context3D_setProgramConstantsFromByteArray(MethodEnv* /*env*/, Context3DObject* self, String* programType,
                                                int32_t firstRegister, int32_t numRegisters, Atom data,
                                                uint32_t byteArrayOffset) {
    Toplevel& toplevel = self->scriptToplevel();
    ByteArrayObject* bytes = ByteArrayObject::fromAtom(data);
    lumio::native::checkNull(toplevel, bytes, "data");
    const uint32_t bank = programConstantBank(toplevel, programType);
    lumio::ToplevelStage3DErrors errors(toplevel);
    // Taken unsigned and widened: a negative count asks for more bytes than any array holds.
    const uint64_t needed = static_cast<uint64_t>(static_cast<uint32_t>(numRegisters)) * 16;
    // A register is 4 floats of 4 bytes, so 4 registers need 64 bytes from the offset. This check
    // must stay ahead of the vector below: a count of -1 asks for 4294967295 * 16 bytes here,
    // while there it would be widened to a huge element count.
    const uint8_t* constants = lumio::byteArrayRange(toplevel, *bytes, byteArrayOffset, needed);
    // The floats are copied out rather than read in place, because the offset may be any byte
    // position and need not be aligned for a float.
    std::vector<float> values(static_cast<std::size_t>(numRegisters) * 4);
    // With no registers there is no storage on either side to copy between.
    if (!values.empty()) std::memcpy(values.data(), constants, values.size() * sizeof(float));
    (void)self->context3DCore().setProgramConstantsFromFloats(bank, firstRegister, values.data(), numRegisters, &errors);
}

// Shares the context's drawTriangles with the instanced native; the final 0 and false are the
// instance count and the flag that marks an instanced draw. A value that is not an index buffer is
// passed on as null.
void Context3D_drawTriangles(MethodEnv* /*env*/, Context3DObject* self, Atom indexBuffer, int32_t firstIndex,
                             int32_t numTriangles) {
    self->drawTriangles(self->scriptToplevel(), stage3DArgument<IndexBuffer3DObject>(indexBuffer), firstIndex,
                        numTriangles, 0, false);
}

void Context3D_drawTrianglesInstanced(MethodEnv* /*env*/, Context3DObject* self, Atom indexBuffer,
                                      int32_t numInstances, int32_t firstIndex, int32_t numTriangles) {
    Toplevel& toplevel = self->scriptToplevel();
    // Checked before the profile, so a negative count is the error reported even on a context that
    // cannot draw instances. It also makes the unsigned cast below keep its value.
    lumio::native::checkNonNegative(toplevel, numInstances, "numInstances");
    if (self->context3DCore().profile() < lumio::context3d::kProfileStandardExtended) {
        lumio::ToplevelStage3DErrors(toplevel).raise(Stage3DErrorTarget::ErrorClass::Error,
                                                     PlayerError::CallRequiresContext3DCreatedStandardExtended);
    }
    // Zero instances pass the check above, and a plain draw passes 0 as well, so the flag is what
    // tells the two apart.
    self->drawTriangles(toplevel, stage3DArgument<IndexBuffer3DObject>(indexBuffer), firstIndex, numTriangles,
                        static_cast<uint32_t>(numInstances), true);
}

}  // namespace vexcore
