/*
 * Walks the naming table's records in place, without copying: parseNameHeader checks that the
 * record array fits, readRecord decodes one record and bounds its string, and forEachName and
 * findName share both. The strings they hand out point into the caller's bytes, so those bytes
 * must outlive every use of them. Record lengths count bytes, and decodeNameString turns such a
 * string into UTF-16 units as a separate step.
 */
#include "text/fonts/NameTable.h"

namespace lumio::fonts {

namespace {

constexpr FontStatus kShortTable = fontCode(89, FontComponent::NamingTable, FailureKind::InvalidData);
constexpr FontStatus kStringBeyondWalk = fontCode(138, FontComponent::NamingTable, FailureKind::InvalidData);
constexpr FontStatus kStringBeyondFind = 7;
// Pins the packed numbers, so a change to fontCode or its enums that would alter a reported status
// stops the build. For example, 89 * 65536 + 19719 = 5852423.
static_assert(kShortTable == 5852423 && kStringBeyondWalk == 9063687);

constexpr size_t kHeaderSize = 6;
constexpr size_t kRecordSize = 12;

// Unicode values of the Mac OS Roman bytes 0x80-0xFF.
constexpr uint16_t kMacRoman[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1,
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF,
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211,
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA,
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

uint16_t u16At(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// The record's fields and string; false (text null) when the string ends beyond the table.
bool readRecord(NameBytes names, const NameHeader& header, uint32_t i, NameRecord& record) {
    // Reads 12 bytes without a check here: i must be below header.count, whose whole record array
    // parseNameHeader has already bounded.
    const uint8_t* r = header.records + kRecordSize * i;
    record = {u16At(r), u16At(r + 2), u16At(r + 4), u16At(r + 6), nullptr, u16At(r + 8)};
    size_t start = size_t{header.storageOffset} + u16At(r + 10);
    // start is tested first so that the subtraction cannot wrap. In a 50-byte table with start 40,
    // a length of 10 fits and 11 fails. The numeric fields are already filled by then, which lets
    // callers filter on them before they treat a bad string as a failure.
    if (start > names.length || record.length > names.length - start) return false;
    record.text = names.data + start;
    return true;
}

}  // namespace

bool parseNameHeader(FontStatus* status, NameBytes names, NameHeader& header) {
    if (!names.data || names.length < kHeaderSize) {
        setFontStatus(status, kShortTable);
        return false;
    }
    header.count = u16At(names.data + 2);
    header.storageOffset = u16At(names.data + 4);
    // Three records need 3 * 12 + 6 = 42 bytes. After a failure here count and storageOffset are
    // already overwritten but records is not, so the header is usable only on true.
    if (names.length < header.count * kRecordSize + kHeaderSize) {
        setFontStatus(status, kShortTable);
        return false;
    }
    header.records = names.data + kHeaderSize;
    return true;
}

int forEachName(FontStatus* status, NameBytes names, uint16_t nameId, NameVisitor visitor, void* context) {
    NameHeader header;
    // A table that cannot be parsed also answers 1; the status, not the result, tells it apart
    // from a completed walk.
    if (!parseNameHeader(status, names, header)) return 1;
    for (uint32_t i = 0; i < header.count; ++i) {
        NameRecord record;
        bool inside = readRecord(names, header, i, record);
        // The filter comes before the bounds result, so a bad string under another name id is
        // skipped without a status. With kAnyNameId the first bad string ends the walk.
        if (nameId != kAnyNameId && record.nameId != nameId) continue;
        if (!inside) {
            setFontStatus(status, kStringBeyondWalk);
            break;
        }
        if (visitor(record, context) == 0) return 0;
    }
    return 1;
}

const uint8_t* findName(NameBytes names, FontStatus* status, uint16_t platform, uint16_t encoding, uint16_t language,
                        uint16_t nameId, uint16_t* outLength) {
    NameHeader header;
    if (failed(status) || !parseNameHeader(status, names, header)) return nullptr;
    for (uint32_t i = 0; i < header.count; ++i) {
        NameRecord record;
        bool inside = readRecord(names, header, i, record);
        if (record.platform != platform || record.encoding != encoding || record.language != language ||
            record.nameId != nameId) {
            continue;
        }
        // The first full match decides: if its string is out of bounds the search fails, and a
        // later duplicate record is not tried.
        if (!inside) {
            setFontStatus(status, kStringBeyondFind);
            return nullptr;
        }
        if (outLength) *outLength = record.length;
        return record.text;
    }
    return nullptr;
}

size_t decodeNameString(const uint8_t* bytes, size_t length, bool singleByte, uint16_t* out, size_t capacity) {
    // An odd trailing byte of a UTF-16 string is dropped: 7 bytes give 3 units.
    size_t count = singleByte ? length : length / 2;
    // A null out or too small a capacity turns the call into a size query, so a caller can ask
    // first and allocate afterwards.
    if (count < 1 || count > capacity || !out) return count;
    for (size_t i = 0; i < count; ++i) {
        if (singleByte) {
            // Byte 0x8A, for instance, takes entry 10 and becomes 0x00E4.
            out[i] = bytes[i] < 0x80 ? bytes[i] : kMacRoman[bytes[i] - 0x80];
        } else {
            out[i] = u16At(bytes + 2 * i);
        }
    }
    return count;
}

}  // namespace lumio::fonts
