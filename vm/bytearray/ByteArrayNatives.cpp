// The native methods of lumio.utils::ByteArray.
#include <atomic>

#include "builtin_glue.h"
#include "vm/bytearray/ByteArrayClass.h"
#include "vm/bytearray/ByteArrayCompression.h"
#include "vm/bytearray/ByteArrayLimits.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/bytearray/MultiByteText.h"
#include "vm/bytearray/ObjectSerialization.h"
#include "vm/bytearray/StreamSettings.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The array a ByteArray argument names; TypeError 2007 naming "bytes" for null.
ByteArray& bytesArgument(ByteArray& self, Atom bytes) {
    // self serves only to raise the error. The array returned may be self again, when a script
    // passes an array to its own method.
    ByteArrayObject* object = ByteArrayObject::fromAtom(bytes);
    StreamSettings::requireNonNull(self, object, "bytes");
    return object->array();
}

}  // namespace

// ---- Reads -------------------------------------------------------------------------------------------

bool ByteArray_readBoolean(MethodEnv*, ByteArrayObject* self) { return self->array().readBoolean(); }

// The cast to 8 bits gives the sign: a byte of 0xFF is -1 here and 255 from readUnsignedByte.
int32_t ByteArray_readByte(MethodEnv*, ByteArrayObject* self) { return static_cast<int8_t>(self->array().readU8()); }

uint32_t ByteArray_readUnsignedByte(MethodEnv*, ByteArrayObject* self) { return self->array().readU8(); }

int32_t ByteArray_readShort(MethodEnv*, ByteArrayObject* self) {
    // readU16 applies the stream's byte order before the cast gives the sign. The bytes FF FE are
    // 0xFFFE, or -2, in big-endian order, and 0xFEFF, or -257, in little-endian order.
    return static_cast<int16_t>(self->array().readU16());
}

uint32_t ByteArray_readUnsignedShort(MethodEnv*, ByteArrayObject* self) { return self->array().readU16(); }

// Same 32 bits as readUnsignedInt, read as signed: 0xFFFFFFFF is -1 here and 4294967295 there.
int32_t ByteArray_readInt(MethodEnv*, ByteArrayObject* self) { return static_cast<int32_t>(self->array().readU32()); }

uint32_t ByteArray_readUnsignedInt(MethodEnv*, ByteArrayObject* self) { return self->array().readU32(); }

// Widening to double is exact, so a stored float nearest to 0.1 reaches the script as about
// 0.100000001490116, not as 0.1.
double ByteArray_readFloat(MethodEnv*, ByteArrayObject* self) { return self->array().readFloat(); }

double ByteArray_readDouble(MethodEnv*, ByteArrayObject* self) { return self->array().readDouble(); }

String* ByteArray_readUTF(MethodEnv*, ByteArrayObject* self) { return self->array().readUTF(); }

String* ByteArray_readUTFBytes(MethodEnv*, ByteArrayObject* self, uint32_t length) {
    return self->array().readUTFBytes(length);
}

String* ByteArray_readMultiByte(MethodEnv*, ByteArrayObject* self, uint32_t length, String* charSet) {
    // Checked before any byte is read, so a null charSet leaves the position where it was.
    StreamSettings::requireNonNull(self->array(), charSet, "charSet");
    return MultiByteText::read(self->scriptToplevel(), self->array(), length, charSet);
}

void ByteArray_readBytes(MethodEnv*, ByteArrayObject* self, Atom bytes, uint32_t offset, uint32_t length) {
    ByteArray& target = bytesArgument(self->array(), bytes);
    // A length of 0 is passed on as it is, whereas writeBytes replaces it with the rest of the
    // source before its call.
    self->array().readBytes(target, offset, length);
}

Atom ByteArray_readObject(MethodEnv*, ByteArrayObject* self) {
    return ObjectSerialization::readObject(self->scriptToplevel(), self->array());
}

// ---- Writes ------------------------------------------------------------------------------------------

void ByteArray_writeBoolean(MethodEnv*, ByteArrayObject* self, bool value) { self->array().writeBoolean(value); }

void ByteArray_writeByte(MethodEnv*, ByteArrayObject* self, int32_t value) {
    // The cast keeps the bit pattern: -1 arrives as 0xFFFFFFFF and 255 as 0x000000FF, which agree
    // in their low 8 bits.
    self->array().writeU8(static_cast<uint32_t>(value));
}

void ByteArray_writeShort(MethodEnv*, ByteArrayObject* self, int32_t value) {
    self->array().writeU16(static_cast<uint32_t>(value));
}

