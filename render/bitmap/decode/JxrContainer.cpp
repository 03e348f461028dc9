#include "render/bitmap/decode/JxrContainer.h"

namespace lumio {

namespace {

constexpr size_t kHeaderBytes = 8;
constexpr size_t kEntryBytes = 12;

// Entry types of the descriptive metadata.
constexpr uint16_t kTypeByte = 1;
constexpr uint16_t kTypeAscii = 2;
constexpr uint16_t kTypeShort = 3;

// The image's orientation: one value, below the eight orientations there are.
constexpr uint16_t kTagTransformation = 0xbc02;
constexpr uint32_t kOrientations = 8;

uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t readU32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// The type a descriptive metadata tag must have, and its value count (0: any count of text); 0 for
// other tags.
struct MetadataRule {
    uint16_t type;
    uint32_t count;
};

MetadataRule metadataRule(uint16_t tag) {
    switch (tag) {
        case 0x010d:  // document name
        case 0x010e:  // image description
        case 0x010f:  // equipment make
        case 0x0110:  // equipment model
        case 0x011d:  // page name
        case 0x0131:  // software
        case 0x0132:  // date and time
        case 0x013b:  // artist
        case 0x013c:  // host computer
        case 0x8298:  // copyright
            return {kTypeAscii, 0};
        case 0x0129: return {kTypeShort, 2};  // page number and page count
        case 0x4746:                          // rating stars
        case 0x4749:                          // rating value
            return {kTypeShort, 1};
        case 0x9c9b: return {kTypeByte, 0};  // caption: UTF-16 text
        default: return {0, 0};
    }
}

// Whether one directory entry is sound: an orientation of one value is one of the eight, and a
// descriptive metadata entry is of its type and count, its text inside the file and NUL-terminated.
// Other entries are jxrlib's to judge (an orientation of another count it refuses itself).
bool entryIsSound(const uint8_t* data, size_t length, const uint8_t* entry) {
    const uint16_t tag = readU16(entry);
    if (tag == kTagTransformation) return readU32(entry + 4) != 1 || readU32(entry + 8) < kOrientations;
    const MetadataRule rule = metadataRule(tag);
    if (rule.type == 0) return true;
    const uint16_t type = readU16(entry + 2);
    const uint32_t count = readU32(entry + 4);
    if (type != rule.type || (rule.count != 0 && count != rule.count)) return false;
    if (type == kTypeShort) return true;
    // Text of one byte a value: inside the entry up to four bytes, else at its offset.
    const uint64_t offset = readU32(entry + 8);
    if (count > 4 && offset + count > length) return false;
    const uint8_t* value = count > 4 ? data + offset : entry + 8;
    if (type == kTypeAscii) return count >= 1 && value[count - 1] == 0;
    return count >= 2 && count % 2 == 0 && value[count - 1] == 0 && value[count - 2] == 0;
}

}  // namespace

bool jxrContainerIsSound(const uint8_t* data, size_t length) {
    if (data == nullptr || length < kHeaderBytes || data[0] != 'I' || data[1] != 'I' || data[2] != 0xbc) return false;
    const uint64_t directory = readU32(data + 4);
    if (directory < kHeaderBytes || directory + 2 > length) return false;
    const uint16_t entries = readU16(data + directory);
    if (entries == 0 || directory + 2 + uint64_t{entries} * kEntryBytes > length) return false;
    for (uint16_t i = 0; i < entries; ++i) {
        if (!entryIsSound(data, length, data + directory + 2 + size_t{i} * kEntryBytes)) return false;
    }
    return true;
}

}  // namespace lumio
