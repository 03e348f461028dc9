/*
 * Builds pieces of C++ source as text: literals, conversions between typed forms, and the names of
 * a method's variables. Asking TypedVariables for a native or a call-site cache also records its
 * name and type, so declarations must be taken after the last name has been asked for. Names are
 * made from a prefix and an index or offset, so asking again gives the same name and no second
 * declaration.
 */
#include "tools/lsaotc/translator/TypedValues.h"

#include <cstring>
#include <utility>

#include "tools/lsaotc/translator/NumberText.h"

namespace lsaotc {

bool isNative(TypedForm form) { return form != TypedForm::Atom; }

std::string intLiteral(std::int64_t value) {
  // In C++ the literal 2147483648 does not fit an int, so its negation would have a wider type;
  // here every part is an int.
  if (value == INT32_MIN) return "(-2147483647 - 1)";
  return num(value);
}

std::string slotKind(TypedForm form) {
  switch (form) {
    case TypedForm::Int: return "Int";
    case TypedForm::Uint: return "Uint";
    case TypedForm::Number: return "Number";
    case TypedForm::Boolean: return "Boolean";
    case TypedForm::Atom: break;
  }
  return "Atom";
}

std::string doubleLiteral(double value) {
  // The bits are copied out and written as a decimal integer, so that -0, infinities and a NaN's
  // payload survive, as decimal text of the value might not let them. 1.0 becomes
  // 4607182418800017408.
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return "std::bit_cast<double>(uint64_t{" + std::to_string(bits) + "u})";
}

bool isNumeric(TypedForm form) { return form == TypedForm::Int || form == TypedForm::Uint || form == TypedForm::Number; }

const char* cppTypeOf(TypedForm form) {
  switch (form) {
    case TypedForm::Atom: return "vexcore::Atom";
    case TypedForm::Int: return "int32_t";
    case TypedForm::Uint: return "uint32_t";
    case TypedForm::Number: return "double";
    case TypedForm::Boolean: return "bool";
  }
  return "vexcore::Atom";
}

TypedForm typedFormOf(ValueForm form) {
  switch (form) {
    case ValueForm::Int: return TypedForm::Int;
    case ValueForm::Uint: return TypedForm::Uint;
    case ValueForm::Number: return TypedForm::Number;
    case ValueForm::Boolean: return TypedForm::Boolean;
    case ValueForm::Word:
    case ValueForm::String:
    case ValueForm::Namespace: break;
  }
  return TypedForm::Atom;
}

// The result contains e exactly once, so its side effects happen once. Some results place e bare
// before `?` or `!=`, so it must bind tighter than those, as a variable name or a call does. Where
// the text mentions st, the generated code must have a variable of that name in scope.
std::string convertText(const std::string& e, TypedForm from, TypedForm to) {
  if (from == to) return e;
  const std::string typed = "vexcore::aot::typed::";
  switch (to) {
    case TypedForm::Atom:
      switch (from) {
        case TypedForm::Int: return typed + "boxInt(" + e + ")";
        case TypedForm::Uint: return typed + "boxUint(" + e + ")";
        case TypedForm::Number: return typed + "boxNumber(st, " + e + ")";
        case TypedForm::Boolean: return typed + "boxBoolean(" + e + ")";
        case TypedForm::Atom: break;
      }
      break;
    case TypedForm::Int:
      switch (from) {
        case TypedForm::Atom: return typed + "unboxInt(st, " + e + ")";
        case TypedForm::Uint:
        // The cast keeps the low 32 bits, so the uint 4294967295 becomes -1; a Boolean gives 0 or
        // 1.
        case TypedForm::Boolean: return "static_cast<int32_t>(" + e + ")";
        // A plain cast of NaN or of a double outside the int range is undefined in C++, so Numbers
        // go through a helper, here and for uint.
        case TypedForm::Number: return typed + "numberToInt(" + e + ")";
        case TypedForm::Int: break;
      }
      break;
    case TypedForm::Uint:
      switch (from) {
        case TypedForm::Atom: return typed + "unboxUint(st, " + e + ")";
        case TypedForm::Int:
        case TypedForm::Boolean: return "static_cast<uint32_t>(" + e + ")";
        case TypedForm::Number: return typed + "numberToUint(" + e + ")";
        case TypedForm::Uint: break;
      }
      break;
    case TypedForm::Number:
      switch (from) {
        case TypedForm::Atom: return typed + "unboxNumber(st, " + e + ")";
        case TypedForm::Int:
        case TypedForm::Uint: return "static_cast<double>(" + e + ")";
        case TypedForm::Boolean: return "(" + e + " ? 1.0 : 0.0)";
        case TypedForm::Number: break;
      }
      break;
    case TypedForm::Boolean:
      switch (from) {
        case TypedForm::Atom: return typed + "unboxBoolean(" + e + ")";
        case TypedForm::Int:
        case TypedForm::Uint: return "(" + e + " != 0)";
        // NaN != 0 is true in C++, so the integers' test would make NaN true; a helper decides for
        // Numbers.
        case TypedForm::Number: return typed + "numberToBoolean(" + e + ")";
        case TypedForm::Boolean: break;
      }
      break;
  }
  return e;
}

std::string TypedVariables::named(char place, int index, TypedForm form) {
  // Indexed by the value of TypedForm, so the letters must stay in the order of that enum. Place
  // r, index 4 and Boolean give rb4.
  static constexpr char kLetters[] = {'a', 'i', 'u', 'd', 'b'};
  std::string name(1, place);
  name += kLetters[static_cast<int>(form)];
  name += std::to_string(index);
  return declared(std::move(name), cppTypeOf(form));
}

std::string TypedVariables::declared(std::string name, const char* cppType) {
  // emplace keeps the first type recorded for a name, so a given name must be asked for with the
  // same type each time.
  natives_.emplace(name, cppType);
  return name;
}

std::string TypedVariables::site(std::string name, const char* cppType) {
  sites_.emplace(name, cppType);
  return name;
}

std::string TypedVariables::exactValue(char place, int index) {
  // The inner parentheses make a std::string first; without them, place + "l" would add a char to
  // a pointer. The letters l, w and x are not in kLetters, so these names never meet those of the
  // typed forms.
  return declared(place + ("l" + std::to_string(index)), "int64_t");
}

std::string TypedVariables::exactLow(char place, int index) {
  return declared(place + ("w" + std::to_string(index)), "uint32_t");
}

std::string TypedVariables::exactFlag(char place, int index) {
  return declared(place + ("x" + std::to_string(index)), "bool");
}

std::string TypedVariables::textPart(std::uint32_t offset, const char* side, const char* cppType) {
  // side keeps the two operands of one add apart, and the offset keeps different adds apart.
  return declared("t" + std::to_string(offset) + side, cppType);
}

std::string TypedVariables::knownTable(std::uint32_t offset) {
  return declared("k" + std::to_string(offset), "const vexcore::DispatchTable*");
}

std::string TypedVariables::heldField(int local, std::uint32_t offset) {
  // The underscore keeps the two numbers apart: register 1 with offset 12 gives h1_12 and register
  // 11 with offset 2 gives h11_2, where both would otherwise be h112.
  return declared("h" + std::to_string(local) + "_" + std::to_string(offset), "double");
}

std::string TypedVariables::heldReceiver(int local) {
  return declared("hr" + std::to_string(local), "vexcore::Atom");
}

std::string TypedVariables::ownDefinition(std::uint32_t name) {
  // Named by pool index rather than code offset, so every use of the definition in the method
  // shares one variable; knownClass and knownType do the same.
  return declared("g" + std::to_string(name), "bool");
}

std::string TypedVariables::knownCode(std::uint32_t offset) {
  return declared("c" + std::to_string(offset), "uintptr_t");
}

std::string TypedVariables::copiedCalleeTable(std::uint32_t offset) {
  return declared("kd" + std::to_string(offset), "const vexcore::DispatchTable*");
}

std::string TypedVariables::knownClass(std::uint32_t name) {
  return declared("kc" + std::to_string(name), "vexcore::ScriptObject*");
}

std::string TypedVariables::knownType(std::uint32_t name) {
  return declared("kt" + std::to_string(name), "vexcore::Traits*");
}

std::string TypedVariables::functionSite(std::uint32_t offset) {
  return site("fc" + std::to_string(offset), "vexcore::aot::typed::FunctionCallSite");
}

std::string TypedVariables::interfaceSite(std::uint32_t offset) {
  return site("ic" + std::to_string(offset), "vexcore::aot::typed::InterfaceCallSite");
}

std::string TypedVariables::local(int index, TypedForm form) {
  // Atoms live in the r[] array, so nothing is recorded for them and they do not add to count();
  // stack() treats s[] alike.
  if (!isNative(form)) return "r[" + std::to_string(index) + "]";
  return named('r', index, form);
}

std::string TypedVariables::stack(int index, TypedForm form) {
  if (!isNative(form)) return "s[" + std::to_string(index) + "]";
  return named('s', index, form);
}

std::string TypedVariables::declarations() const {
  std::string text;
  // The one initialiser serves as zero, false or a null pointer, which the variables that remember
  // something found earlier need as their "not yet" state. The map is sorted by name, so the text
  // does not depend on the order in which names were asked for.
  for (const auto& [name, type] : natives_) text += "    " + type + " " + name + " = 0;\n";
  // Caches are declared without the `= 0` of the natives, which is why they have a map of their
  // own.
  for (const auto& [name, type] : sites_) text += "    " + type + " " + name + ";\n";
  return text;
}

}  // namespace lsaotc
