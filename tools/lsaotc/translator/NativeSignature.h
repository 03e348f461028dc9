#pragma once

// The native form in which a compiled method takes its parameters and gives its result. Only the
// register class is fixed here: Number travels as a double; int, uint, Boolean, String and
// Namespace as their own C++ types; everything else (the receiver, class types, `*` and Object) as
// a 64-bit word: the receiver's Atom, or a value the method boxes by the parameter's run-time type,
// exactly as the bridge unboxed it.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/lsc/block/Block.h"

namespace lsaotc {

enum class ValueForm : std::uint8_t { Word, Int, Uint, Boolean, Number, String, Namespace };

struct NativeSignature {
  std::vector<ValueForm> params;  // [0] the receiver
  bool takesRest = false;         // a rest parameter or `arguments`: the bridge's vector follows
  ValueForm returnForm = ValueForm::Word;  // the declared result type's form
  // The declared result is void or the any type: undefined returns as it is, with no coercion.
  bool returnsUndefinedAsIs = false;

  // The C++ type of a form, and the thunk's conversion of an argument word to it.
  [[nodiscard]] static const char* cppType(ValueForm form);
  // The C++ type of the result: int, uint, Boolean and Number results travel as natives, the
  // others as a word.
  [[nodiscard]] const char* resultType() const;
  [[nodiscard]] bool returnsNative() const;
  [[nodiscard]] static std::string fromWord(ValueForm form, const std::string& word);
  // The value-kind name of a form whose kind is known statically (all but Word).
  [[nodiscard]] static const char* valueKind(ValueForm form);
  // The C++ type of a pointer to a function of this form: "R (*)(uint64_t, ..., vexcore::MethodEnv*)".
  [[nodiscard]] std::string functionPointerType() const;
  // Whether a core passed after the arguments and the environment still travels in a register: the
  // integer argument registers of the calling conventions the hosts compile for (x86-64 has six,
  // AArch64 eight) take the receiver, the parameters other than Numbers (which travel in
  // floating-point registers), the rest array's two words and the environment first; arguments past
  // them travel on the stack.
  [[nodiscard]] bool passesCoreInRegister() const;
  // A short key naming the signature, shared by every method with the same native form.
  [[nodiscard]] std::string key() const;
};

[[nodiscard]] NativeSignature nativeSignatureOf(const lsc::block::Block& block, std::uint32_t methodIndex);

}  // namespace lsaotc