void ByteArray_writeInt(MethodEnv*, ByteArrayObject* self, int32_t value) {
    self->array().writeU32(static_cast<uint32_t>(value));
}

void ByteArray_writeUnsignedInt(MethodEnv*, ByteArrayObject* self, uint32_t value) { self->array().writeU32(value); }

void ByteArray_writeFloat(MethodEnv*, ByteArrayObject* self, double value) { self->array().writeFloat(value); }

void ByteArray_writeDouble(MethodEnv*, ByteArrayObject* self, double value) { self->array().writeDouble(value); }

void ByteArray_writeUTF(MethodEnv*, ByteArrayObject* self, String* value) {
    StreamSettings::requireNonNull(self->array(), value, "value");
    self->array().writeUTF(value);
}

void ByteArray_writeUTFBytes(MethodEnv*, ByteArrayObject* self, String* value) {
    StreamSettings::requireNonNull(self->array(), value, "value");
    self->array().writeUTFBytes(value);
}

void ByteArray_writeMultiByte(MethodEnv*, ByteArrayObject* self, String* value, String* charSet) {
    // With both arguments null, the error names "value", as this check comes first. Both run
    // before anything is written.
    StreamSettings::requireNonNull(self->array(), value, "value");
    StreamSettings::requireNonNull(self->array(), charSet, "charSet");
    MultiByteText::write(self->scriptToplevel(), self->array(), value, charSet);
}

void ByteArray_writeBytes(MethodEnv*, ByteArrayObject* self, Atom bytes, uint32_t offset, uint32_t length) {
    ByteArray& source = bytesArgument(self->array(), bytes);
    // A length of 0 is the rest of the source, in 32 bits: an offset past its end leaves a huge
    // length that the range check refuses.
    if (length == 0) length = source.length() - offset;
    // With a 10-byte source and a length of 0, offset 4 gives 6, offset 10 gives 0 and offset 12
    // wraps to 0xFFFFFFFE. The length was read before the write, so an array written into itself
    // contributes only the bytes it had beforehand.
    self->array().writeBytes(source, offset, length);
}

void ByteArray_writeObject(MethodEnv*, ByteArrayObject* self, Atom object) {
    // The atom goes to the serializer without a null check here, unlike the strings of the text
    // writers.
    ObjectSerialization::writeObject(self->scriptToplevel(), self->array(), object);
}

// ---- Accessors ---------------------------------------------------------------------------------------

uint32_t ByteArray_get_bytesAvailable(MethodEnv*, ByteArrayObject* self) { return self->array().available(); }

uint32_t ByteArray_get_objectEncoding(MethodEnv*, ByteArrayObject* self) { return self->array().objectEncoding(); }

void ByteArray_set_objectEncoding(MethodEnv*, ByteArrayObject* self, uint32_t encoding) {
    StreamSettings::setObjectEncoding(self->array(), encoding);
}

String* ByteArray_get_endian(MethodEnv*, ByteArrayObject* self) { return StreamSettings::endianName(self->array()); }

void ByteArray_set_endian(MethodEnv*, ByteArrayObject* self, String* name) {
    StreamSettings::setEndianByName(self->array(), name);
}

uint32_t ByteArray_get_length(MethodEnv*, ByteArrayObject* self) { return self->array().length(); }

void ByteArray_set_length(MethodEnv*, ByteArrayObject* self, uint32_t length) {
    // The script variant selects a different growth rule from setLength: a length of 10 on an
    // empty array gives a capacity of exactly 10, not the 4096 floor.
    self->array().setLengthFromScript(length);
}

uint32_t ByteArray_get_position(MethodEnv*, ByteArrayObject* self) { return self->array().position(); }

void ByteArray_set_position(MethodEnv*, ByteArrayObject* self, uint32_t position) {
    // No range check: with length 10 and position 20, bytesAvailable is 0 and a one-byte read
    // raises EOFError, while a one-byte write extends the length to 21 with zeros in the gap.
    self->array().setPosition(position);
}

bool ByteArray_get_shareable(MethodEnv*, ByteArrayObject* self) { return self->array().isShareable(); }

void ByteArray_set_shareable(MethodEnv*, ByteArrayObject* self, bool shareable) {
    // The native-use test precedes the look at the value, so assigning false raises as well while
    // that flag is set. Otherwise false is ignored.
    ByteArray& array = self->array();
    // 1. This VM allows shareable arrays. 2. Bytes in another API's exclusive use stay private.
    if (array.isInNativeUse()) array.throwError(StreamErrorKind::kArgumentError, ErrorId::SharedByteArrayNotAccepted);
    // 3. A shareable array stays shareable.
    if (shareable) array.setShareable(true);
}

