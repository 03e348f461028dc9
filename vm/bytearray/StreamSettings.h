#pragma once

#include <cstdint>

namespace vexcore {

class DataStreamBase;
class String;

// The script accessors of a stream's byte order and object encoding, shared by ByteArray and the
// serialisers' stream objects so that each checks its arguments alike.
class StreamSettings {
public:
    // "littleEndian" or "bigEndian".
    [[nodiscard]] static String* endianName(DataStreamBase& stream);
    // null: TypeError 2007 naming "endian"; a name other than "bigEndian" or "littleEndian"
    // (spelled exactly): ArgumentError 2008 naming "type". Nothing changes on an error.
    static void setEndianByName(DataStreamBase& stream, const String* name);
    // 0 and 3 are stored; anything else: ArgumentError 2008 naming "objectEncoding".
    static void setObjectEncoding(DataStreamBase& stream, uint32_t encoding);
    // TypeError 2007 naming parameter when value is null.
    static void requireNonNull(DataStreamBase& stream, const void* value, const char* parameter);
};

}  // namespace vexcore
