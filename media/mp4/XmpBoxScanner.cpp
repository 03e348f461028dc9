/*
 * Walks the top-level boxes of a source from offset 0, jumping from box end to box end, until the
 * wanted uuid box has been copied out. Each call starts over and keeps nothing of an earlier walk
 * but the done flag, which turns further calls away. A read that fails ends the call with that
 * flag clear, so the caller can try again.
 */
#include "media/mp4/XmpBoxScanner.h"

#include "media/mp4/MediaDataSource.h"
#include "media/mp4/Mp4BoxReader.h"
#include "media/mp4/Mp4Model.h"

#include <cstring>

namespace lumio::media {

namespace {

constexpr int64_t kMaxXmpBytes = 67108863;
constexpr uint8_t kXmpUuid[16] = {0xbe, 0x7a, 0xcf, 0xcb, 0x97, 0xa9, 0x42, 0xe8,
                                  0x9c, 0x71, 0x99, 0x94, 0x91, 0xe3, 0xaf, 0xac};

}  // namespace

bool XmpBoxScanner::scan(MediaDataSource& source, const std::atomic<bool>& abort, int64_t lengthLimit) {
    if (done_) return false;
    xmp_.clear();
    found_ = false;
    int64_t levelEnd = 0;
    if (!source.seek(0, MediaDataSource::SeekMode::kAbsolute) || !source.length(levelEnd)) return false;
    Mp4BoxReader reader(source, abort);
    bool afterMovie = false;
    for (;;) {
        if (reader.aborted()) return false;
        const int64_t position = reader.position();
        if (reader.failed()) return false;
        // A negative limit means none. With a limit of 1000, a box starting at 999 or later is not
        // looked at and the search is over for good.
        if (lengthLimit >= 0 && position >= lengthLimit - 1) {
            done_ = true;
            return found_;
        }
        if (position == levelEnd) return found_;
        const Mp4BoxHeader header = reader.readBoxHeader(position);
        if (header.status != Mp4BoxHeader::Status::kRead) return false;
        if (header.size == 0) return found_;
        const uint32_t type = header.type;
        const auto size = static_cast<int64_t>(header.size);
        const int64_t end = position + size;
        if (type == fourcc("uuid")) {
            uint8_t id[16];
            // What remains after the header and the 16 id bytes: a box of 124 bytes with an 8-byte
            // header leaves 100. A box too small for an id gives a negative rest and is skipped
            // like a foreign one.
            const int64_t rest = size - header.length - 16;
            if (end <= levelEnd && rest >= 0 && rest <= kMaxXmpBytes && reader.bytes(id, 16) &&
                std::memcmp(id, kXmpUuid, 16) == 0) {
                xmp_.resize(static_cast<size_t>(rest));
                if (!reader.bytes(xmp_.data(), static_cast<uint32_t>(rest))) {
                    xmp_.clear();
                    return false;
                }
                found_ = true;
                return true;
            }
        } else if (afterMovie) {
            // Only uuid boxes may stand between the movie box and the packet.
            done_ = true;
            return false;
        } else if (type == fourcc("moov")) {
            afterMovie = true;
        }
        if (!reader.seekTo(end)) return false;
    }
}

}  // namespace lumio::media
