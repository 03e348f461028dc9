#include "media/mp4/Mp4BoxReader.h"

namespace lumio::media {

uint64_t Mp4BoxReader::readBigEndian(uint32_t n) {
    uint8_t buffer[8];
    if (n > 8 || !bytes(buffer, n)) return 0;
    uint64_t value = 0;
    for (uint32_t index = 0; index < n; ++index) value = value << 8 | buffer[index];
    return value;
}

bool Mp4BoxReader::bytes(void* buffer, uint32_t count) {
    if (failed_) return false;
    uint32_t done = 0;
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

}  // namespace lumio::media
