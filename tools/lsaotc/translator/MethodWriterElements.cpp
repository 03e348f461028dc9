// The typed form's element accesses: a getproperty or setproperty of a bare run-time name on an
// object the verifier proved an Array or a typed Vector, with an int, uint or Number index (a Vector
// of objects is read by an int or uint index only) (vm/aot/AotElements.h).

#include "tools/lsaotc/translator/MethodWriter.h"

namespace lsaotc {

namespace {

using vexcore::Opcode;

// The vector class of a typed Vector kind, and its element form.
[[nodiscard]] const char* vectorClassOf(ElementKind kind) {
  switch (kind) {
    case ElementKind::IntVector: return "vexcore::IntVectorObject";
    case ElementKind::UintVector: return "vexcore::UIntVectorObject";
    default: return "vexcore::DoubleVectorObject";
  }
}
[[nodiscard]] TypedForm entryFormOf(ElementKind kind) {
  switch (kind) {
    case ElementKind::IntVector: return TypedForm::Int;
    case ElementKind::UintVector: return TypedForm::Uint;
    default: return TypedForm::Number;
  }
}
// The entry point of a Number index, which only Vector.<int> and Vector.<Number> have.
[[nodiscard]] const char* numberIndexGetterOf(ElementKind kind) {
  return kind == ElementKind::IntVector ? "vexcore::aotIntVectorGetDouble" : "vexcore::aotDoubleVectorGetDouble";
}

[[nodiscard]] bool isIndex(TypedForm form) {
  return form == TypedForm::Int || form == TypedForm::Uint || form == TypedForm::Number;
}

}  // namespace

bool MethodWriter::isElementName(const lsc::block::Instruction& in) const {
  const auto index = static_cast<std::size_t>(in.operands[0]);
  return index < block_.pools.multinames.size() &&
         block_.pools.multinames[index].kind == lsc::block::ConstantKind::MultinameLate;
}

bool MethodWriter::elementAccess(const LaidOutInstruction& entry) {
  const lsc::block::Instruction& in = entry.instruction;
  const ElementKind kind = current_->element;
  if (kind == ElementKind::None || !isElementName(in)) return false;
  const int t = entry.stackDepth - 1;
  if (in.opcode == Opcode::GetProperty) {
    // object, index -> element
    const TypedForm index = before(t);
    if (!isNative(index) || !isIndex(index)) return false;
    const std::string object = slotObject(t - 1);
    const std::string key = sv(t, index);
    if (kind == ElementKind::Array) {
      line(sv(t - 1, after(t - 1)) + " = " +
           convertText("vexcore::aot::typed::arrayGet(" + object + ", " + key + ")", TypedForm::Atom, after(t - 1)) + ";");
      return true;
    }
    if (kind == ElementKind::ObjectVector) {
      if (index == TypedForm::Number) return false;
      line(sv(t - 1, after(t - 1)) + " = " +
           convertText("vexcore::aot::typed::objectVectorGet(st, " + object + ", " + key + ")", TypedForm::Atom,
                       after(t - 1)) +
           ";");
      return true;
    }
    std::string element;
    if (index == TypedForm::Number) {
      if (kind == ElementKind::UintVector) return false;
      element = std::string(numberIndexGetterOf(kind)) + "(st.frame, " + object + ", " + key + ")";
    } else {
      element = "vexcore::aot::typed::vectorGet<" + std::string(vectorClassOf(kind)) + ">(st, " + object + ", " + key + ")";
    }
    line(sv(t - 1, after(t - 1)) + " = " + convertText(element, entryFormOf(kind), after(t - 1)) + ";");
    return true;
  }
  // object, index, value: the object is checked first, the value needs no conversion that could run
  // script code (a native value, or any value for an Array, which stores Atoms).
  const TypedForm index = before(t - 1);
  const TypedForm value = before(t);
  if (!isNative(index) || !isIndex(index)) return false;
  if (kind == ElementKind::Array) {
    line("{ vexcore::ScriptObject* const object = " + slotObject(t - 2) + ";");
    line("  vexcore::aot::typed::arraySet(object, " + sv(t - 1, index) + ", " + slotAs(t, value, TypedForm::Atom) + "); }");
    return true;
  }
  if (index == TypedForm::Number || !isNative(value) || kind == ElementKind::ObjectVector) return false;
  line("{ vexcore::ScriptObject* const object = " + slotObject(t - 2) + ";");
  line("  vexcore::aot::typed::vectorSet<" + std::string(vectorClassOf(kind)) + ">(st, object, " + sv(t - 1, index) + ", " +
       slotAs(t, value, entryFormOf(kind)) + "); }");
  return true;
}

}  // namespace lsaotc
