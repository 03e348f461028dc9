// The native methods of lumio.utils::ObjectOutput and lumio.net::DynamicPropertyOutput: each
// forwards to the bound serialiser's own stream (its byte order, its reference tables).
#include "builtin_glue.h"
#include "vm/bytearray/Amf3Writer.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/bytearray/DynamicPropertyOutputObject.h"
#include "vm/bytearray/MultiByteText.h"
#include "vm/bytearray/ObjectOutputObject.h"
#include "vm/bytearray/StreamSettings.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

// The ObjectOutput natives call this before they look at their arguments, so on an unbound object
// the binding error comes first. The throw does not return, so the dereference is reached only
// with a bound writer.
Amf3Writer& ObjectOutputObject::writer() {
    if (writer_ == nullptr) {
        static_cast<Toplevel&>(toplevel()).throwTypeErrorNullParameter("[INTERNAL ERROR m_out]");
    }
    return *writer_;
}

void ObjectOutput_writeBytes(MethodEnv*, ObjectOutputObject* self, Atom bytes, uint32_t offset, uint32_t length) {
    Amf3Writer& writer = self->writer();
    ByteArrayObject* source = ByteArrayObject::fromAtom(bytes);
    // This check must precede the length calculation, which already reads the source's array. With
    // 10 bytes in the source, offset 4 and length 0, the length becomes 6.
    StreamSettings::requireNonNull(writer, source, "bytes");
    // A length of 0 is the rest of the source, in 32 bits.
    if (length == 0) length = source->array().length() - offset;
    writer.writeBytes(source->array(), offset, length);
}

void ObjectOutput_writeBoolean(MethodEnv*, ObjectOutputObject* self, bool value) { self->writer().writeBoolean(value); }

// There is no range check: the conversion is modulo 2 to the power 32, so -1 is handed on as
// 0xFFFFFFFF and 300 is not refused. Narrowing to one byte is left to writeU8.
void ObjectOutput_writeByte(MethodEnv*, ObjectOutputObject* self, int32_t value) {
    self->writer().writeU8(static_cast<uint32_t>(value));
}

// As in writeByte, a value such as 70000 is handed on whole, and narrowing to 16 bits is left to
// writeU16.
void ObjectOutput_writeShort(MethodEnv*, ObjectOutputObject* self, int32_t value) {
    self->writer().writeU16(static_cast<uint32_t>(value));
}

// The bit pattern is kept: -2 is handed on as 0xFFFFFFFE, which the cast in ObjectInput_readInt
// turns back into -2.
void ObjectOutput_writeInt(MethodEnv*, ObjectOutputObject* self, int32_t value) {
    self->writer().writeU32(static_cast<uint32_t>(value));
}

void ObjectOutput_writeUnsignedInt(MethodEnv*, ObjectOutputObject* self, uint32_t value) {
    self->writer().writeU32(value);
}

// The value arrives as a double, and reducing it to single precision is left to the writer.
void ObjectOutput_writeFloat(MethodEnv*, ObjectOutputObject* self, double value) { self->writer().writeFloat(value); }

void ObjectOutput_writeDouble(MethodEnv*, ObjectOutputObject* self, double value) { self->writer().writeDouble(value); }

// Value is checked before charSet, so when both are null the error names value. Both checks come
// before the conversion, so a refused call writes nothing.
void ObjectOutput_writeMultiByte(MethodEnv*, ObjectOutputObject* self, String* value, String* charSet) {
    Amf3Writer& writer = self->writer();
    StreamSettings::requireNonNull(writer, value, "value");
    StreamSettings::requireNonNull(writer, charSet, "charSet");
    MultiByteText::write(writer.scriptToplevel(), writer, value, charSet);
}

// A null string is refused here, before the writer is asked to put out anything.
void ObjectOutput_writeUTF(MethodEnv*, ObjectOutputObject* self, String* value) {
    Amf3Writer& writer = self->writer();
    StreamSettings::requireNonNull(writer, value, "value");
    writer.writeUTF(value);
}

void ObjectOutput_writeUTFBytes(MethodEnv*, ObjectOutputObject* self, String* value) {
    Amf3Writer& writer = self->writer();
    StreamSettings::requireNonNull(writer, value, "value");
    writer.writeUTFBytes(value);
}

// The value goes to the bound writer with no check, null included.
// ObjectSerialization::writeObject would instead start a new writer, whose reference tables know
// nothing of what this one has written.
void ObjectOutput_writeObject(MethodEnv*, ObjectOutputObject* self, Atom value) { self->writer().writeAtom(value); }

uint32_t ObjectOutput_get_objectEncoding(MethodEnv*, ObjectOutputObject* self) {
    return self->writer().objectEncoding();
}

// The setting is stored in the bound writer, as the byte order is, so it does not stay with this
// object once the writer is unbound.
void ObjectOutput_set_objectEncoding(MethodEnv*, ObjectOutputObject* self, uint32_t encoding) {
    StreamSettings::setObjectEncoding(self->writer(), encoding);
}

String* ObjectOutput_get_endian(MethodEnv*, ObjectOutputObject* self) {
    return StreamSettings::endianName(self->writer());
}

void ObjectOutput_set_endian(MethodEnv*, ObjectOutputObject* self, String* name) {
    StreamSettings::setEndianByName(self->writer(), name);
}

// This writer() may return null, unlike the one of ObjectOutput, which throws. With no sink bound
// the call does nothing and raises no error.
void DynamicPropertyOutput_writeDynamicProperty(MethodEnv*, DynamicPropertyOutputObject* self, String* name,
                                                Atom value) {
    if (DynamicPropertySink* writer = self->writer()) writer->writeDynamicProperty(name, value);
}

}  // namespace vexcore
