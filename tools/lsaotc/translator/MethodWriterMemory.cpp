// The typed form's global-memory accesses: loads and stores of the running code's domain memory
// with a numeric address (and, for a store, a numeric value) are inline C++ over the body's view of
// the memory (vm/aot/AotElements.h). Code that may replace or resize the memory leaves the view to
// be read again at the next access.

#include "tools/lsaotc/translator/MethodWriter.h"

#include <algorithm>

namespace lsaotc {

namespace {

using vexcore::Opcode;

[[nodiscard]] bool isNumericForm(TypedForm form) {
  return form == TypedForm::Int || form == TypedForm::Uint || form == TypedForm::Number;
}

// The C++ type an access reads or writes, and the form a load gives.
struct MemoryAccessKind {
  const char* cppType;
  TypedForm form;
};

[[nodiscard]] MemoryAccessKind memoryAccessKindOf(vexcore::MemoryAccess access) {
  switch (access) {
    case vexcore::MemoryAccess::kI8: return {"uint8_t", TypedForm::Int};
    case vexcore::MemoryAccess::kI16: return {"uint16_t", TypedForm::Int};
    case vexcore::MemoryAccess::kI32: return {"int32_t", TypedForm::Int};
    case vexcore::MemoryAccess::kF32: return {"float", TypedForm::Number};
    case vexcore::MemoryAccess::kF64: break;
  }
  return {"double", TypedForm::Number};
}

}  // namespace

std::optional<GlobalMemoryAccess> globalMemoryAccessOf(Opcode opcode) {
  using vexcore::MemoryAccess;
  switch (opcode) {
    case Opcode::Li8: return GlobalMemoryAccess{MemoryAccess::kI8, true};
    case Opcode::Li16: return GlobalMemoryAccess{MemoryAccess::kI16, true};
    case Opcode::Li32: return GlobalMemoryAccess{MemoryAccess::kI32, true};
    case Opcode::Lf32: return GlobalMemoryAccess{MemoryAccess::kF32, true};
    case Opcode::Lf64: return GlobalMemoryAccess{MemoryAccess::kF64, true};
    case Opcode::Si8: return GlobalMemoryAccess{MemoryAccess::kI8, false};
    case Opcode::Si16: return GlobalMemoryAccess{MemoryAccess::kI16, false};
    case Opcode::Si32: return GlobalMemoryAccess{MemoryAccess::kI32, false};
    case Opcode::Sf32: return GlobalMemoryAccess{MemoryAccess::kF32, false};
    case Opcode::Sf64: return GlobalMemoryAccess{MemoryAccess::kF64, false};
    default: return std::nullopt;
  }
}

bool MethodWriter::usesGlobalMemory() const {
  return std::any_of(layout_.instructions.begin(), layout_.instructions.end(), [](const LaidOutInstruction& entry) {
    return entry.reached && isGlobalMemoryAccess(entry.instruction.opcode);
  });
}

bool MethodWriter::memoryAccess(const LaidOutInstruction& entry) {
  const GlobalMemoryAccess memory = *globalMemoryAccessOf(entry.instruction.opcode);
  const bool load = memory.load;
  const int t = entry.stackDepth - 1;
  // An Atom address or value may convert through script code: the simple form keeps that order.
  if (!isNumericForm(before(t)) || (!load && !isNumericForm(before(t - 1)))) return false;
  const MemoryAccessKind kind = memoryAccessKindOf(memory.access);
  const std::string type = kind.cppType;
  const std::string address = slotAs(t, before(t), TypedForm::Uint);
  if (load) {
    const std::string value = "vexcore::aot::typed::loadMemory<" + type + ">(env, memoryView, " + address + ")";
    const std::string widened = kind.form == TypedForm::Int ? "static_cast<int32_t>(" + value + ")"
                                                            : "static_cast<double>(" + value + ")";
    line(sv(t, after(t)) + " = " + convertText(widened, kind.form, after(t)) + ";");
    return true;
  }
  // Integer stores keep the low bits of ToInt32, float stores round the Number to a float.
  const std::string stored = slotAs(t - 1, before(t - 1), kind.form);
  line("vexcore::aot::typed::storeMemory<" + type + ">(env, memoryView, " + address + ", static_cast<" + type + ">(" +
       stored + "));");
  return true;
}

void MethodWriter::markMemoryChanges(std::size_t from, std::size_t markAt) {
  if (!keepsMemoryView_ || leavesMemoryViewCurrent(std::string_view(code_).substr(from))) return;
  code_.insert(markAt, "    memoryView.size = 0;\n");
}

}  // namespace lsaotc
