#pragma once

// Emits the code of one method body and keeps its accounts as it goes: the operand stack
// depth (from the opcode table's stack effect plus each instruction's variable part), the
// scope stack depth, the registers used, branch targets and the exception table.
//
// Branches take labels; their s24 offsets (from the end of the branch, or from the
// lookupswitch opcode for switch cases) are patched when the body is finished. The stack
// depth is checked at every branch and label: all paths into a label must agree. After a
// jump, throw, return or switch the code is unreachable until a label is bound, which
// takes the depth its branches recorded.
//
// Misuse throws CodeEmitterError.

#include <cstdint>
#include <optional>
#include <vector>

#include "tools/lsc/block/ByteWriter.h"
#include "tools/lsc/block/CodeLabel.h"
#include "tools/lsc/block/ConstantPools.h"
#include "tools/lsc/block/MethodBody.h"
#include "vm/format/Opcode.h"

namespace lsc::block {

class CodeEmitter {
 public:
  // firstFreeLocal: the registers the method starts with (receiver, parameters, and the
  // rest or arguments array when it has one).
  CodeEmitter(const ConstantPools& pools, std::uint32_t firstFreeLocal);

  [[nodiscard]] CodeLabel newLabel();
  void bind(CodeLabel label);
  // Binds the target of an exception handler: the operand stack holds the thrown value
  // and the method's scope stack is empty.
  void bindCatchTarget(CodeLabel label);

  // Instructions whose operands are all u30 values.
  void emit(vexcore::Opcode opcode);
  void emit(vexcore::Opcode opcode, std::uint32_t operand);
  void emit(vexcore::Opcode opcode, std::uint32_t first, std::uint32_t second);
  // The ones with other encodings.
  void emitBranch(vexcore::Opcode opcode, CodeLabel target);
  void emitLookupSwitch(CodeLabel defaultTarget, const std::vector<CodeLabel>& cases);
  void emitPushByte(std::int8_t value);
  void emitPushShort(std::int16_t value);
  void emitDebug(std::uint8_t kind, std::uint32_t name, std::uint8_t reg, std::uint32_t extra);

  // A fresh register for a temporary.
  [[nodiscard]] std::uint32_t allocateLocal() { return localCount_++; }
  // Covers [from, to) and continues at target; returns the handler's index (newcatch's operand).
  [[nodiscard]] std::uint32_t addExceptionHandler(CodeLabel from, CodeLabel to, CodeLabel target, std::uint32_t type,
                                                  std::uint32_t name);

  [[nodiscard]] std::uint32_t offset() const { return static_cast<std::uint32_t>(code_.size()); }
  [[nodiscard]] int stackDepth() const { return stackDepth_; }
  [[nodiscard]] int scopeDepth() const { return scopeDepth_; }
  [[nodiscard]] std::uint32_t maxStack() const { return maxStack_; }
  [[nodiscard]] std::uint32_t maxScopeDepth() const { return maxScopeDepth_; }
  [[nodiscard]] std::uint32_t localCount() const { return localCount_; }
  [[nodiscard]] bool isReachable() const { return reachable_; }
  // Whether a branch to the label has been emitted (or the code fell into it).
  [[nodiscard]] bool isBranchedTo(CodeLabel label) const { return labels_.at(label.id()).stackDepth.has_value(); }

  // Patches every branch and returns the body; every label used must be bound.
  [[nodiscard]] MethodBody finish(std::uint32_t method, std::uint32_t initScopeDepth);

 private:
  struct LabelState {
    std::optional<std::uint32_t> offset;
    std::optional<int> stackDepth;
    std::optional<int> scopeDepth;
  };
  struct BranchFixup {
    std::size_t patchAt;     // the s24 to write
    std::uint32_t fromBase;  // the offset the displacement counts from
    std::uint32_t label;
  };
  struct PendingHandler {
    std::uint32_t from, to, target, type, name;
  };

  [[noreturn]] void fail(const std::string& message) const;
  const vexcore::OpcodeInfo& checkedInfo(vexcore::Opcode opcode, int operandCount) const;
  void u30Operand(std::uint32_t value, const char* mnemonic);
  void noteOperands(const vexcore::OpcodeInfo& info, const std::uint32_t* operands, int count);
  void applyEffect(const vexcore::OpcodeInfo& info, int variablePart);
  void recordBranchTo(CodeLabel label);
  LabelState& stateOf(CodeLabel label);
  [[nodiscard]] std::uint32_t boundOffset(std::uint32_t label) const;

  const ConstantPools& pools_;
  ByteWriter code_;
  std::vector<LabelState> labels_;
  std::vector<BranchFixup> fixups_;
  std::vector<PendingHandler> handlers_;
  int stackDepth_ = 0;
  int scopeDepth_ = 0;
  std::uint32_t maxStack_ = 0;
  std::uint32_t maxScopeDepth_ = 0;
  std::uint32_t localCount_;
  bool reachable_ = true;
};

}  // namespace lsc::block
