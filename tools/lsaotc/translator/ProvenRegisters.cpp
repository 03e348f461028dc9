#include "tools/lsaotc/translator/ProvenRegisters.h"

#include <algorithm>
#include <iterator>

#include "tools/lsaotc/translator/OwnTexts.h"

namespace lsaotc {

using vexcore::Opcode;

ProvenRegisters::ProvenRegisters(const StackLayout& layout, const lsc::block::MethodBody& body) {
  for (const LaidOutInstruction& entry : layout.instructions) {
    if (!entry.reached) continue;
    for (const std::uint32_t target : branchTargets(entry.instruction)) {
      if (target <= entry.instruction.offset) entryUnknown_.insert(target);
    }
  }
  for (const lsc::block::ExceptionHandler& handler : body.handlers) entryUnknown_.insert(handler.target);
}

void ProvenRegisters::enter(const LaidOutInstruction& entry, bool fallsIn) {
  if (!fallsIn) {
    proven_.clear();
    slotRegister_.clear();
  }
  if (!entry.branchTarget) return;
  // Paths join: the operand stack's copies are not followed across a join.
  slotRegister_.clear();
  const std::uint32_t offset = entry.instruction.offset;
  const auto jumps = atTarget_.find(offset);
  if (entryUnknown_.count(offset) != 0 || jumps == atTarget_.end()) {
    proven_.clear();
    return;
  }
  if (!fallsIn) {
    proven_ = std::move(jumps->second);
  } else {
    std::set<int> both;
    std::set_intersection(proven_.begin(), proven_.end(), jumps->second.begin(), jumps->second.end(),
                          std::inserter(both, both.end()));
    proven_ = std::move(both);
  }
  atTarget_.erase(jumps);
}

bool ProvenRegisters::holdsProven(int i) const {
  const auto copy = slotRegister_.find(i);
  return copy != slotRegister_.end() && proven_.count(copy->second) != 0;
}

void ProvenRegisters::leave(const LaidOutInstruction& entry, const std::vector<std::int32_t>& checked, int unchanged) {
  const lsc::block::Instruction& in = entry.instruction;
  // An instruction goes on only with the slots it tested not null.
  for (const std::int32_t i : checked) {
    if (const auto copy = slotRegister_.find(i); copy != slotRegister_.end()) proven_.insert(copy->second);
  }
  for (const int written : writtenRegisters(in)) {
    proven_.erase(written);
    for (auto it = slotRegister_.begin(); it != slotRegister_.end();) {
      it = it->second == written ? slotRegister_.erase(it) : std::next(it);
    }
  }
  // The copies the instruction leaves on the stack: those below `unchanged`, a get_local's and a dup's.
  const int top = entry.stackDepth - 1;
  const auto duplicated = slotRegister_.find(top);
  const int duplicatedRegister = duplicated != slotRegister_.end() ? duplicated->second : -1;
  slotRegister_.erase(slotRegister_.lower_bound(unchanged), slotRegister_.end());
  if (in.opcode == Opcode::Dup && duplicatedRegister >= 0) {
    slotRegister_[top] = duplicatedRegister;
    slotRegister_[top + 1] = duplicatedRegister;
  }
  if (const int local = localRead(in); local >= 0) slotRegister_[entry.stackDepth] = local;
  // Every forward target keeps the proofs that hold on each path into it.
  for (const std::uint32_t target : branchTargets(in)) {
    if (target <= in.offset) continue;
    const auto [seen, first] = atTarget_.try_emplace(target, proven_);
    if (first) continue;
    std::set<int> both;
    std::set_intersection(seen->second.begin(), seen->second.end(), proven_.begin(), proven_.end(),
                          std::inserter(both, both.end()));
    seen->second = std::move(both);
  }
}

}  // namespace lsaotc
