// Feeds arbitrary bytes to lmvc's movie reader (--dump, with its decompression): every input must
// dump or fail with its one error, never crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <streambuf>

#include "tools/lmvc/dump/MovieDumper.h"
#include "tools/lmvc/format/ComposeError.h"

namespace {

// Counts what the dump writes and keeps none of it.
class NullBuffer final : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  NullBuffer buffer;
  std::ostream out(&buffer);
  try {
    lmvc::dumpMovie(std::span<const std::uint8_t>(data, size), out);
  } catch (const lmvc::ComposeError&) {
    // A damaged movie: its one error.
  }
  return 0;
}
