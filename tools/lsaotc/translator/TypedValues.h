#pragma once

// The C++ text of typed values: the variable that holds a register or operand-stack value in a
// form, and the expression that converts a value from one form to another by the rules the
// interpreter applies (vm/aot/AotTyped.h).

#include <cstdint>
#include <map>
#include <string>

#include "tools/lsaotc/translator/NativeSignature.h"
#include "tools/lsaotc/translator/VerifiedTypes.h"

namespace lsaotc {

[[nodiscard]] bool isNative(TypedForm form);
// An int, uint or Number.
[[nodiscard]] bool isNumeric(TypedForm form);
[[nodiscard]] const char* cppTypeOf(TypedForm form);
// The typed form of a parameter's native form (Atom for the word, String and Namespace forms).
[[nodiscard]] TypedForm typedFormOf(ValueForm form);
// The C++ literals of an int (INT32_MIN spelled so that it stays an int) and of a double's exact bits.
[[nodiscard]] std::string intLiteral(std::int64_t value);
[[nodiscard]] std::string doubleLiteral(double value);
// The slot accessors' name part for a slot's storage form (vexcore::aot::typed::readIntField...).
[[nodiscard]] std::string slotKind(TypedForm form);
// expression (a value in form from) in form to.
[[nodiscard]] std::string convertText(const std::string& expression, TypedForm from, TypedForm to);

// The variables of one method: Atoms in the register and stack arrays r[] and s[], natives in
// variables named after their place and form (ri3: register 3 as an int, sd1: stack slot 1 as a
// Number), declared once each.
class TypedVariables {
public:
  [[nodiscard]] std::string local(int index, TypedForm form);
  [[nodiscard]] std::string stack(int index, TypedForm form);
  // The exact integer of operand-stack slot or register index (place 's' or 'r'; an int64_t) and
  // whether its double equals it.
  [[nodiscard]] std::string exactValue(char place, int index);
  [[nodiscard]] std::string exactFlag(char place, int index);
  [[nodiscard]] std::string exactLow(char place, int index);
  // A variable of the given C++ type that holds one operand of a joining add (at code offset) as it
  // was when the add ran.
  [[nodiscard]] std::string textPart(std::uint32_t offset, const char* side, const char* cppType);
  // A variable that keeps the last dispatch table whose slot held the expected callee, for the call
  // at code offset (vm/aot/AotTyped.h, compiledCode).
  [[nodiscard]] std::string knownTable(std::uint32_t offset);
  // With it, for a call whose callee the caller cannot name (another block's method), the compiled
  // code that table's slot held.
  [[nodiscard]] std::string knownCode(std::uint32_t offset);
  // For a call that may run a copy of a dependency's method (DependencyCopies.h), the last table
  // whose slot held exactly that method.
  [[nodiscard]] std::string copiedCalleeTable(std::uint32_t offset);
  // Whether the script's own global object was found to hold global definition `name` (a pool name
  // index) in this call, which then stays so: the block keeps a definition once found.
  [[nodiscard]] std::string ownDefinition(std::uint32_t name);
  // The class object that class definition `name` (a pool name index) was found to hold in this
  // call, null until it has: it stays that class once made (vm/aot/AotOps.h's knownClass).
  [[nodiscard]] std::string knownClass(std::uint32_t name);
  // The class or interface that type name `name` (a pool name index) resolved to for the body's
  // coerce, as and is tests, null until it has (vm/aot/AotOps.h's knownOrdinaryType).
  [[nodiscard]] std::string knownType(std::uint32_t name);
  // The cache of the call of a Function value at code offset (vm/aot/AotFunctionCalls.h).
  [[nodiscard]] std::string functionSite(std::uint32_t offset);
  // The cache of the interface call at code offset (vm/aot/AotInterfaceCalls.h).
  [[nodiscard]] std::string interfaceSite(std::uint32_t offset);
  // The double that holds the field at slot offset of held register local (HeldInstances.h).
  [[nodiscard]] std::string heldField(int local, std::uint32_t offset);
  // The Atom that keeps the scope object a held register's construction found its class on.
  [[nodiscard]] std::string heldReceiver(int local);
  // The declarations of every native variable and call-site cache named so far, and how many there are.
  [[nodiscard]] std::string declarations() const;
  [[nodiscard]] int count() const { return static_cast<int>(natives_.size() + sites_.size()); }

private:
  std::string named(char place, int index, TypedForm form);
  std::string declared(std::string name, const char* cppType);
  std::string site(std::string name, const char* cppType);
  std::map<std::string, std::string> natives_;  // name -> C++ type
  std::map<std::string, std::string> sites_;    // the call sites' caches: name -> C++ type
};

}  // namespace lsaotc
