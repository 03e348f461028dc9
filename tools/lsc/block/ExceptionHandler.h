#pragma once

#include <cstdint>

namespace lsc::block {

// One entry of a body's exception table: code offsets [from, to) are covered, control
// goes to target when the thrown value matches the type.
struct ExceptionHandler {
  std::uint32_t from = 0;
  std::uint32_t to = 0;
  std::uint32_t target = 0;
  std::uint32_t type = 0;  // multiname index, 0 = any value
  std::uint32_t name = 0;  // multiname index of the catch variable, 0 = none

  bool operator==(const ExceptionHandler&) const = default;
};

}  // namespace lsc::block
