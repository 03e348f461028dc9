#pragma once

// One method body to one C++ function. In the simple form values are Atoms in arrays on the
// function's native frame (registers, operand stack, scope stack), every instruction becomes inline
// code or a call into the compiled-code operations (vm/aot/AotOps.h), branches
// become gotos, and a body with handlers runs inside one try frame whose catch resumes at the
// handler that aotFindCatchHandler picks.
//
// In the typed form (given the verifier's record of the body, VerifiedTypes.h) a register or stack
// value the verifier proved int, uint, Number or Boolean lives in a C++ native of its own; the
// instructions over such values are inline C++ with the interpreter's semantics, properties and
// calls the verifier bound to slots go to the slot or the dispatch slot, and an instruction with no
// typed rule runs in its simple form with its native operands boxed first and its results unboxed
// after (vm/aot/AotTyped.h). Where two paths meet, each value moves into the form
// the verifier gives it at the join. A body with handlers or debug records keeps its registers as
// Atoms (a handler or a debugger reads them in place).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/lsaotc/translator/DependencyMethod.h"
#include "tools/lsaotc/translator/LinkedCalls.h"
#include "tools/lsaotc/translator/NativeSignature.h"
#include "tools/lsaotc/translator/VerifiedTypes.h"
#include "tools/lsc/block/Block.h"

