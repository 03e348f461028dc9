#pragma once

#include "media/mp4/MediaDataSource.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace lumio::media {

// A box's header: its type, its whole size (0: the box runs to the end of the level holding it)
// and the header's own length, 8 bytes or 16 with a 64-bit size.
struct Mp4BoxHeader {
    enum class Status {
        kRead,
        kShort,    // the source ended inside the header
        kBadSize,  // smaller than its header, or running past the largest position
    };
    Status status = Status::kShort;
    uint32_t type = 0;
    uint64_t size = 0;
    int64_t length = 0;
};

// Big-endian fields read off a source, with one error flag that the first short read sets: the
// reads after it return 0 and change nothing, so a handler reads its fields and looks once.
class Mp4BoxReader {
public:
    Mp4BoxReader(MediaDataSource& source, const std::atomic<bool>& abort) : source_(source), abort_(abort) {}

    [[nodiscard]] MediaDataSource& source() const { return source_; }
    [[nodiscard]] bool failed() const { return failed_; }
    [[nodiscard]] bool aborted() const { return abort_.load(std::memory_order_relaxed); }

    // n bytes (at most 8) as an unsigned number.
    uint64_t readBigEndian(uint32_t n);
    uint32_t u8() { return static_cast<uint32_t>(readBigEndian(1)); }
    uint32_t u16() { return static_cast<uint32_t>(readBigEndian(2)); }
    uint32_t u32() { return static_cast<uint32_t>(readBigEndian(4)); }
    uint64_t u64() { return readBigEndian(8); }
    // count bytes into buffer.
    bool bytes(void* buffer, uint32_t count);
    // Moves on by count bytes; false when the source refused.
    [[nodiscard]] bool skip(int64_t count) { return source_.seek(count, MediaDataSource::SeekMode::kRelative); }
    [[nodiscard]] bool seekTo(int64_t position) { return source_.seek(position, MediaDataSource::SeekMode::kAbsolute); }
    [[nodiscard]] int64_t position();
    // Text up to a zero byte or maxCount bytes, whichever comes first; the zero is read but not kept.
    std::string readZeroTerminated(uint32_t maxCount);
    // The header of the box at position, where the source stands.
    Mp4BoxHeader readBoxHeader(int64_t position);

private:
    MediaDataSource& source_;
    const std::atomic<bool>& abort_;
    bool failed_ = false;
};

}  // namespace lumio::media
