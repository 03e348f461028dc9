#pragma once

#include <cstdint>

#include "vm/bytearray/DataStreamBase.h"

namespace vexcore {

class ByteArray;
class String;

// The writing side of a byte stream: a stream class supplies write; the typed writes below put
// values out in the stream's byte order, with the same limits and error numbers for every stream.
class DataOutput : public virtual DataStreamBase {
public:
    // Writes count bytes from buffer (which may lie inside the stream's own bytes).
    virtual void write(const void* buffer, uint32_t count) = 0;
    ~DataOutput() override = default;

    void writeBoolean(bool value);
    void writeU8(uint32_t value);
    void writeU16(uint32_t value);
    void writeU32(uint32_t value);
    // The value rounded to single precision.
    void writeFloat(double value);
    void writeDouble(double value);
    // A 16-bit byte length, then the UTF-8 bytes; RangeError 2006 (nothing written) when the
    // UTF-8 form is longer than 65535 bytes.
    void writeUTF(const String* text);
    // The UTF-8 bytes only.
    void writeUTFBytes(const String* text);
    // length bytes (0: up to the end) of source from offset (clamped to its length).
    void writeBytes(ByteArray& source, uint32_t offset, uint32_t length);

protected:
    DataOutput() = default;
};

}  // namespace vexcore
