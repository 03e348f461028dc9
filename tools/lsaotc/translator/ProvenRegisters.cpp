#include "tools/lsaotc/translator/ProvenRegisters.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "tools/lsaotc/translator/OwnTexts.h"

namespace lsaotc {

using vexcore::Opcode;

ProvenRegisters::ProvenRegisters(const StackLayout& layout, const lsc::block::MethodBody& body) {
  // The back edges (source, target) of the reached code.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> backEdges;
  for (const LaidOutInstruction& entry : layout.instructions) {
    if (!entry.reached) continue;
    for (const std::uint32_t target : branchTargets(entry.instruction)) {
      if (target <= entry.instruction.offset) backEdges.emplace_back(entry.instruction.offset, target);
    }
  }
  for (const lsc::block::ExceptionHandler& handler : body.handlers) entryUnknown_.insert(handler.target);
  // A loop's code runs from its head to the last back edge into it, and on to the last back edge into
  // any instruction of that code (an inner loop's, or a loop's that the code jumps forward out to).
  for (const auto& [source, target] : backEdges) {
    Loop& loop = loops_[target];
    loop.end = std::max(loop.end, source);
  }
  for (auto& [head, loop] : loops_) {
    for (bool grew = true; grew;) {
      grew = false;
      for (const auto& [source, target] : backEdges) {
        if (target >= head && target <= loop.end && source > loop.end) {
          loop.end = source;
          grew = true;
        }
      }
    }
    for (const std::uint32_t target : entryUnknown_) {
      if (target >= head && target <= loop.end) loop.end = 0;
    }
  }
  for (auto it = loops_.begin(); it != loops_.end();) {
    if (it->second.end == 0) {
      entryUnknown_.insert(it->first);
      it = loops_.erase(it);
      continue;
    }
    for (const LaidOutInstruction& entry : layout.instructions) {
      const std::uint32_t at = entry.instruction.offset;
      if (!entry.reached || at < it->first || at > it->second.end) continue;
      for (const int written : writtenRegisters(entry.instruction)) it->second.written.insert(written);
    }
    ++it;
  }
}

namespace {

[[nodiscard]] std::set<int> intersection(const std::set<int>& a, const std::set<int>& b) {
  std::set<int> both;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(both, both.end()));
  return both;
}

}  // namespace

void ProvenRegisters::enter(const LaidOutInstruction& entry, bool fallsIn) {
  if (!fallsIn) {
    proven_.clear();
    slotRegister_.clear();
  }
  if (!entry.branchTarget) return;
  // Paths join: the operand stack's copies are not followed across a join.
  slotRegister_.clear();
  const std::uint32_t offset = entry.instruction.offset;
  if (const auto loop = loops_.find(offset); loop != loops_.end()) {
    // Every path into the loop from outside: the fall-through and the jumps seen so far (all from
    // before the head) to any instruction of the loop's code. The back edges change none of the
    // registers the loop does not write.
    std::optional<std::set<int>> entering;
    if (fallsIn) entering = proven_;
    for (auto jumps = atTarget_.lower_bound(offset); jumps != atTarget_.end() && jumps->first <= loop->second.end; ++jumps) {
      entering = entering ? intersection(*entering, jumps->second) : jumps->second;
    }
    proven_.clear();
    if (entering) {
      std::set_difference(entering->begin(), entering->end(), loop->second.written.begin(), loop->second.written.end(),
                          std::inserter(proven_, proven_.end()));
    }
    atTarget_.erase(offset);
    return;
  }
  const auto jumps = atTarget_.find(offset);
  if (entryUnknown_.count(offset) != 0 || jumps == atTarget_.end()) {
    proven_.clear();
    return;
  }
  if (!fallsIn) {
    proven_ = std::move(jumps->second);
  } else {
    proven_ = intersection(proven_, jumps->second);
  }
  atTarget_.erase(jumps);
}

bool ProvenRegisters::holdsProven(int i) const {
  const auto copy = slotRegister_.find(i);
  return copy != slotRegister_.end() && proven_.count(copy->second) != 0;
}

void ProvenRegisters::leave(const LaidOutInstruction& entry, const std::vector<std::int32_t>& checked, int unchanged,
                            int nullTested) {
  const lsc::block::Instruction& in = entry.instruction;
  // The register whose copy the branch finds not null where it jumps (ifne) or falls through (ifeq).
  const auto testedCopy = nullTested >= 0 ? slotRegister_.find(nullTested) : slotRegister_.end();
  const int notNullRegister = testedCopy != slotRegister_.end() ? testedCopy->second : -1;
  const bool provesOnJump = notNullRegister >= 0 && in.opcode == Opcode::IfNe;
  const bool provesOnFallThrough = notNullRegister >= 0 && in.opcode == Opcode::IfEq;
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
  std::set<int> jumping = proven_;
  if (provesOnJump) jumping.insert(notNullRegister);
  for (const std::uint32_t target : branchTargets(in)) {
    if (target <= in.offset) continue;
    const auto [seen, first] = atTarget_.try_emplace(target, jumping);
    if (!first) seen->second = intersection(seen->second, jumping);
  }
  if (provesOnFallThrough) proven_.insert(notNullRegister);
}

}  // namespace lsaotc
