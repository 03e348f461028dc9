#pragma once

#include <cstdint>

#include "vm/bytearray/DataStreamBase.h"

namespace vexcore {

class ByteArray;
class String;

// The reading side of a byte stream. A stream class supplies two primitives (available and
// read); the typed reads below turn them into values in the stream's byte order, with the same
// limits and error numbers for every stream.
class DataInput : public virtual DataStreamBase {
public:
    // Bytes that can be read now.
    [[nodiscard]] virtual uint32_t available() const = 0;
    // Copies exactly count bytes into buffer, or raises the stream's own error.
    virtual void read(void* buffer, uint32_t count) = 0;
    ~DataInput() override = default;

    [[nodiscard]] bool readBoolean();
    [[nodiscard]] uint8_t readU8();
    [[nodiscard]] uint16_t readU16();
    [[nodiscard]] uint32_t readU32();
    [[nodiscard]] float readFloat();
    [[nodiscard]] double readDouble();
    // length bytes as UTF-8 text: a leading byte-order mark is skipped (when length > 2), the
    // text ends at the first zero byte (the bytes after it are consumed), bad sequences are
    // decoded leniently.
    [[nodiscard]] String* readUTFBytes(uint32_t length);
    // A 16-bit byte length in the stream's byte order, then that many bytes as readUTFBytes.
    [[nodiscard]] String* readUTF();
    // length bytes (0: all available) into target at offset, extending the target as needed.
    void readBytes(ByteArray& target, uint32_t offset, uint32_t length);

    // EOFError 2030 when fewer than count bytes are available.
    void checkEOF(uint32_t count);
    [[noreturn]] void throwEOFError();
    [[noreturn]] void throwRangeError();
    [[noreturn]] void throwMemoryError();

protected:
    DataInput() = default;
};

}  // namespace vexcore
