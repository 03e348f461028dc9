#pragma once

// The outcome of reading or writing a block: a value or the error that stopped it.

#include <cassert>
#include <utility>
#include <variant>

#include "tools/lsc/block/BlockError.h"

namespace lsc::block {

template <typename T>
class [[nodiscard]] BlockResult {
 public:
  BlockResult(T value) : state_(std::move(value)) {}
  BlockResult(BlockError error) : state_(std::move(error)) {}

  [[nodiscard]] bool ok() const { return std::holds_alternative<T>(state_); }
  [[nodiscard]] const T& value() const& {
    assert(ok());
    return std::get<T>(state_);
  }
  [[nodiscard]] T&& value() && {
    assert(ok());
    return std::get<T>(std::move(state_));
  }
  [[nodiscard]] const BlockError& error() const {
    assert(!ok());
    return std::get<BlockError>(state_);
  }

 private:
  std::variant<T, BlockError> state_;
};

}  // namespace lsc::block
