#pragma once

#include <cstddef>
#include <cstdint>

#include "text/fonts/FontStatus.h"

namespace lumio::fonts {

// The naming table, read from a byte range. A record is six big-endian u16 values (platform,
// encoding, language, name id, length, offset) after the 6-byte header.
struct NameBytes {
    const uint8_t* data;
    size_t length;
};

struct NameHeader {
    uint16_t count = 0;
    uint16_t storageOffset = 0;
    const uint8_t* records = nullptr;
};

bool parseNameHeader(FontStatus* status, NameBytes names, NameHeader& header);

struct NameRecord {
    uint16_t platform, encoding, language, nameId;
    const uint8_t* text;
    uint16_t length;
};

// Answers 0 to stop the walk.
using NameVisitor = int (*)(const NameRecord& record, void* context);
constexpr uint16_t kAnyNameId = 0xFFFF;

// Visits the records with nameId (every record for kAnyNameId) in order; 0 when a visitor stopped.
int forEachName(FontStatus* status, NameBytes names, uint16_t nameId, NameVisitor visitor, void* context);
// The string of the first record matching all four values, or null.
[[nodiscard]] const uint8_t* findName(NameBytes names, FontStatus* status, uint16_t platform, uint16_t encoding,
                                      uint16_t language, uint16_t nameId, uint16_t* outLength);
// UTF-16 code units of a name string: Mac OS Roman bytes with singleByte, else big-endian UTF-16.
// Writes only when the result fits capacity; returns the unit count either way.
size_t decodeNameString(const uint8_t* bytes, size_t length, bool singleByte, uint16_t* out, size_t capacity);

}  // namespace lumio::fonts
