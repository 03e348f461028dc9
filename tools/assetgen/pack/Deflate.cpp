/*
 * Compresses a whole buffer with a single zlib call; the two public functions differ only in the
 * window bits they pass, and a failure is thrown as std::runtime_error.
 */
#include "tools/assetgen/pack/Deflate.h"

#include <stdexcept>

#include <zlib.h>

namespace assetgen {

namespace {

// The whole input through one deflate stream at the best level; windowBits picks the form.
std::string deflateWith(std::string_view bytes, int windowBits) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("zlib refused to start a deflate stream");
    }
    // deflateBound gives the largest size this stream can need, so one deflate call with Z_FINISH
    // has room to end the stream.
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    // The size is read before deflateEnd, and the status is checked after it so that the stream is
    // released on failure too.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) throw std::runtime_error("zlib could not finish a deflate stream");
    return out;
}

}  // namespace

// Negative window bits make zlib leave out the header and checksum.
std::string deflateRaw(std::string_view bytes) { return deflateWith(bytes, -15); }

std::string deflateZlib(std::string_view bytes) { return deflateWith(bytes, 15); }

}  // namespace assetgen
