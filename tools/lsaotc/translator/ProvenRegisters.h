#pragma once

// Registers whose value is known not to be null, as the translator walks a typed body in code order.
// The verifier proves a value non-null on the operand stack only: `c.jnAcc - c.jtAcc` reads the
// register c twice and tests each copy. Once an instruction has tested (or used as an object) a
// copy that get_local read from a register, the register itself holds a non-null value until an
// instruction writes it, so later copies of it need no test. The proof flows along the code: a
// forward branch's target keeps the registers proven on every path into it (the jumps, seen before
// the target in code order, and the fall-through); a handler's target keeps none. A loop head keeps
// the proofs that hold on every path into the loop from before its head in code order (the
// fall-through into the head and the jumps into the loop's code, such as the jump to its condition)
// for the registers that no instruction of the loop writes, so that a loop that reads a vector or
// an object set up before it tests it once, not on each pass; a loop with a handler's target inside
// keeps none. A branch on a test of a class- or interface-typed copy against null (`c == null`,
// `c != null`) proves its register on the side where the value is not null: such a value is an
// object or null. Not for bodies with debug records: a debugger may set registers.

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "tools/lsaotc/translator/StackLayout.h"
#include "tools/lsc/block/Block.h"

namespace lsaotc {

class ProvenRegisters {
 public:
  ProvenRegisters() = default;
  ProvenRegisters(const StackLayout& layout, const lsc::block::MethodBody& body);

  // Before the instruction's code; fallsIn: the instruction before it in code order is reached and
  // falls through to it.
  void enter(const LaidOutInstruction& entry, bool fallsIn);
  // Whether operand-stack slot i holds a copy of a register proven non-null.
  [[nodiscard]] bool holdsProven(int i) const;
  // Whether register r holds a value proven non-null.
  [[nodiscard]] bool registerProven(int r) const { return proven_.count(r) != 0; }
  // After the instruction's code: the slots it tested (checked, by operand-stack index) prove the
  // registers they were read from; the registers it writes lose their proof; its branch targets
  // take the proofs that hold here. unchanged: the operand-stack slots below it hold what they held
  // before the instruction. nullTested: the operand-stack slot of a class- or interface-typed value
  // that the instruction, an ifeq or ifne, tests against null (-1: none).
  void leave(const LaidOutInstruction& entry, const std::vector<std::int32_t>& checked, int unchanged,
             int nullTested);

 private:
  std::set<int> proven_;              // registers
  std::map<int, int> slotRegister_;   // operand-stack slot: the register it is a copy of
  std::map<std::uint32_t, std::set<int>> atTarget_;  // forward targets: the proofs every jump seen carries
  std::set<std::uint32_t> entryUnknown_;              // handler targets, and loop heads holding one
  // Loop heads: the last offset of the loop's code and the registers that code writes.
  struct Loop {
    std::uint32_t end = 0;
    std::set<int> written;
  };
  std::map<std::uint32_t, Loop> loops_;
};

}  // namespace lsaotc
