#pragma once

// The code tags of a movie: a code block (whole, or the 24-byte stub naming its compiled form)
// and the symbol-class table.

#include <cstdint>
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

// Entries (character id, qualified class name); id 0 is the movie's document class.
[[nodiscard]] Tag symbolClassTag(const std::vector<std::pair<std::uint16_t, std::string>>& entries);

}  // namespace lmvc
