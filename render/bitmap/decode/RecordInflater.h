#pragma once

#include <zlib.h>

#include <cstdint>

namespace lumio {

// A zlib stream (window bits 15) over a byte range, read in exact amounts.
class RecordInflater {
public:
    enum class Result { Ok, Ended, Error };

    RecordInflater(const uint8_t* data, int32_t length);
    ~RecordInflater();
    RecordInflater(const RecordInflater&) = delete;
    RecordInflater& operator=(const RecordInflater&) = delete;

    // Fills n bytes. Ended: the stream ended first (the rest of the n bytes is zero); Error: a zlib
    // error (the rest is zero too). After Ended or Error every read gives zeros and the same answer.
    Result read(uint8_t* out, int32_t n);
    // Bytes consumed from the range so far.
    [[nodiscard]] int32_t consumed() const { return static_cast<int32_t>(stream_.total_in); }

private:
    z_stream stream_{};
    bool started_ = false;
    Result state_ = Result::Ok;
};

// Converts rows of a lossless record from the file's big-endian words to the store's order: 16-bit
// words byte-swapped for format 4, 32-bit words byte-reversed for format 5.
void swapLosslessRows(uint8_t* row, uint32_t format, int32_t width);

}  // namespace lumio
