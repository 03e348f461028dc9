// `new Vector.<T>()` of a proven Vector class and element class (MethodWriter::newEmptyVector): the
// applytype and the construct after it as one call of vm/aot/AotVectorCreation.h.

#include "tools/lsaotc/translator/MethodWriter.h"

namespace lsaotc {

using vexcore::Opcode;

bool MethodWriter::newEmptyVector(const LaidOutInstruction& entry) {
  if (!current_->appliesVector) return false;
  const LaidOutInstruction* const end = layout_.instructions.data() + layout_.instructions.size();
  const LaidOutInstruction* const next = &entry + 1;
  // The construct takes the applied class the applytype leaves in its slot, on no other path.
  if (next == end || !next->reached || next->branchTarget || next->instruction.opcode != Opcode::Construct ||
      next->instruction.operands[0] != 0) {
    return false;
  }
  const int b = entry.stackDepth - 2;
  if (isNative(before(b)) || isNative(before(b + 1))) return false;
  const TypedForm made = types_->instructions.at(next->instruction.offset).after.stack(b, types_->localCount);
  if (made != TypedForm::Atom) return false;
  line(sv(b, TypedForm::Atom) + " = vexcore::aot::typed::newEmptyVector(st, " + sv(b, TypedForm::Atom) + ", " +
       sv(b + 1, TypedForm::Atom) + ");");
  madeAlready_.insert(next->instruction.offset);
  return true;
}

}  // namespace lsaotc
