#pragma once

// Registers that append to their own string in place. In `text += a + b` on a String register, the
// register's old string is dead once the join's result is stored back: when no other reading of the
// register can have kept it, the join may grow that very string (vexcore::appendToOwnText) instead
// of making a new string on every append. A string such a join makes is marked appendable; every
// other reading of the register clears the mark (shareOwnText) before the value goes anywhere, so a
// marked string is only ever held by its register. Reading its length keeps nothing of it, so that
// reading keeps the mark too.

#include <set>
#include <vector>

#include "tools/lsaotc/translator/StackLayout.h"
#include "tools/lsaotc/translator/VerifiedTypes.h"

namespace lsaotc {

// By index into the layout's instructions.
struct OwnTextAppends {
  std::set<int> keepingReads;  // get_local of the join's first part, or of a length read: keep the mark
  std::set<int> stores;        // set_local of the join's result: the join before it appends in place
  std::set<int> registers;     // registers with such joins: their other reads clear the mark
};

// The joins of a typed body whose result goes back into the register their first part was read
// from, with nothing in between that can copy that value. Registers named by any instruction other
// than get_local, set_local and kill take no part (their value may be kept by it). Not for bodies
// with debug records: a debugger may read registers.
[[nodiscard]] OwnTextAppends findOwnTextAppends(const StackLayout& layout, const VerifiedMethod& types);

// The register an instruction reads (get_local) or writes (set_local), or -1.
[[nodiscard]] int localRead(const lsc::block::Instruction& in);
[[nodiscard]] int localWrite(const lsc::block::Instruction& in);
// The registers an instruction writes.
[[nodiscard]] std::vector<int> writtenRegisters(const lsc::block::Instruction& in);
// Calls visit with each register an instruction names by an operand (its own or a debug record's).
template <class Visit>
void forEachRegisterOperand(const lsc::block::Instruction& in, Visit visit) {
  const vexcore::OpcodeInfo& info = in.info();
  for (std::size_t k = 0; k < info.operands.size(); ++k) {
    const vexcore::OperandKind kind = info.operands[k];
    if (kind == vexcore::OperandKind::Register || kind == vexcore::OperandKind::DebugRegister) {
      visit(static_cast<int>(in.operands[k]));
    }
  }
}

}  // namespace lsaotc
