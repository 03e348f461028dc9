// The natives of lumio.filesystem::FileStream: opening a file by its open flags, and the typed reads
// and writes of the shared byte-stream rules over the object's stream, each after the stream's
// readable or writable check.
#include <cmath>
#include <string>

#include "api_glue.h"
#include "services/filesystem/FileStreamObject.h"
#include "services/filesystem/PlatformFileManager.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/bytearray/MultiByteText.h"
#include "vm/bytearray/ObjectSerialization.h"
#include "vm/bytearray/StreamSettings.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

// Called through the pointer that FileStream_createClass hands to the class closure. The object is
// allocated with the closure's collector and instance traits, and the toplevel cast is unchecked,
// so the class must belong to a Toplevel of this type.
ScriptObject* FileStreamObject::createInstance(ClassClosure* classObject) {
    auto& toplevel = static_cast<Toplevel&>(classObject->toplevel());
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits())
        FileStreamObject(instances, classObject->prototypePtr(), toplevel);
}

ClassClosure* FileStream_createClass(DispatchTable* classTable) {
    // The creation function passed here makes the instances FileStreamObjects, which the natives
    // below rely on: they take self as that type without checking it.
    auto* classObject =
        new (classTable->gc(), classTable->traits()) ClassClosure(classTable, &FileStreamObject::createInstance);
    classObject->createPlainPrototype();
    return classObject;
}

namespace {

// The ByteArray of an argument; TypeError 2007 naming "bytes" when it is null.
ByteArray& fileStreamBytes(SyncFileIOStream& stream, Atom bytes) {
    ByteArrayObject* array = ByteArrayObject::fromAtom(bytes);
    // The null check has to come before the dereference below, and it goes through the stream so
    // that the error is raised in that stream's context.
    StreamSettings::requireNonNull(stream, array, "bytes");
    return array->array();
}

// Callers take the stream through this helper before looking at their arguments, so a stream not
// open for reading is reported ahead of a null argument.
SyncFileIOStream& fileStreamReadable(FileStreamObject* self) {
    self->stream().requireReadable();
    return self->stream();
}

// The counterpart for writes. The check runs again on each call, because a close or a new open can
// change the mode between two writes.
SyncFileIOStream& fileStreamWritable(FileStreamObject* self) {
    self->stream().requireWritable();
    return self->stream();
}

}  // namespace

// The previous file is closed first (a failure to write its last bytes is raised). The file's parent
// directories are made for writing modes (failures are left to the open).
int32_t FileStream__open(MethodEnv* /*env*/, FileStreamObject* self, String* pathText, uint32_t flags) {
    // Closing comes before anything is tried with the new path, so after a failed open the object
    // has no file rather than still the old one.
    self->stream().close();
    const StringUtf8Buffer utf8(pathText);
    const std::string path(utf8.data(), static_cast<std::size_t>(utf8.length()));
    // The manager lives for this call only, so the error read below can't be left over from an
    // earlier open.
    lumio::PlatformFileManager manager;
    if ((flags & lumio::kFileWrite) != 0) (void)manager.createParentDirectory(path);
    std::unique_ptr<lumio::PlatformFile> file = manager.openFile(path, flags);
    if (!file) {
        // 0 means success to the caller, so a failed open for which the manager recorded no error
        // is returned as the general file error instead.
        return manager.lastError() != 0 ? manager.lastError() : static_cast<int32_t>(lumio::PlayerError::FileIOError);
    }
    // Reached only with an open file. The stream takes over ownership and gets the flags along
    // with the file.
    self->stream().attach(std::move(file), flags);
    return 0;
}

void FileStream__holdBytes(MethodEnv* /*env*/, FileStreamObject* self, bool held) { self->stream().setHeld(held); }

// There is no open check in front of this close, nor in front of the one in FileStream__open,
// which also runs before a first open.
void FileStream__close(MethodEnv* /*env*/, FileStreamObject* self) { self->stream().close(); }

void FileStream_truncate(MethodEnv* /*env*/, FileStreamObject* self) { fileStreamWritable(self).truncate(); }

double FileStream_get_position(MethodEnv* /*env*/, FileStreamObject* self) {
    // Only an open file is required here, not a particular mode, so the position can be read on
    // streams opened for reading or for writing.
    self->stream().requireOpen();
    // A double holds whole numbers exactly up to 2^53; a position of 9007199254740993 comes out as
    // 9007199254740992.
    return static_cast<double>(self->stream().position());
}

