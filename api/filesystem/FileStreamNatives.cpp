// The natives of lumio.filesystem::FileStream: opening a file by its open flags, at once or on a worker,
// and the typed reads and writes of the shared byte-stream rules over the object's current stream, each
// after the stream's readable or writable check.
#include <cmath>
#include <string>

#include "api_glue.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/filesystem/AsyncFileIOStream.h"
#include "services/filesystem/FileOperations.h"
#include "api/filesystem/FileStreamObject.h"
#include "services/filesystem/PlatformFileManager.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/bytearray/MultiByteText.h"
#include "vm/bytearray/ObjectSerialization.h"
#include "vm/bytearray/StreamSettings.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

// The instance is allocated through the collector of its class object, so nothing here deletes it.
// The toplevel handed on is the one the synchronous stream raises its errors through.
ScriptObject* FileStreamObject::createInstance(ClassClosure* classObject) {
    auto& toplevel = static_cast<Toplevel&>(classObject->toplevel());
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits())
        FileStreamObject(instances, classObject->prototypePtr(), toplevel);
}

// The asynchronous stream is held by a plain pointer and told to let go, not deleted here. The
// synchronous one is a member and goes right after this body; its destructor writes a pending run
// and drops a failure.
FileStreamObject::~FileStreamObject() {
    if (async_ != nullptr) async_->abandon();
}

// With no file open this still returns the synchronous stream, whose flags are then 0, so callers
// need no null check and the open checks do the refusing. Don't keep the reference across another
// open.
FileIOStream& FileStreamObject::stream() {
    if (async_ != nullptr) return *async_;
    return sync_;
}

// The asynchronous stream is let go first because closeStream can raise. When its flush fails, it
// raises before the file is dropped: the synchronous stream stays open without the failed run, and
// the open that called this goes no further.
void FileStreamObject::releaseStreams() {
    if (async_ != nullptr) async_->abandon();
    sync_.closeStream();
}

// Only the pointer is stored, without ownership; asyncStreamDetached clears it. The settings are
// copied here because the setters reach just the synchronous stream and whichever stream is
// attached at that moment.
void FileStreamObject::attachAsyncStream(AsyncFileIOStream& stream) {
    async_ = &stream;
    stream.setEndian(sync_.endian());
    stream.setObjectEncoding(sync_.objectEncoding());
}

// The event type is ignored: the stream is told that something changed, not what.
void FileStreamObject::listenerAdded(String* /*type*/) {
    if (async_ != nullptr) async_->listenersChanged();
}

void FileStreamObject::listenerRemoved(String* /*type*/) {
    if (async_ != nullptr) async_->listenersChanged();
}

namespace {

// The ByteArray of an argument; TypeError 2007 naming "bytes" when it is null.
ByteArray& fileStreamBytes(FileIOStream& stream, Atom bytes) {
    ByteArrayObject* array = ByteArrayObject::fromAtom(bytes);
    // Has to come before the dereference below, as the array is still a pointer that may be null.
    StreamSettings::requireNonNull(stream, array, "bytes");
    return array->array();
}

// A stream opened by the application's content may be handed to other content: every use is checked
// as the open was.
FileIOStream& fileStreamInUse(MethodEnv* env, FileStreamObject* self) {
    // Runs before the stream is picked, so refused content gets the SecurityError whatever state
    // the stream is in.
    lumio::native::checkApplicationContent(*env->toplevel());
    return self->stream();
}

// Fixes the order of the checks for the reads: sandbox first, then open with read access, and only
// then whatever the calling native checks about its arguments.
FileIOStream& fileStreamReadable(MethodEnv* env, FileStreamObject* self) {
    FileIOStream& stream = fileStreamInUse(env, self);
    stream.requireReadable();
    return stream;
}

FileIOStream& fileStreamWritable(MethodEnv* env, FileStreamObject* self) {
    FileIOStream& stream = fileStreamInUse(env, self);
    stream.requireWritable();
    return stream;
}

// Counts of bytes given as Numbers: at or past 2^64 - 1 they are that, else their floor.
uint64_t fileStreamCount(double value) {
    // The literal rounds to 2^64 as a double, so the largest value that reaches the cast is 2^64 -
    // 2048, which fits. 3.7 becomes 3. The value must be 0 or more: a negative number or NaN has
    // no defined conversion to uint64_t.
    return value >= 18446744073709551615.0 ? UINT64_MAX : static_cast<uint64_t>(std::floor(value));
}

}  // namespace

