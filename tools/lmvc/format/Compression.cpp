/*
 * Converts whole movies between the plain form and the zlib and LZMA forms, keeping the first
 * eight bytes uncompressed and changing only the signature letter in them. compressMovie and
 * decompressMovie handle the movie layout and leave the streams to deflateAll, inflateAll and the
 * LZMA pair, which share runLzma. Decompression takes the expected body size from the declared
 * length and refuses a stream that yields more or less. LZMA data passes through the library's
 * "alone" format, whose 13-byte header is rearranged on the way in and out.
 */
#include "tools/lmvc/format/Compression.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "tools/lmvc/format/ComposeError.h"

namespace lmvc {
namespace {

constexpr std::size_t kFileHeaderSize = 8;
// LZMA alone header: five properties bytes and the 64-bit uncompressed size.
constexpr std::size_t kLzmaPropertiesSize = 5;
constexpr std::size_t kLzmaAloneHeaderSize = kLzmaPropertiesSize + 8;
// The movie's LZMA header after the file header: 32-bit compressed length, properties.
constexpr std::size_t kMovieLzmaHeaderSize = 4 + kLzmaPropertiesSize;
constexpr std::uint8_t kFirstLzmaVersion = 13;
// The most memory the LZMA decoder may take. The dictionaries lmvc writes are 8 MB; a header asking
// for a far larger one (a damaged or hostile file) is refused instead of served.
constexpr std::uint64_t kLzmaDecoderMemoryLimit = std::uint64_t{256} << 20;

// Little-endian, without a bounds check: callers must first make sure that offset + 4 lies within
// the span.
std::uint32_t readU32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(bytes[offset]) | static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[offset + 2]) << 16 | static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

void appendU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::vector<std::uint8_t> deflateAll(std::span<const std::uint8_t> input) {
  z_stream stream{};
  if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) throw ComposeError("zlib: cannot start deflate");
  // deflateBound covers the worst case, so one deflate call with Z_FINISH can take all the input
  // and end the stream. No loop is needed, and any status but Z_STREAM_END is an error.
  std::vector<std::uint8_t> out(deflateBound(&stream, input.size()) + 16);
  stream.next_in = const_cast<Bytef*>(input.data());
  stream.avail_in = static_cast<uInt>(input.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  // The total is taken before deflateEnd, and deflateEnd runs before the status check so that a
  // failure also frees zlib's state.
  const std::size_t produced = stream.total_out;
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw ComposeError("zlib: deflate did not reach the end of its stream");
  out.resize(produced);
  return out;
}

// Inflates all of `input`, which must hold exactly `expected` bytes. The output grows with what the
// data really holds, so a damaged header's length costs nothing until the bytes are there.
std::vector<std::uint8_t> inflateAll(std::span<const std::uint8_t> input, std::size_t expected) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) throw ComposeError("zlib: cannot start inflate");
  std::vector<std::uint8_t> out;
  std::uint8_t chunk[1 << 16];
  stream.next_in = const_cast<Bytef*>(input.data());
  stream.avail_in = static_cast<uInt>(input.size());
  int status = Z_OK;
  // When the input runs out early, inflate makes no more progress and returns Z_BUF_ERROR, which
  // ends the loop and is reported below as a missing stream end.
  while (status == Z_OK) {
    stream.next_out = chunk;
    stream.avail_out = sizeof chunk;
    status = inflate(&stream, Z_NO_FLUSH);
    const std::size_t produced = sizeof chunk - stream.avail_out;
    // The check comes before the insert, so out never grows past expected and the subtraction
    // cannot wrap. At most one 64 KB chunk is inflated beyond the limit.
    if (produced > expected - out.size()) {
      inflateEnd(&stream);
      throw ComposeError("zlib data runs past the declared length");
    }
    out.insert(out.end(), chunk, chunk + produced);
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) throw ComposeError("zlib data ends before its stream end");
  if (out.size() != expected) throw ComposeError("zlib data is shorter than the declared length");
  return out;
}

// Runs an LZMA coder over all of `input` with LZMA_FINISH until the end of its stream.
std::vector<std::uint8_t> runLzma(lzma_stream& stream, std::span<const std::uint8_t> input, std::size_t limit,
                                  const char* what) {
  std::vector<std::uint8_t> out;
  std::uint8_t chunk[1 << 16];
  // The caller passes a stream with its coder already set up. This function releases it with
  // lzma_end, on success and before its own errors, so callers must not do so again.
  stream.next_in = input.data();
  stream.avail_in = input.size();
  lzma_ret status = LZMA_OK;
  while (status == LZMA_OK) {
    stream.next_out = chunk;
    stream.avail_out = sizeof chunk;
    // LZMA_FINISH tells the coder that no input follows this span. Truncated data then ends in an
    // error status instead of a wait for more.
    status = lzma_code(&stream, LZMA_FINISH);
    out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
    // The limit is tested after each chunk, so out can pass it by at most 64 KB before the error.
    // The encoder passes SIZE_MAX, which switches the test off.
    if (out.size() > limit) {
      lzma_end(&stream);
      throw ComposeError(std::string(what) + " runs past the declared length");
    }
  }
  lzma_end(&stream);
  // The memory limit has its own message, as the cause is the dictionary size in the header and
  // not a broken stream.
  if (status == LZMA_MEMLIMIT_ERROR) throw ComposeError(std::string(what) + " needs a dictionary over 256 MB");
  if (status != LZMA_STREAM_END) throw ComposeError(std::string(what) + " did not reach the end of its stream");
  return out;
}