uint32_t ByteArray_static_get_defaultObjectEncoding(MethodEnv* env, ClassClosure*) {
    // The class object comes from the toplevel, not from the closure argument, so this reads the
    // same value that createByteArrayInstance gives to instances of subclasses.
    return ByteArrayClass::of(*env->toplevel()).defaultObjectEncoding();
}

void ByteArray_static_set_defaultObjectEncoding(MethodEnv* env, ClassClosure*, uint32_t encoding) {
    // Arrays that already exist keep their encoding, since each takes the default once, at
    // creation.
    ByteArrayClass::of(*env->toplevel()).setDefaultObjectEncoding(encoding);
}

// ---- Whole-array operations --------------------------------------------------------------------------

void ByteArray_clear(MethodEnv*, ByteArrayObject* self) {
    // Clearing comes first because it can raise, as for domain memory; the position is then still
    // the old one. clear itself does not move the position.
    self->array().clear();
    self->array().setPosition(0);
}

void ByteArray__compress(MethodEnv*, ByteArrayObject* self, String* algorithm) {
    // A null or unknown name is left for ByteArrayCompression to raise.
    ByteArrayCompression::compress(self->array(), algorithm);
}

void ByteArray__uncompress(MethodEnv*, ByteArrayObject* self, String* algorithm) {
    ByteArrayCompression::uncompress(self->array(), algorithm);
}

String* ByteArray__toString(MethodEnv*, ByteArrayObject* self) { return self->bytesAsText(); }

// Stores newValue only if the word equals expectedValue, and returns what the word held before.
// The caller knows the swap happened when the result equals expectedValue.
int32_t ByteArray_atomicCompareAndSwapIntAt(MethodEnv*, ByteArrayObject* self, int32_t byteIndex,
                                            int32_t expectedValue, int32_t newValue) {
    ByteArray& array = self->array();
    // 1. A whole aligned word inside the length.
    const int64_t length = array.length();
    // The length is held in 64 bits, so lengths above the int32 range compare correctly with the
    // signed index. A length of 10 allows indexes 0 and 4: 6 is unaligned and 8 would run past the
    // end.
    if (length < 4 || byteIndex < 0 || byteIndex > length - 4 || byteIndex % 4 != 0) {
        array.throwError(StreamErrorKind::kRangeError, ErrorId::InvalidRange);
    }
    // 2. Private bytes; 3. one atomic step in the machine's byte order, with a full barrier.
    auto* word = reinterpret_cast<int32_t*>(array.dataForWrite() + byteIndex);
    // compare_exchange_strong overwrites seen with the actual word on a mismatch and leaves it
    // alone on a swap. If the word is 7 and 5 was expected, seen becomes 7 and nothing is stored.
    // Copy-on-write bytes have been made private by then, even when the comparison fails.
    int32_t seen = expectedValue;
    std::atomic_ref<int32_t>(*word).compare_exchange_strong(seen, newValue, std::memory_order_seq_cst);
    // 4. The expected value after a swap, else the word as it was.
    return seen;
}

int32_t ByteArray_atomicCompareAndSwapLength(MethodEnv* env, ByteArrayObject* self, int32_t expectedLength,
                                             int32_t newLength) {
    // The domain memory test comes before the comparison, so a newLength below 1024 raises on
    // subscribed bytes even when expectedLength does not match.
    ByteArray& array = self->array();
    // 1. Domain memory keeps its minimum (the plain Error class here).
    if (static_cast<uint32_t>(newLength) < bytearraylimits::kMinimumSubscribedLength && array.hasSubscribers()) {
        // The comparison is unsigned, so a newLength of -1 counts as 0xFFFFFFFF and does not raise
        // here. If the expected length matches, setLengthFromScript refuses it with MemoryError
        // 1000.
        env->toplevel()->throwError(ErrorId::InvalidRange);
    }
    // 2. The length read; 3. replaced when it is the expected one.
    const uint32_t current = array.length();
    // On a mismatch nothing changes, and the caller sees the actual length in the result.
    if (current == static_cast<uint32_t>(expectedLength)) array.setLengthFromScript(static_cast<uint32_t>(newLength));
    // Lengths from 0x80000000 up come back negative. Passing such a result back as expectedLength
    // still matches, because the cast above restores the same 32 bits.
    return static_cast<int32_t>(current);
}

}  // namespace vexcore
