// Whole-movie compression: each form decompresses to the movie it was made from, and streams that
// do not reach their end (or run past the declared length) are refused.

#include <gtest/gtest.h>

#include <vector>

#include "tools/lmvc/format/ComposeError.h"
#include "tools/lmvc/format/Compression.h"
#include "tools/lmvc/format/Movie.h"

namespace lmvc {
namespace {

std::vector<std::uint8_t> sampleMovie(std::uint8_t version) {
  Movie movie;
  movie.header.version = version;
  movie.tags.push_back({87, std::vector<std::uint8_t>(5000, 0x5A), false});
  movie.tags.push_back({1, {}, false});
  movie.tags.push_back({0, {}, false});
  return serialize(movie);
}

TEST(Compression, EachFormRoundTrips) {
  const std::vector<std::uint8_t> movie = sampleMovie(13);
  for (const Compression method : {Compression::None, Compression::Zlib, Compression::Lzma}) {
    const std::vector<std::uint8_t> packed = compressMovie(movie, method);
    EXPECT_EQ(packed[0], method == Compression::None ? 'F' : method == Compression::Zlib ? 'C' : 'Z');
    EXPECT_EQ(std::vector<std::uint8_t>(packed.begin() + 1, packed.begin() + 8),
              std::vector<std::uint8_t>(movie.begin() + 1, movie.begin() + 8));
    EXPECT_EQ(decompressMovie(packed), movie);
  }
}

TEST(Compression, LzmaNeedsVersion13) {
  EXPECT_THROW(static_cast<void>(compressMovie(sampleMovie(12), Compression::Lzma)), ComposeError);
}

TEST(Compression, RefusesStreamsThatDoNotReachTheirEnd) {
  const std::vector<std::uint8_t> movie = sampleMovie(13);
  for (const Compression method : {Compression::Zlib, Compression::Lzma}) {
    std::vector<std::uint8_t> cut = compressMovie(movie, method);
    cut.resize(cut.size() - 3);
    EXPECT_THROW(static_cast<void>(decompressMovie(cut)), ComposeError);
    // A declared length shorter than the data: the stream runs past it.
    std::vector<std::uint8_t> shortDeclared = compressMovie(movie, method);
    shortDeclared[4] = static_cast<std::uint8_t>(shortDeclared[4] - 1);
    EXPECT_THROW(static_cast<void>(decompressMovie(shortDeclared)), ComposeError);
    // A declared length of almost 4 GB over a few hundred bytes: refused once the data ends, without
    // making room for what the header claims first.
    std::vector<std::uint8_t> longDeclared = compressMovie(movie, method);
    longDeclared[7] = 0xFF;
    EXPECT_THROW(static_cast<void>(decompressMovie(longDeclared)), ComposeError);
  }
  EXPECT_THROW(static_cast<void>(decompressMovie(std::vector<std::uint8_t>{'X', 'W', 'S', 10, 8, 0, 0, 0})), ComposeError);
}

TEST(Compression, RefusesAnLzmaDictionaryFarLargerThanItWrites) {
  std::vector<std::uint8_t> packed = compressMovie(sampleMovie(13), Compression::Lzma);
  // Header (8 bytes), compressed length (4), then the coder properties: one byte, and the dictionary
  // size in 4 little-endian bytes, here 0xF0000000.
  packed[13] = packed[14] = packed[15] = 0;
  packed[16] = 0xF0;
  try {
    static_cast<void>(decompressMovie(packed));
    FAIL() << "a 3.75 GB dictionary was served";
  } catch (const ComposeError& error) {
    EXPECT_STREQ(error.what(), "lzma data needs a dictionary over 256 MB");
  }
}

}  // namespace
}  // namespace lmvc
