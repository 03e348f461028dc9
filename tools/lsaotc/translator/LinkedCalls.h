#pragma once

// Calls between the parts of a block's output. Each part is a C++ source of its own whose functions
// have internal linkage. A compiled caller calls a method of another part by name when the call
// reaches exactly that method (a static or final method, a constructor): through the method's linked
// entry, a function of external linkage that the callee's part defines beside its caller entry and
// that the caller's part declares. The call is then one direct call instead of a load of the callee's
// code from its method environment and a call through that address.
// A callee of another part whose body is small and runs without a frame (a rotation step, a field
// accessor) is copied into the caller's part instead: its functions are defined again, under names of
// their own, in the caller's unnamed namespace and called by name there, so that the C++ compiler
// inlines them as it inlines a callee of the same part. The build may compile several parts as one
// source: the copy is defined once in it however many of its parts call it.

#include <cstdint>
#include <string>
#include <vector>

namespace lsaotc {

// By method index, whether a compiled caller may call the method's function by name, and how.
enum class NameableMethod : std::uint8_t {
  kNo,         // not compiled: its calls go through the method environment
  kOwnPart,    // defined in the caller's part: its caller entry
  kOtherPart,  // defined in another part: its linked entry, for a call that reaches exactly it
  kCopied,     // defined in another part and copied into the caller's: its caller entry, for such a call
};

// The C++ name of a method's linked entry.
[[nodiscard]] std::string linkedEntryName(std::uint32_t methodIndex);

// A method's linked entry: the declaration other parts see, and the definition in the method's own
// part, which passes its arguments to the caller entry.
struct LinkedEntryText {
  std::string declaration;
  std::string code;
};

// From the caller entry's head ("inline R NAME_from(PARAMETERS) {\n"), the method's function name and
// the caller entry's arguments without the caller's core. checksStack: the entry checks the stack
// first (the caller entry runs a body inlined into its callers, which leaves the check to its entries).
// takesCore: the entry takes its caller's core, as the caller entry does; else (where the core would
// travel on the stack, NativeSignature::passesCoreInRegister) it reads the core through the
// environment, one load where a stack argument costs the caller a push and the pops after the call.
[[nodiscard]] LinkedEntryText linkedEntryText(const std::string& callerEntryHead, const std::string& name,
                                              const std::string& arguments, bool takesCore, bool checksStack = false);
// The arguments after a call's own that a compiled caller passes a linked entry of that form: the
// callee's environment, and the caller's core where the entry takes it.
[[nodiscard]] std::string linkedEntryTail(bool takesCore);

// The C++ name of the copy of a method's function (its entries are named from it as the method's are).
[[nodiscard]] std::string copiedFunctionName(std::uint32_t methodIndex);

// The copy of a method's functions for the parts of its callers: the declarations, and the definitions
// (of block blockName), which a source that holds several parts compiles once.
struct CopiedFunctionText {
  std::string declarations;
  std::string definitions;
};
[[nodiscard]] CopiedFunctionText copiedFunctionText(const std::string& blockName, std::uint32_t methodIndex,
                                                    const std::string& declarations, const std::string& definitions);
// The same under another name (the copy of a dependency block's method, say), the functions of
// method methodIndex named from copyName.
[[nodiscard]] CopiedFunctionText renamedFunctionText(const std::string& blockName, std::uint32_t methodIndex,
                                                     const std::string& copyName, const std::string& declarations,
                                                     const std::string& definitions);

// The text a part puts inside the block's namespace (outside its own unnamed one): the declarations of
// the linked entries its functions call.
[[nodiscard]] std::string linkedDeclarations(const std::vector<std::string>& declarations);

// A linked entry's definition, placed after the caller entry in the unnamed namespace of its part: it
// leaves that namespace for the entry and opens it again.
[[nodiscard]] std::string linkedDefinition(const LinkedEntryText& entry);

}  // namespace lsaotc
