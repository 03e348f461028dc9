// The typed form's element accesses: a getproperty or setproperty of a bare run-time name on an
// object the verifier proved an Array or a typed Vector, with an int, uint or Number index; a store
// into a Vector of objects converts the value to the element type unless the verifier proved it of
// that type (vm/aot/AotElements.h).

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

}  // namespace

bool isElementName(const lsc::block::Block& block, const lsc::block::Instruction& in) {
  const auto index = static_cast<std::size_t>(in.operands[0]);
  return index < block.pools.multinames.size() &&
         block.pools.multinames[index].kind == lsc::block::ConstantKind::MultinameLate;
}

std::string MethodWriter::elementCall(int i, const std::string& entry, const std::string& templateArguments,
                                      const std::string& object, const std::string& value) {
  const TypedForm index = before(i);
  const std::string templated = templateArguments.empty() ? "" : "<" + templateArguments + ">";
  const auto call = [&](const char* form, const std::string& key) {
    return "vexcore::aot::typed::" + entry + form + templated + "(st, " + object + ", " + key + value + ")";
  };
  if (index != TypedForm::Number) return call("", sv(i, index));
  // A Number index (i - 1 is a Number to the verifier) names its entry in place when it is whole:
  // through its exact integer where the translator keeps one, else by a test of the double.
  if (const std::optional<std::string> exact = alwaysExactIndex(i)) return call("Exact", *exact);
  const std::string number = call("At", sv(i, index));
  const auto found = exact_.find(i);
  if (found == exact_.end()) return number;
  return "(" + found->second.exact + " ? " + call("Exact", found->second.value) + " : " + number + ")";
}

std::optional<std::string> MethodWriter::alwaysExactIndex(int i) const {
  const auto found = exact_.find(i);
  if (found == exact_.end() || !found->second.exact.empty()) return std::nullopt;
  return found->second.value;
}

bool MethodWriter::elementAccess(const LaidOutInstruction& entry) {
  const lsc::block::Instruction& in = entry.instruction;
  const ElementKind kind = current_->element;
  if (kind == ElementKind::None || !isElementName(in)) return false;
  const int t = entry.stackDepth - 1;
  if (in.opcode == Opcode::GetProperty) {
    // object, index -> element
    const TypedForm index = before(t);
    if (!isNumeric(index)) return false;
    const std::string object = slotObject(t - 1);
    const std::string key = sv(t, index);
    if (kind == ElementKind::Array) {
      line(sv(t - 1, after(t - 1)) + " = " +
           convertText("vexcore::aot::typed::arrayGet(" + object + ", " + key + ")", TypedForm::Atom, after(t - 1)) + ";");
      return true;
    }
    if (kind == ElementKind::ObjectVector) {
      if (viewedElementAccess(entry, "vexcore::ObjectVectorObject", TypedForm::Atom)) return true;
      line(sv(t - 1, after(t - 1)) + " = " +
           convertText(elementCall(t, "objectVectorGet", "", object, ""), TypedForm::Atom, after(t - 1)) + ";");
      return true;
    }
    if (viewedElementAccess(entry, vectorClassOf(kind), entryFormOf(kind))) return true;
    const std::string element = elementCall(t, "vectorGet", vectorClassOf(kind), object, "");
    line(sv(t - 1, after(t - 1)) + " = " + convertText(element, entryFormOf(kind), after(t - 1)) + ";");
    return true;
  }
  // object, index, value: the object is checked first, the value needs no conversion that could run
  // script code (a native value, or any value for an Array, which stores Atoms).
  const TypedForm index = before(t - 1);
  const TypedForm value = before(t);
  if (!isNumeric(index)) return false;
  if (kind == ElementKind::Array) {
    line("{ vexcore::ScriptObject* const object = " + slotObject(t - 2) + ";");
    line("  vexcore::aot::typed::arraySet(object, " + sv(t - 1, index) + ", " + slotAs(t, value, TypedForm::Atom) + "); }");
    return true;
  }
  if (kind == ElementKind::ObjectVector) {
    // The value is converted to the element type in place, unless it is proven of that type already.
    line("{ vexcore::ScriptObject* const object = " + slotObject(t - 2) + ";");
    line("  " + elementCall(t - 1, "objectVectorSet", current_->elementValueProven ? "true" : "false", "object",
                            ", " + slotAs(t, value, TypedForm::Atom)) + "; }");
    return true;
  }
  if (!isNative(value)) return false;
  if (viewedElementAccess(entry, vectorClassOf(kind), entryFormOf(kind))) return true;
  line("{ vexcore::ScriptObject* const object = " + slotObject(t - 2) + ";");
  line("  " + elementCall(t - 1, "vectorSet", vectorClassOf(kind), "object", ", " + slotAs(t, value, entryFormOf(kind))) +
       "; }");
  return true;
}

}  // namespace lsaotc