// Negative and NaN positions are RangeError 2006; positions past 2^64 - 1 are that.
void FileStream_set_position(MethodEnv* env, FileStreamObject* self, double value) {
    // Written as a negated comparison because comparisons with NaN are false: value < 0 would let
    // NaN through to the integer cast. This runs before the open check, so -1 on a closed stream
    // is a RangeError.
    if (!(value >= 0)) env->toplevel()->throwRangeError(ErrorId::IndexOutOfBounds);
    self->stream().requireOpen();
    // The literal rounds to 2^64 as a double, and casting a double that large to uint64_t is
    // undefined, hence the clamp. The next lower double, 2^64 - 2048, still fits. Fractions are
    // dropped: 2.9 becomes 2.
    const uint64_t position = value >= 18446744073709551615.0 ? UINT64_MAX : static_cast<uint64_t>(std::floor(value));
    self->stream().setPosition(position);
}

uint32_t FileStream_get_bytesAvailable(MethodEnv* /*env*/, FileStreamObject* self) { return fileStreamReadable(self).available(); }

String* FileStream_get_endian(MethodEnv* /*env*/, FileStreamObject* self) {
    return StreamSettings::endianName(self->stream());
}

// Byte order needs no open file, so a script can set it before opening; the same goes for the
// object encoding below.
void FileStream_set_endian(MethodEnv* /*env*/, FileStreamObject* self, String* name) {
    StreamSettings::setEndianByName(self->stream(), name);
}

uint32_t FileStream_get_objectEncoding(MethodEnv* /*env*/, FileStreamObject* self) {
    return self->stream().objectEncoding();
}

void FileStream_set_objectEncoding(MethodEnv* /*env*/, FileStreamObject* self, uint32_t encoding) {
    StreamSettings::setObjectEncoding(self->stream(), encoding);
}

// ---- Reads ---------------------------------------------------------------------------------------------

void FileStream_readBytes(MethodEnv* /*env*/, FileStreamObject* self, Atom bytes, uint32_t offset, uint32_t length) {
    // The mode check runs before the ByteArray is unwrapped. The length is passed on unchanged, 0
    // included, whereas writeBytes below replaces a 0 itself.
    SyncFileIOStream& stream = fileStreamReadable(self);
    stream.readBytes(fileStreamBytes(stream, bytes), offset, length);
}

bool FileStream_readBoolean(MethodEnv* /*env*/, FileStreamObject* self) { return fileStreamReadable(self).readBoolean(); }

int32_t FileStream_readByte(MethodEnv* /*env*/, FileStreamObject* self) {
    // The cast to 8 bits makes the sign: byte 0xFF gives -1 here and 255 from readUnsignedByte.
    return static_cast<int8_t>(fileStreamReadable(self).readU8());
}

uint32_t FileStream_readUnsignedByte(MethodEnv* /*env*/, FileStreamObject* self) { return fileStreamReadable(self).readU8(); }

int32_t FileStream_readShort(MethodEnv* /*env*/, FileStreamObject* self) {
    // Narrowing to 16 bits first is what sign-extends the result: 0xFFFE gives -2, where widening
    // directly would give 65534.
    return static_cast<int16_t>(fileStreamReadable(self).readU16());
}

uint32_t FileStream_readUnsignedShort(MethodEnv* /*env*/, FileStreamObject* self) { return fileStreamReadable(self).readU16(); }

int32_t FileStream_readInt(MethodEnv* /*env*/, FileStreamObject* self) {
    // The same 32 bits read as signed, so 0xFFFFFFFF gives -1.
    return static_cast<int32_t>(fileStreamReadable(self).readU32());
}

uint32_t FileStream_readUnsignedInt(MethodEnv* /*env*/, FileStreamObject* self) { return fileStreamReadable(self).readU32(); }

double FileStream_readFloat(MethodEnv* /*env*/, FileStreamObject* self) { return fileStreamReadable(self).readFloat(); }

double FileStream_readDouble(MethodEnv* /*env*/, FileStreamObject* self) { return fileStreamReadable(self).readDouble(); }

