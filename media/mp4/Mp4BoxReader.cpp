/*
 * Reads numbers, text and box headers off a source, each built from bytes(), which stops touching
 * the source once failed_ is set.
 */
#include "media/mp4/Mp4BoxReader.h"

namespace lumio::media {

uint64_t Mp4BoxReader::readBigEndian(uint32_t n) {
    uint8_t buffer[8];
    // A count above 8 gives 0 without setting failed_.
    if (n > 8 || !bytes(buffer, n)) return 0;
    uint64_t value = 0;
    for (uint32_t index = 0; index < n; ++index) value = value << 8 | buffer[index];
    return value;
}

bool Mp4BoxReader::bytes(void* buffer, uint32_t count) {
    if (failed_) return false;
    uint32_t done = 0;
    // A read that succeeds but delivers fewer bytes than asked counts as a failure too.
    if (!source_.read(buffer, count, done) || done != count) failed_ = true;
    return !failed_;
}

int64_t Mp4BoxReader::position() {
    int64_t position = 0;
    if (!source_.tell(position)) failed_ = true;
    return position;
}

std::string Mp4BoxReader::readZeroTerminated(uint32_t maxCount) {
    std::string text;
    for (uint32_t index = 0; index < maxCount; ++index) {
        uint8_t byte = 0;
        if (!bytes(&byte, 1) || byte == 0) break;
        text.push_back(static_cast<char>(byte));
    }
    return text;
}

Mp4BoxHeader Mp4BoxReader::readBoxHeader(int64_t position) {
    Mp4BoxHeader header;
    header.size = u32();
    header.type = u32();
    header.length = 8;
    if (header.size == 1) {
        header.size = u64();
        header.length = 16;
    }
    if (failed_) return header;
    // Subtracting position, rather than adding the size to it, keeps the test itself from
    // overflowing.
    const bool fits = header.size <= uint64_t(INT64_MAX) && static_cast<int64_t>(header.size) <= INT64_MAX - position;
    // Only a 32-bit size may be 0; a 64-bit one from 0 to 15 gives kBadSize.
    const bool holdsHeader = header.length == 8 ? header.size == 0 || header.size >= 8 : header.size >= 16;
    header.status = fits && holdsHeader ? Mp4BoxHeader::Status::kRead : Mp4BoxHeader::Status::kBadSize;
    return header;
}

}  // namespace lumio::media
