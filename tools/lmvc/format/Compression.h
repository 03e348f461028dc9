#pragma once

// Whole-movie compression: the "CWS" form (a zlib stream of every byte after the 8-byte file
// header) and the "ZWS" form (the 8-byte header, the compressed length, the five LZMA properties
// bytes and a raw LZMA stream with its end mark). Every stream must reach its end, in both
// directions; anything else is a ComposeError and no bytes.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace lmvc {

enum class Compression { None, Zlib, Lzma };

[[nodiscard]] Compression compressionOf(std::string_view name);  // "none", "zlib", "lzma"

// `movie` is an uncompressed movie ("FWS"); the result carries the signature of `method` and the
// same declared length. LZMA needs version 13 or later.
[[nodiscard]] std::vector<std::uint8_t> compressMovie(std::span<const std::uint8_t> movie, Compression method);

// One zlib stream of `data` (bitmap pixels, alpha planes), run to its end.
[[nodiscard]] std::vector<std::uint8_t> zlibCompress(std::span<const std::uint8_t> data);

// Any of the three forms back to the uncompressed movie ("FWS", the declared length's bytes).
[[nodiscard]] std::vector<std::uint8_t> decompressMovie(std::span<const std::uint8_t> file);

}  // namespace lmvc
