#pragma once

// A misuse of the code emitter by the code generator: an opcode we never emit, a wrong
// operand, an unbalanced stack, a label never bound. Always a compiler bug, never a fault
// of the program being compiled.

#include <stdexcept>
#include <string>

namespace lsc::block {

class CodeEmitterError : public std::logic_error {
 public:
  explicit CodeEmitterError(const std::string& message) : std::logic_error(message) {}
};

}  // namespace lsc::block