// The previous stream is let go first (a failure to write the last bytes of a synchronous one is
// raised).
int32_t FileStream__open(MethodEnv* env, FileStreamObject* self, String* pathText, uint32_t flags) {
    lumio::native::checkApplicationContent(*env->toplevel());
    // The old file is closed before the new one is tried, so a failed open does not fall back to
    // it.
    self->releaseStreams();
    lumio::PlatformFileManager manager;
    int32_t error = 0;
    std::unique_ptr<lumio::PlatformFile> file = manager.openStreamFile(lumio::filePathText(pathText), flags, error);
    // The failure is returned as an error id, not raised; 0 is kept for success.
    if (!file) return error;
    // attach uses the file at once for its size and position, so it must not be null here. It also
    // resets the buffer and takes the start position from the file.
    self->syncStream().attach(std::move(file), flags);
    return 0;
}

// The file is opened on the stream's worker: its failures arrive as "ioError" events; a file it makes
// takes the backup flag.
void FileStream__openAsync(MethodEnv* env, FileStreamObject* self, String* pathText, uint32_t flags, double readAhead,
                           bool excludeFromBackup) {
    lumio::native::checkApplicationContent(*env->toplevel());
    self->releaseStreams();
    lumio::CorePlayer* player = lumio::filePlayer(*env->toplevel());
    // Without a player nothing could deliver the stream's events.
    if (player == nullptr) {
        // Raised after the release above, so the previous stream has already been let go.
        env->toplevel()->throwIOError(lumio::playerError(lumio::PlayerError::InsufficientSystemResources));
    }
    (void)AsyncFileIOStream::open(*self, *player, lumio::filePathText(pathText), flags, fileStreamCount(readAhead),
                                  excludeFromBackup);
}

// The value goes to the current stream and is not kept in this object; a later asynchronous open
// brings its own.
void FileStream__setReadAhead(MethodEnv* /*env*/, FileStreamObject* self, double readAhead) {
    self->stream().setReadAhead(fileStreamCount(readAhead));
}

// There is no open check, so closing twice raises nothing. A synchronous stream writes its pending
// bytes first and raises if that fails.
void FileStream_close(MethodEnv* env, FileStreamObject* self) { fileStreamInUse(env, self).closeStream(); }

// Needs write access, not just an open stream. With the position at 10, a 100-byte file is left
// with 10 bytes.
void FileStream_truncate(MethodEnv* env, FileStreamObject* self) { fileStreamWritable(env, self).truncate(); }

double FileStream_get_position(MethodEnv* env, FileStreamObject* self) {
    FileIOStream& stream = fileStreamInUse(env, self);
    stream.requireOpen();
    // A double holds whole numbers exactly up to 2^53; larger positions may be rounded.
    return static_cast<double>(stream.position());
}

// Negative and NaN positions are RangeError 2006; positions past 2^64 - 1 are that.
void FileStream_set_position(MethodEnv* env, FileStreamObject* self, double value) {
    // Written as a negated comparison so that NaN fails too; value < 0 would let it through to the
    // cast. It precedes the other checks, so a bad position is a RangeError even on a closed
    // stream.
    if (!(value >= 0)) env->toplevel()->throwRangeError(ErrorId::IndexOutOfBounds);
    FileIOStream& stream = fileStreamInUse(env, self);
    stream.requireOpen();
    // Fractions are cut, so 10.9 seeks to 10. The synchronous stream raises a file error for
    // positions past INT64_MAX.
    stream.setPosition(fileStreamCount(value));
}

