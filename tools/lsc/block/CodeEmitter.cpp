#include "tools/lsc/block/CodeEmitter.h"

#include <algorithm>
#include <string>

#include "tools/lsc/block/CodeEmitterError.h"

namespace lsc::block {

using vexcore::ControlFlow;
using vexcore::Opcode;
using vexcore::OpcodeInfo;
using vexcore::OperandEncoding;
using vexcore::OperandKind;

namespace {

// getscopeobject's index is read as a u30 by the verifier and as one byte by the
// interpreter; the two agree below 128.
constexpr std::uint32_t kScopeIndexLimit = 128;

bool isImplicitRegisterOpcode(Opcode opcode) {
  const auto code = static_cast<std::uint8_t>(opcode);
  return code >= static_cast<std::uint8_t>(Opcode::GetLocal0) && code <= static_cast<std::uint8_t>(Opcode::SetLocal3);
}

}  // namespace

CodeEmitter::CodeEmitter(const ConstantPools& pools, std::uint32_t firstFreeLocal)
    : pools_(pools), localCount_(firstFreeLocal) {}

void CodeEmitter::fail(const std::string& message) const {
  throw CodeEmitterError(message + " (code offset " + std::to_string(code_.size()) + ")");
}

CodeLabel CodeEmitter::newLabel() {
  labels_.emplace_back();
  return CodeLabel(static_cast<std::uint32_t>(labels_.size() - 1));
}

CodeEmitter::LabelState& CodeEmitter::stateOf(CodeLabel label) {
  if (label.id() >= labels_.size()) fail("label " + std::to_string(label.id()) + " belongs to another emitter");
  return labels_[label.id()];
}

void CodeEmitter::bind(CodeLabel label) {
  LabelState& state = stateOf(label);
  if (state.offset) fail("label " + std::to_string(label.id()) + " bound twice");
  if (reachable_) {
    // Falling into the label: the depths must match the branches already taken to it.
    recordBranchTo(label);
  } else if (state.stackDepth) {
    // Only branches reach it: take their depths.
    stackDepth_ = *state.stackDepth;
    scopeDepth_ = *state.scopeDepth;
  }
  state.offset = offset();
  reachable_ = true;
}

void CodeEmitter::bindCatchTarget(CodeLabel label) {
  if (reachable_ && (stackDepth_ != 1 || scopeDepth_ != 0)) {
    fail("code falls into catch target label " + std::to_string(label.id()) + " with another stack");
  }
  stackDepth_ = 1;
  scopeDepth_ = 0;
  maxStack_ = std::max(maxStack_, 1u);
  reachable_ = false;
  LabelState& state = stateOf(label);
  if (state.stackDepth && (*state.stackDepth != 1 || *state.scopeDepth != 0)) {
    fail("a branch reaches catch target label " + std::to_string(label.id()) + " with another stack");
  }
  state.stackDepth = 1;
  state.scopeDepth = 0;
  bind(label);
}

void CodeEmitter::recordBranchTo(CodeLabel label) {
  LabelState& state = stateOf(label);
  if (!state.stackDepth) {
    state.stackDepth = stackDepth_;
    state.scopeDepth = scopeDepth_;
    return;
  }
  if (*state.stackDepth != stackDepth_ || *state.scopeDepth != scopeDepth_) {
    fail("label " + std::to_string(label.id()) + " reached with stack depth " + std::to_string(stackDepth_) +
         " and scope depth " + std::to_string(scopeDepth_) + ", expected " + std::to_string(*state.stackDepth) +
         " and " + std::to_string(*state.scopeDepth));
  }
}

const OpcodeInfo& CodeEmitter::checkedInfo(Opcode opcode, int operandCount) const {
  const OpcodeInfo& info = vexcore::opcodeInfo(opcode);
  if (info.status != vexcore::OpcodeStatus::Emittable) fail(std::string(info.mnemonic) + " is never emitted");
  if (info.operandCount != operandCount) {
    fail(std::string(info.mnemonic) + " takes " + std::to_string(info.operandCount) + " operands, given " +
         std::to_string(operandCount));
  }
  return info;
}

void CodeEmitter::u30Operand(std::uint32_t value, const char* mnemonic) {
  if (value >= kU30Limit) fail(std::string(mnemonic) + " operand " + std::to_string(value) + " does not fit a u30");
  code_.u30(value);
}

void CodeEmitter::noteOperands(const OpcodeInfo& info, const std::uint32_t* operands, int count) {
  int variablePart = 0;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t value = operands[i];
    switch (info.operands[i]) {
      case OperandKind::ArgCount:
      case OperandKind::ElementCount:
        variablePart -= static_cast<int>(value);
        break;
      case OperandKind::PropertyCount:
        variablePart -= 2 * static_cast<int>(value);
        break;
      case OperandKind::MultinameIndex:
        if (value == 0 || value >= pools_.multinames.size()) {
          fail(std::string(info.mnemonic) + " names multiname " + std::to_string(value) + " of " +
               std::to_string(pools_.multinames.size()));
        }
        variablePart -= pools_.multinames[value].runtimePartCount();
        break;
      case OperandKind::Register:
        localCount_ = std::max(localCount_, value + 1);
        break;
      case OperandKind::ScopeIndex:
        if (value >= kScopeIndexLimit) fail("getscopeobject index " + std::to_string(value) + " is 128 or more");
        break;
      default:
        break;
    }
  }
  applyEffect(info, variablePart);
}

