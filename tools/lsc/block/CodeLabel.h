#pragma once

// A position in a method's code that branches, switches and exception handlers name
// before or after it is bound. Made by CodeEmitter::newLabel.

#include <cstdint>

namespace lsc::block {

class CodeLabel {
 public:
  [[nodiscard]] std::uint32_t id() const { return id_; }

 private:
  friend class CodeEmitter;
  explicit CodeLabel(std::uint32_t id) : id_(id) {}

  std::uint32_t id_;
};

}  // namespace lsc::block
