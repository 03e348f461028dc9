#pragma once

// The text of one instruction as the VM's instruction traces print it: the mnemonic and
// its operands, with names, constants, method and class names looked up in the block.

#include <string>

#include "tools/lsc/block/Block.h"
#include "tools/lsc/block/InstructionDecoder.h"
#include "tools/lsc/block/MethodDisplayNames.h"
#include "tools/lsc/block/NameFormatter.h"

namespace lsc::block {

class InstructionFormatter {
 public:
  explicit InstructionFormatter(const Block& block) : block_(block), names_(block.pools), methods_(block) {}

  // The trace text of a decoded instruction; for an instruction that could not be decoded
  // whole, the mnemonic followed by what went wrong.
  [[nodiscard]] std::string format(const DecodedInstruction& decoded) const;

 private:
  [[nodiscard]] std::string formatWhole(const Instruction& instruction) const;
  [[nodiscard]] std::string constant(const Instruction& instruction) const;
  [[nodiscard]] std::string method(const Instruction& instruction) const;
  [[nodiscard]] std::string lookupSwitch(const Instruction& instruction, bool truncated) const;

  const Block& block_;
  NameFormatter names_;
  MethodDisplayNames methods_;
};

}  // namespace lsc::block
