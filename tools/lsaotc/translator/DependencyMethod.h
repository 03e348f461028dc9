#pragma once

// A method of a dependency block (one loaded before the translated block): the block's place in
// load order and the method's index there.

#include <compare>
#include <cstdint>

namespace lsaotc {

struct DependencyMethod {
  std::int32_t block = -1;
  std::int32_t method = -1;

  friend auto operator<=>(const DependencyMethod&, const DependencyMethod&) = default;
};

}  // namespace lsaotc