String* FileStream_readMultiByte(MethodEnv* env, FileStreamObject* self, uint32_t length, String* charSet) {
    SyncFileIOStream& stream = fileStreamReadable(self);
    // The charset is checked before any byte is consumed, so a null one leaves the position where
    // it was.
    StreamSettings::requireNonNull(stream, charSet, "charSet");
    return MultiByteText::read(*env->toplevel(), stream, length, charSet);
}

String* FileStream_readUTF(MethodEnv* /*env*/, FileStreamObject* self) { return fileStreamReadable(self).readUTF(); }

String* FileStream_readUTFBytes(MethodEnv* /*env*/, FileStreamObject* self, uint32_t length) {
    return fileStreamReadable(self).readUTFBytes(length);
}

Atom FileStream_readObject(MethodEnv* env, FileStreamObject* self) {
    // The mode check is evaluated as an argument, so it has passed before the deserializer starts.
    return ObjectSerialization::readObject(*env->toplevel(), fileStreamReadable(self));
}

// ---- Writes --------------------------------------------------------------------------------------------

void FileStream_writeBytes(MethodEnv* /*env*/, FileStreamObject* self, Atom bytes, uint32_t offset, uint32_t length) {
    SyncFileIOStream& stream = fileStreamWritable(self);
    ByteArray& source = fileStreamBytes(stream, bytes);
    // A length of 0 is the rest of the source, in 32 bits.
    if (length == 0) length = source.length() - offset;
    // With a source of 10 bytes and an offset of 4, a length of 0 has become 6 by now; a nonzero
    // length arrives as given.
    stream.writeBytes(source, offset, length);
}

void FileStream_writeBoolean(MethodEnv* /*env*/, FileStreamObject* self, bool value) { fileStreamWritable(self).writeBoolean(value); }

void FileStream_writeByte(MethodEnv* /*env*/, FileStreamObject* self, int32_t value) {
    // The conversion is modulo 2^32, so -1 is handed over as 0xFFFFFFFF. There is no range check
    // here; the stream gets the full 32 bits.
    fileStreamWritable(self).writeU8(static_cast<uint32_t>(value));
}

void FileStream_writeShort(MethodEnv* /*env*/, FileStreamObject* self, int32_t value) {
    fileStreamWritable(self).writeU16(static_cast<uint32_t>(value));
}

void FileStream_writeInt(MethodEnv* /*env*/, FileStreamObject* self, int32_t value) {
    // Signed and unsigned writes share writeU32: -1 and 4294967295 produce the same bytes.
    fileStreamWritable(self).writeU32(static_cast<uint32_t>(value));
}

void FileStream_writeUnsignedInt(MethodEnv* /*env*/, FileStreamObject* self, uint32_t value) {
    fileStreamWritable(self).writeU32(value);
}

void FileStream_writeFloat(MethodEnv* /*env*/, FileStreamObject* self, double value) { fileStreamWritable(self).writeFloat(value); }

void FileStream_writeDouble(MethodEnv* /*env*/, FileStreamObject* self, double value) { fileStreamWritable(self).writeDouble(value); }

void FileStream_writeMultiByte(MethodEnv* env, FileStreamObject* self, String* value, String* charSet) {
    SyncFileIOStream& stream = fileStreamWritable(self);
    // The value is checked before the charset, so with both null the error names "value". Nothing
    // has been written at that point.
    StreamSettings::requireNonNull(stream, value, "value");
    StreamSettings::requireNonNull(stream, charSet, "charSet");
    MultiByteText::write(*env->toplevel(), stream, value, charSet);
}

void FileStream_writeUTF(MethodEnv* /*env*/, FileStreamObject* self, String* value) {
    SyncFileIOStream& stream = fileStreamWritable(self);
    StreamSettings::requireNonNull(stream, value, "value");
    stream.writeUTF(value);
}

void FileStream_writeUTFBytes(MethodEnv* /*env*/, FileStreamObject* self, String* value) {
    SyncFileIOStream& stream = fileStreamWritable(self);
    StreamSettings::requireNonNull(stream, value, "value");
    stream.writeUTFBytes(value);
}

void FileStream_writeObject(MethodEnv* env, FileStreamObject* self, Atom value) {
    // Unlike the string writers, this has no null check: the atom goes to the serializer whatever
    // it holds.
    ObjectSerialization::writeObject(*env->toplevel(), fileStreamWritable(self), value);
}

}  // namespace vexcore