namespace lsaotc {

class DependencyCopies;

struct TranslatedMethod {
  std::string functionName;
  NativeSignature signature;
  std::string declaration;  // the function's declaration (the block declares every function first)
  std::string code;         // the function's definition
  // The entry that compiled callers of the same part call by name, passing their core: the block
  // emits it only for a method that one of them names.
  std::string callerEntryDeclaration;
  std::string callerEntryCode;
  // Its twin for a caller that found no observer watching calls, which skips the test: the block
  // emits it only for a method that such a caller names (unobservedCallees).
  std::string unobservedCallerEntryDeclaration;
  std::string unobservedCallerEntryCode;
  std::vector<std::uint32_t> namedCallees;  // the methods whose caller entries the function calls
  // The entry of external linkage that compiled callers in other parts call (tools/lsaotc/translator/
  // LinkedCalls.h), and the methods of other parts whose linked entries the function calls.
  LinkedEntryText linkedEntry;
  std::vector<std::uint32_t> linkedCallees;
  bool typed = false;  // natives where the verifier proved their types
  // Small and frameless: inlined wherever a compiled caller names it, and so copied into the parts of
  // callers in other parts (LinkedCalls.h). Such a body calls no other method's function.
  bool inlinedByName = false;
  // Runs without a frame of its own and calls no other method (InlineOperations.h).
  bool frameless = false;
  // Frameless, with no loop (whose poll may run any code), and its body leaves a caller's views of
  // vectors true (InlineOperations.h, leavesVectorViewsCurrent): a caller's loop may keep its views
  // across calls of it by name (MethodWriterVectorViews.cpp).
  bool leavesVectorViews = false;
  // Leaves views true and stores no reference slot (InlineOperations.h, keepsReferenceSlots): a
  // caller's loop copy may keep a reference it read from a slot across calls of it by name
  // (MethodWriterCountedVectorLoops.cpp).
  bool keepsReferenceSlots = false;
  // The methods whose calls by name a loop copy keeps such references across: the block declares,
  // for each, whether it keeps reference slots (<function>_keepsReferences).
  std::vector<std::uint32_t> referenceTestedCallees;
  // The methods that a loop copy, which found no observer watching calls, calls by name through
  // their unobserved callers' entries: the block emits those entries for them.
  std::vector<std::uint32_t> unobservedCallees;
  // Has a loop whose accesses would be viewed if the methods it calls by name left views true:
  // translated again once the block's bodies tell which do.
  bool awaitsViewKeepingCallees = false;
  // Inlined wherever a compiled caller of its part calls it by name (inlinedByName, or a small framed
  // body that InlinedFramedBodies.h marks so).
  bool inlinedIntoCallers = false;
  // The methods of its part whose functions a call that names every function its slot may hold
  // compares with the slot's code only where they are inlined into callers (MethodWriterOverrides.cpp):
  // the block declares, for each, whether it is (<function>_inlined).
  std::vector<std::uint32_t> inlineTestedCallees;
  // Inlined by name, with a body that reads its environment only where an observer watches the call
  // (InlineOperations.h, leavesEnvironmentUnread): its compiled callers find the environment by a
  // call that the C++ compiler moves into that path (vm/aot/AotTyped.h, objectDispatchTarget).
  bool readsEnvironmentRarely = false;
  // The methods of its part whose environments its calls find so where they read them rarely: the
  // block declares, for each, whether it does (<function>_readsEnvironmentRarely).
  std::vector<std::uint32_t> environmentTestedCallees;
  // Links a frame, has no loop that calls out and is at most kInlinedFramedBodyBytes long: its body
  // (code's first function) may be inlined wherever it is called by name (InlinedFramedBodies.h).
  bool smallFramed = false;
  // For a small framed body, code and the linked entry's code as they are once the body is inlined:
  // the body checks no stack, as it runs on its caller's native frame and calls out of line only
  // functions that check on their own entry; its entries reached from elsewhere (by address, from
  // another part) check instead.
  std::string inlinedCode;
  std::string inlinedLinkedEntryCode;
  // The copies of dependency blocks' methods the function calls (DependencyCopies.h).
  std::vector<DependencyMethod> dependencyCallees;
  // The dependency blocks' methods whose linked entries the function calls (DependencyCopies.h).
  std::vector<DependencyMethod> dependencyEntries;
};

// The most bytecode a frameless body may have and still be inlined into every compiled caller that
// names it (a field accessor, a vector helper, a test of two boxes): such a body calls nothing, so
// inlined it is the caller's own loads, stores and arithmetic, without a call; larger bodies are left
// to the C++ compiler's judgement, so that the generated code (and its build) stays about its size.
inline constexpr std::size_t kInlinedBodyBytes = 160;
// The most bytecode a body that links its frame (and has no loop that calls out) may have and still be
// inlined where a caller of its part names it (a scheduler's small entry points, a record's update
// through a helper, a walk to a list's end): inlined, its call costs the frame's link and the stack
// check, without the call, its register saves and the moves of its arguments and result. A loop that
// calls out would gain little, and its registers would crowd the caller's. The bound is the frameless
// one: a task's step of a few field tests and a call it inlines in turn (a scheduler's overrides, run
// from its dispatch loop) pays its call, its saves and its entry's observer test at every step.
inline constexpr std::size_t kInlinedFramedBodyBytes = kInlinedBodyBytes;

// The C++ name of the function of a method of the block.
[[nodiscard]] inline std::string methodFunctionName(std::uint32_t methodIndex) { return "m" + std::to_string(methodIndex); }

// typePositions: for each handler of the body, the block offset of its type-name field. types: what
// the verifier proved of the body's values (null: the simple form), and blockTypes of every method of
// the block (null: none known), which instances kept off the heap look into (HeldInstances.h).
// nameable: by method index, whether and how calls to that method's function may name it.
// copies: the dependency blocks' methods that calls of them may run as copies (null: none).
// viewKeepingMethods: by method index, whether its body leaves views true (leavesVectorViews); empty
// while that is not known.
[[nodiscard]] std::optional<TranslatedMethod> translateMethod(const lsc::block::Block& block,
                                                              const lsc::block::MethodBody& body,
                                                              const std::vector<std::uint32_t>& typePositions,
                                                              const VerifiedMethod* types,
                                                              const VerifiedBlock* blockTypes,
                                                              const std::vector<NameableMethod>& nameable,
                                                              std::string& failure,
                                                              const DependencyCopies* copies = nullptr,
                                                              const std::vector<bool>& viewKeepingMethods = {});

}  // namespace lsaotc