std::vector<std::uint8_t> lzmaCompress(std::span<const std::uint8_t> input) {
  lzma_options_lzma options;
  // lzma_lzma_preset returns true on failure, unlike the calls that return LZMA_OK.
  if (lzma_lzma_preset(&options, LZMA_PRESET_DEFAULT)) throw ComposeError("lzma: no default preset");
  lzma_stream stream = LZMA_STREAM_INIT;
  if (lzma_alone_encoder(&stream, &options) != LZMA_OK) throw ComposeError("lzma: cannot start the encoder");
  return runLzma(stream, input, SIZE_MAX, "lzma encoding");
}

std::vector<std::uint8_t> lzmaDecompress(std::span<const std::uint8_t> properties,
                                         std::span<const std::uint8_t> data, std::size_t expected) {
  // The decoder takes the alone header: the properties and an unknown size (the end mark ends it).
  std::vector<std::uint8_t> input(properties.begin(), properties.end());
  // The properties must be exactly five bytes, so that these eight land on the size field of the
  // alone header. All ones there means the size is unknown.
  input.insert(input.end(), 8, 0xFF);
  input.insert(input.end(), data.begin(), data.end());
  lzma_stream stream = LZMA_STREAM_INIT;
  if (lzma_alone_decoder(&stream, kLzmaDecoderMemoryLimit) != LZMA_OK) throw ComposeError("lzma: cannot start the decoder");
  std::vector<std::uint8_t> out = runLzma(stream, input, expected, "lzma data");
  // runLzma has already refused output longer than expected, so only a shorter one can get here.
  if (out.size() != expected) throw ComposeError("lzma data is shorter than the declared length");
  return out;
}

}  // namespace

std::vector<std::uint8_t> zlibCompress(std::span<const std::uint8_t> data) { return deflateAll(data); }

// Names match exactly, in lower case; an empty or unknown name is an error rather than a default.
Compression compressionOf(std::string_view name) {
  if (name == "none") return Compression::None;
  if (name == "zlib") return Compression::Zlib;
  if (name == "lzma") return Compression::Lzma;
  throw ComposeError("unknown compression \"" + std::string(name) + "\" (none, zlib or lzma)");
}

std::vector<std::uint8_t> compressMovie(std::span<const std::uint8_t> movie, Compression method) {
  if (movie.size() < kFileHeaderSize) throw ComposeError("a movie shorter than its file header");
  // The header is copied with its length field untouched, so that field goes on counting the
  // uncompressed bytes, as decompressMovie expects.
  std::vector<std::uint8_t> out(movie.begin(), movie.begin() + kFileHeaderSize);
  const std::span<const std::uint8_t> body = movie.subspan(kFileHeaderSize);
  switch (method) {
    case Compression::None:
      return {movie.begin(), movie.end()};
    case Compression::Zlib: {
      out[0] = 'C';
      const std::vector<std::uint8_t> packed = deflateAll(body);
      out.insert(out.end(), packed.begin(), packed.end());
      return out;
    }
    case Compression::Lzma: {
      if (movie[3] < kFirstLzmaVersion) {
        throw ComposeError("LZMA compression needs version 13 or later, not " + std::to_string(movie[3]));
      }
      out[0] = 'Z';
      const std::vector<std::uint8_t> packed = lzmaCompress(body);
      // The stored length counts only the raw stream, without the properties. With 1013 packed
      // bytes it is 1000, and the movie becomes 8 + 4 + 5 + 1000 = 1017 bytes.
      const std::size_t dataLength = packed.size() - kLzmaAloneHeaderSize;
      if (dataLength > UINT32_MAX) throw ComposeError("the LZMA data exceeds 4 GB");
      appendU32(out, static_cast<std::uint32_t>(dataLength));
      out.insert(out.end(), packed.begin(), packed.begin() + kLzmaPropertiesSize);
      out.insert(out.end(), packed.begin() + kLzmaAloneHeaderSize, packed.end());
      return out;
    }
  }
  return out;
}

std::vector<std::uint8_t> decompressMovie(std::span<const std::uint8_t> file) {
  if (file.size() < kFileHeaderSize) throw ComposeError("the file is shorter than a movie header");
  if (file[1] != 'W' || file[2] != 'S' || (file[0] != 'F' && file[0] != 'C' && file[0] != 'Z')) {
    throw ComposeError("not a movie: the signature is not FWS, CWS or ZWS");
  }
  if (file[0] == 'F') return {file.begin(), file.end()};
  const std::uint32_t declared = readU32(file, 4);
  // The length includes the file header, so a smaller value would wrap in the subtractions below.
  // A declared 1000 leaves 992 bytes of body.
  if (declared < kFileHeaderSize) throw ComposeError("the declared length is below 8");
  std::vector<std::uint8_t> out(file.begin(), file.begin() + kFileHeaderSize);
  out[0] = 'F';
  std::vector<std::uint8_t> body;
  if (file[0] == 'C') {
    body = inflateAll(file.subspan(kFileHeaderSize), declared - kFileHeaderSize);
  } else {
    if (file.size() < kFileHeaderSize + kMovieLzmaHeaderSize) throw ComposeError("the LZMA header is cut short");
    const std::uint32_t packedLength = readU32(file, kFileHeaderSize);
    const std::span<const std::uint8_t> data = file.subspan(kFileHeaderSize + kMovieLzmaHeaderSize);
    // This must precede data.first, whose count may not exceed the span. Bytes after the
    // compressed length are not passed to the decoder.
    if (data.size() < packedLength) throw ComposeError("the LZMA data is shorter than its compressed length");
    // The properties are bytes 12 to 16 of the file, after the packed length at 8 to 11, and the
    // stream starts at 17.
    body = lzmaDecompress(file.subspan(kFileHeaderSize + 4, kLzmaPropertiesSize), data.first(packedLength),
                          declared - kFileHeaderSize);
  }
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace lmvc