void CodeEmitter::applyEffect(const OpcodeInfo& info, int variablePart) {
  const int stack = stackDepth_ + info.stackEffect + variablePart;
  if (stack < 0) fail(std::string(info.mnemonic) + " underflows the operand stack of depth " + std::to_string(stackDepth_));
  const int scope = scopeDepth_ + info.scopeEffect;
  if (scope < 0) fail(std::string(info.mnemonic) + " underflows the scope stack");
  stackDepth_ = stack;
  scopeDepth_ = scope;
  maxStack_ = std::max(maxStack_, static_cast<std::uint32_t>(stack));
  maxScopeDepth_ = std::max(maxScopeDepth_, static_cast<std::uint32_t>(scope));
  if (!info.fallsThrough()) reachable_ = false;
}

void CodeEmitter::emit(Opcode opcode) {
  const OpcodeInfo& info = checkedInfo(opcode, 0);
  if (isImplicitRegisterOpcode(opcode)) {
    localCount_ = std::max(localCount_, static_cast<std::uint32_t>(static_cast<std::uint8_t>(opcode) & 3) + 1);
  }
  code_.u8(info.code);
  applyEffect(info, 0);
}

void CodeEmitter::emit(Opcode opcode, std::uint32_t operand) {
  const OpcodeInfo& info = checkedInfo(opcode, 1);
  if (vexcore::operandEncoding(info.operands[0]) != OperandEncoding::U30) {
    fail(std::string(info.mnemonic) + " needs its own emit function");
  }
  code_.u8(info.code);
  u30Operand(operand, info.mnemonic);
  noteOperands(info, &operand, 1);
}

void CodeEmitter::emit(Opcode opcode, std::uint32_t first, std::uint32_t second) {
  const OpcodeInfo& info = checkedInfo(opcode, 2);
  if (vexcore::operandEncoding(info.operands[0]) != OperandEncoding::U30 ||
      vexcore::operandEncoding(info.operands[1]) != OperandEncoding::U30) {
    fail(std::string(info.mnemonic) + " needs its own emit function");
  }
  code_.u8(info.code);
  u30Operand(first, info.mnemonic);
  u30Operand(second, info.mnemonic);
  const std::uint32_t operands[] = {first, second};
  noteOperands(info, operands, 2);
}

void CodeEmitter::emitBranch(Opcode opcode, CodeLabel target) {
  const OpcodeInfo& info = checkedInfo(opcode, 1);
  if (info.flow != ControlFlow::Branch && info.flow != ControlFlow::Jump) fail(std::string(info.mnemonic) + " is no branch");
  stateOf(target);
  code_.u8(info.code);
  applyEffect(info, 0);
  recordBranchTo(target);
  fixups_.push_back({code_.size(), offset() + 3, target.id()});
  code_.s24(0);
}

