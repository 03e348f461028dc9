// The native methods of lumio.utils::ObjectInput: each forwards to the bound deserialiser's own
// stream (its byte order, its reference lists).
#include "builtin_glue.h"
#include "vm/bytearray/Amf3Reader.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/bytearray/MultiByteText.h"
#include "vm/bytearray/ObjectInputObject.h"
#include "vm/bytearray/StreamSettings.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

// The ObjectInput natives call this before they look at their arguments, so on an unbound object
// the binding error wins over an argument error. The throw does not return, so the dereference is
// reached only with a bound reader.
Amf3Reader& ObjectInputObject::reader() {
    if (reader_ == nullptr) static_cast<Toplevel&>(toplevel()).throwTypeErrorNullParameter("[INTERNAL ERROR m_in]");
    return *reader_;
}

void ObjectInput_readBytes(MethodEnv*, ObjectInputObject* self, Atom bytes, uint32_t offset, uint32_t length) {
    Amf3Reader& reader = self->reader();
    ByteArrayObject* target = ByteArrayObject::fromAtom(bytes);
    // The target has to be checked before array() is called on it; a null one raises the error
    // that names bytes.
    StreamSettings::requireNonNull(reader, target, "bytes");
    reader.readBytes(target->array(), offset, length);
}

bool ObjectInput_readBoolean(MethodEnv*, ObjectInputObject* self) { return self->reader().readBoolean(); }

// The cast reads the octet as two's complement: 0xFF gives -1 here and 255 from readUnsignedByte.
int32_t ObjectInput_readByte(MethodEnv*, ObjectInputObject* self) { return static_cast<int8_t>(self->reader().readU8()); }

uint32_t ObjectInput_readUnsignedByte(MethodEnv*, ObjectInputObject* self) { return self->reader().readU8(); }

// The sign comes from bit 15: the 16-bit value 0xFFFE gives -2 here and 65534 from
// readUnsignedShort.
int32_t ObjectInput_readShort(MethodEnv*, ObjectInputObject* self) {
    return static_cast<int16_t>(self->reader().readU16());
}

uint32_t ObjectInput_readUnsignedShort(MethodEnv*, ObjectInputObject* self) { return self->reader().readU16(); }

// The 32 bits are kept and only their meaning changes: 0xFFFFFFFF gives -1 here and 4294967295
// from readUnsignedInt.
int32_t ObjectInput_readInt(MethodEnv*, ObjectInputObject* self) {
    return static_cast<int32_t>(self->reader().readU32());
}

uint32_t ObjectInput_readUnsignedInt(MethodEnv*, ObjectInputObject* self) { return self->reader().readU32(); }

double ObjectInput_readFloat(MethodEnv*, ObjectInputObject* self) { return self->reader().readFloat(); }

double ObjectInput_readDouble(MethodEnv*, ObjectInputObject* self) { return self->reader().readDouble(); }

// The reader is both the source of the bytes and the way to the toplevel that picks the charset
// rules. A null charSet is refused before MultiByteText::read checks the length, so that error
// comes first even when too few bytes remain.
String* ObjectInput_readMultiByte(MethodEnv*, ObjectInputObject* self, uint32_t length, String* charSet) {
    Amf3Reader& reader = self->reader();
    StreamSettings::requireNonNull(reader, charSet, "charSet");
    return MultiByteText::read(reader.scriptToplevel(), reader, length, charSet);
}

String* ObjectInput_readUTF(MethodEnv*, ObjectInputObject* self) { return self->reader().readUTF(); }

// The length counts bytes, not characters: a character of two UTF-8 bytes uses up 2 of it.
String* ObjectInput_readUTFBytes(MethodEnv*, ObjectInputObject* self, uint32_t length) {
    return self->reader().readUTFBytes(length);
}

uint32_t ObjectInput_get_bytesAvailable(MethodEnv*, ObjectInputObject* self) { return self->reader().available(); }

// The nested value is decoded by the bound reader itself, whereas ObjectSerialization::readObject
// would start a new one with empty reference tables.
Atom ObjectInput_readObject(MethodEnv*, ObjectInputObject* self) { return self->reader().readAtom(); }

uint32_t ObjectInput_get_objectEncoding(MethodEnv*, ObjectInputObject* self) { return self->reader().objectEncoding(); }

// The encoding and the byte order belong to the bound reader; this object keeps no copy, so the
// getters ask the reader again.
void ObjectInput_set_objectEncoding(MethodEnv*, ObjectInputObject* self, uint32_t encoding) {
    StreamSettings::setObjectEncoding(self->reader(), encoding);
}

String* ObjectInput_get_endian(MethodEnv*, ObjectInputObject* self) { return StreamSettings::endianName(self->reader()); }

void ObjectInput_set_endian(MethodEnv*, ObjectInputObject* self, String* name) {
    StreamSettings::setEndianByName(self->reader(), name);
}

}  // namespace vexcore