// A stream opened without read access raises instead of answering 0. The synchronous stream caps
// the count at 4294967295, so with 5 GB left it reports that number.
uint32_t FileStream_get_bytesAvailable(MethodEnv* env, FileStreamObject* self) { return fileStreamReadable(env, self).available(); }

// The settings live in the synchronous stream and are copied into an attached asynchronous one.
String* FileStream_get_endian(MethodEnv* /*env*/, FileStreamObject* self) {
    // Answered from the synchronous stream even while an asynchronous one is attached, and without
    // an open check, so the setting can be read before any open.
    return StreamSettings::endianName(self->syncStream());
}

void FileStream_set_endian(MethodEnv* /*env*/, FileStreamObject* self, String* name) {
    StreamSettings::setEndianByName(self->syncStream(), name);
    // Hands the parsed value to the stream in use. Without an attached stream this is the same
    // object and the call just sets the value again.
    self->stream().setEndian(self->syncStream().endian());
}

uint32_t FileStream_get_objectEncoding(MethodEnv* /*env*/, FileStreamObject* self) {
    return self->syncStream().objectEncoding();
}

void FileStream_set_objectEncoding(MethodEnv* /*env*/, FileStreamObject* self, uint32_t encoding) {
    StreamSettings::setObjectEncoding(self->syncStream(), encoding);
    // Needed so that an asynchronous stream already attached follows the change; attachAsyncStream
    // copies the setting only once.
    self->stream().setObjectEncoding(encoding);
}

// ---- Reads ---------------------------------------------------------------------------------------------

void FileStream_readBytes(MethodEnv* env, FileStreamObject* self, Atom bytes, uint32_t offset, uint32_t length) {
    // The stream is checked before the argument: on a closed stream a null array still gives the
    // IOError, not the TypeError.
    FileIOStream& stream = fileStreamReadable(env, self);
    stream.readBytes(fileStreamBytes(stream, bytes), offset, length);
}

bool FileStream_readBoolean(MethodEnv* env, FileStreamObject* self) { return fileStreamReadable(env, self).readBoolean(); }

int32_t FileStream_readByte(MethodEnv* env, FileStreamObject* self) {
    // The byte arrives unsigned and the cast restores its sign: 0xFF gives -1 here and 255 from
    // readUnsignedByte.
    return static_cast<int8_t>(fileStreamReadable(env, self).readU8());
}

uint32_t FileStream_readUnsignedByte(MethodEnv* env, FileStreamObject* self) { return fileStreamReadable(env, self).readU8(); }

int32_t FileStream_readShort(MethodEnv* env, FileStreamObject* self) {
    // Sign-extends from 16 bits: 0xFFFE gives -2 here and 65534 from readUnsignedShort.
    return static_cast<int16_t>(fileStreamReadable(env, self).readU16());
}

uint32_t FileStream_readUnsignedShort(MethodEnv* env, FileStreamObject* self) { return fileStreamReadable(env, self).readU16(); }

int32_t FileStream_readInt(MethodEnv* env, FileStreamObject* self) {
    // The same 32 bits read as signed: 0xFFFFFFFF gives -1 here and 4294967295 from
    // readUnsignedInt.
    return static_cast<int32_t>(fileStreamReadable(env, self).readU32());
}

uint32_t FileStream_readUnsignedInt(MethodEnv* env, FileStreamObject* self) { return fileStreamReadable(env, self).readU32(); }

double FileStream_readFloat(MethodEnv* env, FileStreamObject* self) { return fileStreamReadable(env, self).readFloat(); }

double FileStream_readDouble(MethodEnv* env, FileStreamObject* self) { return fileStreamReadable(env, self).readDouble(); }

String* FileStream_readMultiByte(MethodEnv* env, FileStreamObject* self, uint32_t length, String* charSet) {
    FileIOStream& stream = fileStreamReadable(env, self);
    // Checked before the read starts, so a null charset consumes no bytes.
    StreamSettings::requireNonNull(stream, charSet, "charSet");
    return MultiByteText::read(*env->toplevel(), stream, length, charSet);
}

