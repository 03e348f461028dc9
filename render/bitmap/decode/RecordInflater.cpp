/*
 * Lets a caller pull exact byte counts out of one zlib stream: the constructor opens it, each read
 * carries on where the last one stopped, and state_ keeps the first end or error for later calls.
 */
#include "render/bitmap/decode/RecordInflater.h"

#include <cstring>
#include <utility>

namespace lumio {

RecordInflater::RecordInflater(const uint8_t* data, int32_t length) {
    stream_.next_in = const_cast<Bytef*>(data);
    stream_.avail_in = static_cast<uInt>(length > 0 ? length : 0);
    started_ = inflateInit2(&stream_, 15) == Z_OK;
    // With state_ already at Error, read never calls inflate on the unopened stream and just fills
    // with zeros.
    if (!started_) state_ = Result::Error;
}

RecordInflater::~RecordInflater() {
    if (started_) inflateEnd(&stream_);
}

RecordInflater::Result RecordInflater::read(uint8_t* out, int32_t n) {
    if (n <= 0) return state_;
    stream_.next_out = out;
    stream_.avail_out = static_cast<uInt>(n);
    while (state_ == Result::Ok && stream_.avail_out > 0) {
        const int result = inflate(&stream_, Z_SYNC_FLUSH);
        if (result == Z_STREAM_END) {
            // A stream that ends exactly as the n bytes fill up still answers Ok below; the next
            // read reports Ended.
            state_ = Result::Ended;
        } else if (result == Z_BUF_ERROR && stream_.avail_in == 0) {
            // The data ended before the stream did.
            state_ = Result::Ended;
        } else if (result != Z_OK) {
            state_ = Result::Error;
        }
    }
    if (stream_.avail_out > 0) {
        std::memset(stream_.next_out, 0, stream_.avail_out);
        return state_;
    }
    return Result::Ok;
}

void swapLosslessRows(uint8_t* row, uint32_t format, int32_t width) {
    if (format == 4) {
        for (int32_t x = 0; x < width; ++x) std::swap(row[2 * x], row[2 * x + 1]);
    } else if (format == 5) {
        // Bytes 11 22 33 44 become 44 33 22 11, which a little-endian load reads as 0x11223344.
        for (int32_t x = 0; x < width; ++x) {
            std::swap(row[4 * x], row[4 * x + 3]);
            std::swap(row[4 * x + 1], row[4 * x + 2]);
        }
    }
}

}  // namespace lumio
