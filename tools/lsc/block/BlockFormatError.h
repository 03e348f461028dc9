#pragma once

// The exception that carries a BlockError out of the nested reading and writing code; the
// public entry points catch it and return a BlockResult.

#include <exception>
#include <utility>

#include "tools/lsc/block/BlockError.h"

namespace lsc::block {

class BlockFormatError : public std::exception {
 public:
  explicit BlockFormatError(BlockError error) : error_(std::move(error)) {}

  [[nodiscard]] const BlockError& error() const { return error_; }
  [[nodiscard]] const char* what() const noexcept override { return "malformed bytecode block"; }

 private:
  BlockError error_;
};

}  // namespace lsc::block
