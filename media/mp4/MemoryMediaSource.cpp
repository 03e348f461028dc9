#include "media/mp4/MemoryMediaSource.h"

#include <cstring>

namespace lumio::media {

bool MemoryMediaSource::seek(int64_t offset, SeekMode mode) {
    const int64_t base = mode == SeekMode::kAbsolute ? 0 : position_;
    if ((offset < 0 && base + offset < 0) || (offset > 0 && offset > INT64_MAX - base)) return false;
    // Positions past the data are allowed, as in a file: reads there fail.
    position_ = base + offset;
    return true;
}

bool MemoryMediaSource::read(void* buffer, uint32_t count, uint32_t& done) {
    done = 0;
    if (position_ > static_cast<int64_t>(present_) || count > static_cast<int64_t>(present_) - position_) return false;
    if (count != 0) std::memcpy(buffer, bytes_ + position_, count);
    position_ += count;
    done = count;
    return true;
}

}  // namespace lumio::media
