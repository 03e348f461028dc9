/*
 * Locates one face's table directory in a plain font file or a collection and looks up tables in
 * it. findTable reruns parseSfntHeader for collections to get the directory offset, while a plain
 * file's directory starts at 0 and its face index is ignored.
 */
#include "text/fonts/SfntHeader.h"

#include "text/fonts/FontTag.h"

namespace lumio::fonts {

namespace {

bool isAcceptedVersion(uint32_t version) {
    return version == 0x00010000 || version == fontTag("OTTO") || version == fontTag("true") ||
           version == fontTag("typ1");
}

}  // namespace

SfntHeader parseSfntHeader(FontStatus* status, const FileReader& file, uint32_t face) {
    SfntHeader header;
    if (failed(status)) return header;
    uint32_t first = file.readU32(status, 0);
    uint32_t version = first;
    if (first == fontTag("ttcf")) {
        header.isCollection = true;
        header.faceCount = file.readU32(status, 8);
        // Face 2 has its offset at 12 + 4 * 2 = 20. A face past the count leaves directoryOffset
        // 0, so the version read next is the collection tag again and is not accepted.
        if (face < header.faceCount) header.directoryOffset = file.readU32(status, 12 + 4 * uint64_t{face});
        version = file.readU32(status, header.directoryOffset);
    } else {
        header.faceCount = 1;
    }
    if (isAcceptedVersion(version)) {
        header.faceIndex = face;
        header.version = version;
        header.tableCount = file.readU16(status, uint64_t{header.directoryOffset} + 4);
    }
    return header;
}

TableRecord findTable(FontStatus* status, const FileReader& file, bool isCollection, uint32_t face, uint32_t tag) {
    TableRecord found;
    uint64_t directory = isCollection ? parseSfntHeader(status, file, face).directoryOffset : 0;
    uint16_t count = file.readU16(status, directory + 4);
    for (uint32_t i = 0; i < count && !failed(status); ++i) {
        uint64_t record = directory + 12 + 16 * uint64_t{i};
        if (file.readU32(status, record) != tag) continue;
        found.tag = tag;
        found.offset = file.readU32(status, record + 8);
        found.length = file.readU32(status, record + 12);
        break;
    }
    // A read can fail after the tag was stored, so the partial record is cleared.
    if (failed(status)) found = TableRecord{};
    return found;
}

}  // namespace lumio::fonts