String* FileStream_readUTF(MethodEnv* env, FileStreamObject* self) { return fileStreamReadable(env, self).readUTF(); }

String* FileStream_readUTFBytes(MethodEnv* env, FileStreamObject* self, uint32_t length) {
    return fileStreamReadable(env, self).readUTFBytes(length);
}

Atom FileStream_readObject(MethodEnv* env, FileStreamObject* self) {
    // The readable check is an argument of this call, so it finishes before any decoding begins.
    return ObjectSerialization::readObject(*env->toplevel(), fileStreamReadable(env, self));
}

// ---- Writes --------------------------------------------------------------------------------------------

void FileStream_writeBytes(MethodEnv* env, FileStreamObject* self, Atom bytes, uint32_t offset, uint32_t length) {
    FileIOStream& stream = fileStreamWritable(env, self);
    ByteArray& source = fileStreamBytes(stream, bytes);
    // A length of 0 is the rest of the source, in 32 bits.
    if (length == 0) length = source.length() - offset;
    // For a 100-byte source and an offset of 40, a length of 0 has become 60 by now. An offset of
    // 12 into 10 bytes wraps to 4294967294.
    stream.writeBytes(source, offset, length);
}

void FileStream_writeBoolean(MethodEnv* env, FileStreamObject* self, bool value) { fileStreamWritable(env, self).writeBoolean(value); }

void FileStream_writeByte(MethodEnv* env, FileStreamObject* self, int32_t value) {
    // The cast keeps the bits, so -1 is passed as 4294967295; cutting it to one byte is left to
    // writeU8.
    fileStreamWritable(env, self).writeU8(static_cast<uint32_t>(value));
}

void FileStream_writeShort(MethodEnv* env, FileStreamObject* self, int32_t value) {
    fileStreamWritable(env, self).writeU16(static_cast<uint32_t>(value));
}

void FileStream_writeInt(MethodEnv* env, FileStreamObject* self, int32_t value) {
    // Signed and unsigned writes share writeU32: -1 here and 4294967295 in writeUnsignedInt pass
    // the same bits.
    fileStreamWritable(env, self).writeU32(static_cast<uint32_t>(value));
}

void FileStream_writeUnsignedInt(MethodEnv* env, FileStreamObject* self, uint32_t value) {
    fileStreamWritable(env, self).writeU32(value);
}

void FileStream_writeFloat(MethodEnv* env, FileStreamObject* self, double value) { fileStreamWritable(env, self).writeFloat(value); }

void FileStream_writeDouble(MethodEnv* env, FileStreamObject* self, double value) { fileStreamWritable(env, self).writeDouble(value); }

void FileStream_writeMultiByte(MethodEnv* env, FileStreamObject* self, String* value, String* charSet) {
    FileIOStream& stream = fileStreamWritable(env, self);
    // Both arguments are checked before anything is written, so a refused call leaves no partial
    // text in the stream. When both are null, the error names "value".
    StreamSettings::requireNonNull(stream, value, "value");
    StreamSettings::requireNonNull(stream, charSet, "charSet");
    MultiByteText::write(*env->toplevel(), stream, value, charSet);
}

void FileStream_writeUTF(MethodEnv* env, FileStreamObject* self, String* value) {
    FileIOStream& stream = fileStreamWritable(env, self);
    // Follows the writable check, so a null value on a stream without write access raises the
    // IOError.
    StreamSettings::requireNonNull(stream, value, "value");
    stream.writeUTF(value);
}

void FileStream_writeUTFBytes(MethodEnv* env, FileStreamObject* self, String* value) {
    FileIOStream& stream = fileStreamWritable(env, self);
    StreamSettings::requireNonNull(stream, value, "value");
    stream.writeUTFBytes(value);
}

void FileStream_writeObject(MethodEnv* env, FileStreamObject* self, Atom value) {
    // As in readObject, the access check completes before the value is looked at, so a refused
    // stream starts no serialization.
    ObjectSerialization::writeObject(*env->toplevel(), fileStreamWritable(env, self), value);
}

}  // namespace vexcore
