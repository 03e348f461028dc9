#include "vm/bytearray/DataInput.h"

#include <bit>
#include <cstring>

#include "vm/bytearray/ByteArray.h"
#include "vm/bytearray/ByteBufferAllocator.h"
#include "vm/bytearray/ByteOrder.h"
#include "vm/bytearray/StreamHost.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

// Scratch bytes for one string read, freed however the read ends.
class ScratchBytes {
public:
    explicit ScratchBytes(std::size_t size) : bytes_(static_cast<uint8_t*>(ByteBufferAllocator::allocate(size))) {}
    ~ScratchBytes() { ByteBufferAllocator::release(bytes_); }
    ScratchBytes(const ScratchBytes&) = delete;
    ScratchBytes& operator=(const ScratchBytes&) = delete;
    [[nodiscard]] uint8_t* get() const { return bytes_; }

private:
    uint8_t* bytes_;
};

}  // namespace

bool DataInput::readBoolean() { return readU8() != 0; }

uint8_t DataInput::readU8() {
    uint8_t value = 0;
    read(&value, 1);
    return value;
}

uint16_t DataInput::readU16() {
    uint8_t bytes[2];
    read(bytes, sizeof bytes);
    return byteorder::loadU16(bytes, isLittleEndian());
}

uint32_t DataInput::readU32() {
    uint8_t bytes[4];
    read(bytes, sizeof bytes);
    return byteorder::loadU32(bytes, isLittleEndian());
}

float DataInput::readFloat() { return std::bit_cast<float>(readU32()); }

double DataInput::readDouble() {
    uint8_t bytes[8];
    read(bytes, sizeof bytes);
    return std::bit_cast<double>(byteorder::loadU64(bytes, isLittleEndian()));
}

String* DataInput::readUTFBytes(uint32_t length) {
    // 1. The bytes must be there (so the scratch below never outgrows the input).
    checkEOF(length);
    // 2. Scratch for the bytes and a terminating zero.
    if (length >= 0xFFFFFFFEu) throwMemoryError();
    ScratchBytes scratch(std::size_t{length} + 1);
    if (scratch.get() == nullptr) throwMemoryError();
    // 3. Exactly length bytes are consumed.
    read(scratch.get(), length);
    scratch.get()[length] = 0;
    // 4. A leading UTF-8 byte-order mark is skipped.
    const char* text = reinterpret_cast<const char*>(scratch.get());
    if (length > 2 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) text += 3;
    // 5. The text ends at the first zero byte; decoding is lenient.
    return toplevel().core().newStringUTF8(text, static_cast<int32_t>(std::strlen(text)), false);
}

String* DataInput::readUTF() { return readUTFBytes(readU16()); }

void DataInput::readBytes(ByteArray& target, uint32_t offset, uint32_t length) {
    // 1. A length of 0 means everything available.
    if (length == 0) length = available();
    // 2. The bytes must be there.
    checkEOF(length);
    // 3. The target range must fit 32 bits.
    const uint64_t end = uint64_t{offset} + length;
    if (end > UINT32_MAX) throwRangeError();
    // 4. The target grows to hold the range (a gap before offset reads as zeros).
    if (end >= target.length()) target.setLength(static_cast<uint32_t>(end));
    // 5. The bytes go straight into the target.
    if (length != 0) read(target.dataForWrite() + offset, length);
}

void DataInput::checkEOF(uint32_t count) {
    if (available() < count) throwEOFError();
}

void DataInput::throwEOFError() { toplevel().throwError(StreamErrorKind::kEOFError, ErrorId::EndOfFileHost); }

void DataInput::throwRangeError() { toplevel().throwError(StreamErrorKind::kRangeError, ErrorId::IndexOutOfBounds); }

void DataInput::throwMemoryError() { toplevel().throwError(StreamErrorKind::kMemoryError, ErrorId::OutOfMemory); }

}  // namespace vexcore
