#pragma once

// The code tags of a movie: a code block (whole, or the 24-byte stub naming its compiled form)
// and the symbol-class table.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "tools/lmvc/format/Movie.h"

namespace lmvc {

// Bit 0 of a code tag's flag word: the block's scripts are initialised on first use.
inline constexpr std::uint32_t kLazyInitializeFlag = 1;

struct CodeBlockTag {
  std::vector<std::uint8_t> block;
  std::string name;
  bool lazy = false;
  // The tag carries a zero word and the block's digest instead of the block.
  bool stub = false;
};

[[nodiscard]] Tag codeTag(const CodeBlockTag& code);
// The stub of a block: a zero 32-bit word and the 20-byte digest of its bytes.
[[nodiscard]] std::vector<std::uint8_t> blockStub(std::span<const std::uint8_t> block);

// The blocks a movie carries as stubs, each once, in the order first written: what a movie program
// links so that every stub of its movie finds its compiled block.
class StubbedBlocks {
 public:
  void add(std::span<const std::uint8_t> block);
  [[nodiscard]] const std::vector<std::vector<std::uint8_t>>& blocks() const { return blocks_; }

 private:
  std::vector<std::vector<std::uint8_t>> blocks_;
};

// The code tags of the library blocks a movie links, in the order given (each library after the ones
// it depends on), named after their files: each block whole, or its stub with `stubs` (then added to
// `stubbed`, before the movie's own blocks, when given). Throws ComposeError for a file it cannot read.
[[nodiscard]] std::vector<Tag> libraryCodeTags(const std::vector<std::filesystem::path>& libraries, bool stubs,
                                               StubbedBlocks* stubbed);
// Puts the libraries' code tags at the front of the movie, after its file attributes, so that their
// classes are defined before any code of the movie runs.
void placeLibraryCodeTags(Movie& movie, std::vector<Tag> libraryTags);

// Entries (character id, qualified class name); id 0 is the movie's document class.
[[nodiscard]] Tag symbolClassTag(const std::vector<std::pair<std::uint16_t, std::string>>& entries);

}  // namespace lmvc