void CodeEmitter::emitLookupSwitch(CodeLabel defaultTarget, const std::vector<CodeLabel>& cases) {
  const OpcodeInfo& info = checkedInfo(Opcode::LookupSwitch, 2);
  if (cases.empty()) fail("lookupswitch needs at least one case");
  const std::uint32_t start = offset();
  code_.u8(info.code);
  applyEffect(info, 0);
  recordBranchTo(defaultTarget);
  for (CodeLabel label : cases) recordBranchTo(label);
  // Switch offsets count from the lookupswitch opcode.
  fixups_.push_back({code_.size(), start, defaultTarget.id()});
  code_.s24(0);
  u30Operand(static_cast<std::uint32_t>(cases.size() - 1), info.mnemonic);
  for (CodeLabel label : cases) {
    fixups_.push_back({code_.size(), start, label.id()});
    code_.s24(0);
  }
}

void CodeEmitter::emitPushByte(std::int8_t value) {
  const OpcodeInfo& info = checkedInfo(Opcode::PushByte, 1);
  code_.u8(info.code);
  code_.u8(static_cast<std::uint8_t>(value));
  applyEffect(info, 0);
}

void CodeEmitter::emitPushShort(std::int16_t value) {
  // The operand is a u30 that the VM takes as a signed 16-bit value.
  const OpcodeInfo& info = checkedInfo(Opcode::PushShort, 1);
  code_.u8(info.code);
  code_.u30(static_cast<std::uint16_t>(value));
  applyEffect(info, 0);
}

void CodeEmitter::emitDebug(std::uint8_t kind, std::uint32_t name, std::uint8_t reg, std::uint32_t extra) {
  const OpcodeInfo& info = checkedInfo(Opcode::Debug, 4);
  code_.u8(info.code);
  code_.u8(kind);
  u30Operand(name, info.mnemonic);
  code_.u8(reg);
  u30Operand(extra, info.mnemonic);
  applyEffect(info, 0);
}

std::uint32_t CodeEmitter::addExceptionHandler(CodeLabel from, CodeLabel to, CodeLabel target, std::uint32_t type,
                                               std::uint32_t name) {
  stateOf(from);
  stateOf(to);
  stateOf(target);
  handlers_.push_back({from.id(), to.id(), target.id(), type, name});
  return static_cast<std::uint32_t>(handlers_.size() - 1);
}

std::uint32_t CodeEmitter::boundOffset(std::uint32_t label) const {
  if (!labels_[label].offset) fail("label " + std::to_string(label) + " is used but never bound");
  return *labels_[label].offset;
}

MethodBody CodeEmitter::finish(std::uint32_t method, std::uint32_t initScopeDepth) {
  if (reachable_) fail("code falls off the end of the method");
  for (const BranchFixup& fixup : fixups_) {
    const std::int64_t displacement = static_cast<std::int64_t>(boundOffset(fixup.label)) - fixup.fromBase;
    if (displacement < kS24Min || displacement > kS24Max) fail("branch displacement does not fit 24 bits");
    code_.patchS24(fixup.patchAt, static_cast<std::int32_t>(displacement));
  }
  MethodBody body;
  body.method = method;
  for (const PendingHandler& pending : handlers_) {
    ExceptionHandler handler{boundOffset(pending.from), boundOffset(pending.to), boundOffset(pending.target),
                             pending.type, pending.name};
    if (handler.from > handler.to || handler.to > handler.target || handler.target >= offset()) {
      fail("exception handler range " + std::to_string(handler.from) + ".." + std::to_string(handler.to) +
           " with target " + std::to_string(handler.target) + " is out of order");
    }
    body.handlers.push_back(handler);
  }
  body.maxStack = maxStack_;
  body.localCount = localCount_;
  body.initScopeDepth = initScopeDepth;
  body.maxScopeDepth = initScopeDepth + maxScopeDepth_;
  body.code = code_.take();
  return body;
}

}  // namespace lsc::block
