/*
 * Maps a declared script type name to its native form and that form to its C++ spelling, through
 * two fixed lookups that keep no state.
 */
#include "tools/lsgluegen/generator/NativeType.h"

namespace lsgluegen {

NativeType nativeTypeOfPublicName(std::string_view localName) {
  if (localName == "int") return NativeType::Int;
  if (localName == "uint") return NativeType::Uint;
  if (localName == "Number") return NativeType::Number;
  if (localName == "Boolean") return NativeType::Boolean;
  if (localName == "String") return NativeType::String;
  if (localName == "void") return NativeType::Void;
  // Matching is exact and case-sensitive, so "number" or an empty name also ends here as an Atom.
  return NativeType::Atom;
}

std::string_view cppTypeName(NativeType type) {
  switch (type) {
    case NativeType::Int: return "int32_t";
    case NativeType::Uint: return "uint32_t";
    case NativeType::Number: return "double";
    case NativeType::Boolean: return "bool";
    case NativeType::String: return "String*";
    case NativeType::Atom: return "Atom";
    case NativeType::Void: return "void";
  }
  return "Atom";
}

}  // namespace lsgluegen
