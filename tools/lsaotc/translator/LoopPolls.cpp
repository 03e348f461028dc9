#include "tools/lsaotc/translator/LoopPolls.h"

#include <vector>

#include "tools/lsaotc/translator/MethodWriter.h"

namespace lsaotc {

namespace {

// Whether the instruction reads a property or a slot, a read the loop's body may make again.
[[nodiscard]] bool readsPropertyOrSlot(vexcore::Opcode opcode) {
  using vexcore::Opcode;
  return opcode == Opcode::GetProperty || opcode == Opcode::GetSlot || opcode == Opcode::GetGlobalSlot ||
         opcode == Opcode::GetLex;
}

}  // namespace

std::map<int, int> findEarlyLoopPolls(const StackLayout& layout) {
  std::map<int, int> found;
  const auto& entries = layout.instructions;
  for (int edge = 0; edge < static_cast<int>(entries.size()); ++edge) {
    const LaidOutInstruction& entry = entries[static_cast<std::size_t>(edge)];
    if (!entry.reached || entry.instruction.opcode == vexcore::Opcode::LookupSwitch) continue;
    const std::vector<std::uint32_t> targets = branchTargets(entry.instruction);
    if (targets.size() != 1 || targets.front() > entry.instruction.offset) continue;
    // Back over the instructions that only go on to the next one, up to the label that starts the run.
    int start = edge;
    bool reads = false;
    while (start > 0 && !entries[static_cast<std::size_t>(start)].branchTarget) {
      const LaidOutInstruction& before = entries[static_cast<std::size_t>(start - 1)];
      if (!before.reached || !fallsThrough(before.instruction.opcode) || !branchTargets(before.instruction).empty()) break;
      --start;
      reads = reads || readsPropertyOrSlot(before.instruction.opcode);
    }
    if (reads && entries[static_cast<std::size_t>(start)].branchTarget) found.emplace(start, edge);
  }
  return found;
}

}  // namespace lsaotc
