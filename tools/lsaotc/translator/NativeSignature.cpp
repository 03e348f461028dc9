/*
 * Maps a method's declared parameter and result types to the C++ forms its compiled function uses,
 * and spells those forms as text for generated code. nativeSignatureOf fills a NativeSignature
 * from the block's method record, and the member functions then derive types, conversions and a
 * key from its fields alone. A declared type that is not one of the recognised builtin names
 * becomes Word, so an unfamiliar type falls back to the general 64-bit form.
 */
#include "tools/lsaotc/translator/NativeSignature.h"

#include <string_view>

namespace lsaotc {

namespace {

using lsc::block::Block;
using lsc::block::ConstantKind;

// The local name of a declared type in the public package namespace (the builtin types); empty for
// any other name and for the any type (0).
[[nodiscard]] std::string_view publicTypeName(const Block& block, std::uint32_t typeName) {
  if (typeName == 0 || typeName >= block.pools.multinames.size()) return {};
  const lsc::block::Multiname& name = block.pools.multinames[typeName];
  // Index 0 means no namespace here, so it is turned away along with indexes past the pool's end.
  if (name.kind != ConstantKind::QName || name.ns == 0 || name.ns >= block.pools.namespaces.size()) return {};
  const lsc::block::NamespaceEntry& ns = block.pools.namespaces[name.ns];
  if (ns.kind != ConstantKind::PackageNamespace || !block.pools.strings[ns.name].empty()) return {};
  return block.pools.strings[name.name];
}

// The form of a declared type: builtin public names only; anything else is a word.
[[nodiscard]] ValueForm formOfType(const Block& block, std::uint32_t typeName) {
  const std::string_view local = publicTypeName(block, typeName);
  if (local == "int") return ValueForm::Int;
  if (local == "uint") return ValueForm::Uint;
  if (local == "Boolean") return ValueForm::Boolean;
  if (local == "Number") return ValueForm::Number;
  if (local == "String") return ValueForm::String;
  if (local == "Namespace") return ValueForm::Namespace;
  return ValueForm::Word;
}

}  // namespace

const char* NativeSignature::cppType(ValueForm form) {
  switch (form) {
    case ValueForm::Word: return "uint64_t";
    case ValueForm::Int: return "int32_t";
    case ValueForm::Uint: return "uint32_t";
    case ValueForm::Boolean: return "bool";
    case ValueForm::Number: return "double";
    case ValueForm::String: return "vexcore::String*";
    case ValueForm::Namespace: return "vexcore::Namespace*";
  }
  return "uint64_t";
}

bool NativeSignature::returnsNative() const {
  return returnForm == ValueForm::Int || returnForm == ValueForm::Uint || returnForm == ValueForm::Boolean ||
         returnForm == ValueForm::Number;
}

const char* NativeSignature::resultType() const { return returnsNative() ? cppType(returnForm) : "uint64_t"; }

std::string NativeSignature::fromWord(ValueForm form, const std::string& word) {
  switch (form) {
    case ValueForm::Word: return word;
    case ValueForm::Int: return "static_cast<int32_t>(" + word + ")";
    case ValueForm::Uint: return "static_cast<uint32_t>(" + word + ")";
    case ValueForm::Boolean: return "(" + word + " != 0)";
    case ValueForm::Number: return "vexcore::AotValue::toDouble(" + word + ")";
    case ValueForm::String: return "reinterpret_cast<vexcore::String*>(" + word + ")";
    case ValueForm::Namespace: return "reinterpret_cast<vexcore::Namespace*>(" + word + ")";
  }
  // The switch has no default and names each form, so this is reached only by a value outside the
  // enumerators.
  return word;
}

const char* NativeSignature::valueKind(ValueForm form) {
  switch (form) {
    case ValueForm::Int: return "kInt";
    case ValueForm::Uint: return "kUint";
    case ValueForm::Boolean: return "kBoolean";
    case ValueForm::Number: return "kNumber";
    case ValueForm::String: return "kString";
    case ValueForm::Namespace: return "kNamespace";
    case ValueForm::Word: break;
  }
  return "kAtom";
}

// Each parameter adds its own trailing comma, which stays valid because the environment always
// closes the list. A receiver, one Number and a rest array with an int result give "int32_t
// (*)(uint64_t, double, vexcore::Atom*, int32_t, vexcore::MethodEnv*)".
std::string NativeSignature::functionPointerType() const {
  std::string text = std::string(resultType()) + " (*)(";
  for (const ValueForm form : params) text += std::string(cppType(form)) + ", ";
  if (takesRest) text += "vexcore::Atom*, int32_t, ";
  return text + "vexcore::MethodEnv*)";
}

bool NativeSignature::passesCoreInRegister() const {
  constexpr int kIntegerArgumentRegisters = 6;
  int words = 1;  // the environment
  for (const ValueForm form : params) words += form == ValueForm::Number ? 0 : 1;
  // The comparison is strict because the core itself needs a free register. Receiver, int, Number
  // and String with the environment count 4 words, so the core fits; a rest array makes it 6 and
  // it does not.
  return words + (takesRest ? 2 : 0) < kIntegerArgumentRegisters;
}

std::string NativeSignature::key() const {
  // Indexed by ValueForm's numeric value, so the letters must stay in the enum's order. Receiver,
  // int and Number with a String result give "WID_W", or "WID_r_W" with a rest array.
  static constexpr std::string_view kLetters = "WIUBDSN";
  std::string text;
  for (const ValueForm form : params) text += kLetters[static_cast<std::size_t>(form)];
  if (takesRest) text += "_r";
  text += '_';
  // String and Namespace results share W with Word because resultType gives uint64_t for them too.
  text += returnsNative() ? kLetters[static_cast<std::size_t>(returnForm)] : 'W';
  return text;
}

NativeSignature nativeSignatureOf(const Block& block, std::uint32_t methodIndex) {
  const lsc::block::MethodSignature& method = block.methods[methodIndex];
  NativeSignature signature;
  // The receiver takes slot 0, so declared parameter k sits at params[k + 1].
  signature.params.push_back(ValueForm::Word);
  for (const std::uint32_t type : method.parameterTypes) signature.params.push_back(formOfType(block, type));
  namespace flags = lsc::block::method_flags;
  signature.takesRest = (method.flags & (flags::kNeedRest | flags::kNeedArguments)) != 0;
  signature.returnForm = formOfType(block, method.returnType);
  // Void has no form of its own and comes out of formOfType as Word, just like a class type, so
  // the name is looked up again to tell them apart.
  signature.returnsUndefinedAsIs = method.returnType == 0 || publicTypeName(block, method.returnType) == "void";
  return signature;
}

}  // namespace lsaotc
