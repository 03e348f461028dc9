#pragma once

// The C++ form in which a handler receives a parameter or returns its result, chosen from the
// declared script type: int, uint, Number, Boolean and String have native forms, void is no value,
// every other type (the any type, Object, classes, interfaces) travels as an Atom.

#include <string_view>

namespace lsgluegen {

enum class NativeType { Int, Uint, Number, Boolean, String, Atom, Void };

// The form of a public top-level type name ("int", "Number", ...); Atom for any other name.
[[nodiscard]] NativeType nativeTypeOfPublicName(std::string_view localName);

// "int32_t", "uint32_t", "double", "bool", "String*", "Atom", "void".
[[nodiscard]] std::string_view cppTypeName(NativeType type);

}  // namespace lsgluegen
