#pragma once

// The bytecode of one method with its frame sizes, exception table and activation traits.

#include <cstdint>
#include <vector>

#include "tools/lsc/block/ExceptionHandler.h"
#include "tools/lsc/block/Trait.h"

namespace lsc::block {

struct MethodBody {
  std::uint32_t method = 0;  // method index
  std::uint32_t maxStack = 0;
  std::uint32_t localCount = 0;
  std::uint32_t initScopeDepth = 0;
  std::uint32_t maxScopeDepth = 0;
  std::vector<std::uint8_t> code;
  std::vector<ExceptionHandler> handlers;
  std::vector<Trait> traits;

  bool operator==(const MethodBody&) const = default;
};

}  // namespace lsc::block
