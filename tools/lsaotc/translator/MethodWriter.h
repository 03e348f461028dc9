#pragma once

// The writer of one method's C++ function (MethodTranslator.h): the simple form of every
// instruction and the frame (MethodTranslator.cpp), and the typed form's rules over native values
// (MethodWriterTyped.cpp).

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/lsaotc/translator/CountedLoops.h"
#include "tools/lsaotc/translator/CountedVectorLoops.h"
#include "tools/lsaotc/translator/DependencyCopies.h"
#include "tools/lsaotc/translator/HeldInstances.h"
#include "tools/lsaotc/translator/MethodTranslator.h"
#include "tools/lsaotc/translator/NumberText.h"
#include "tools/lsaotc/translator/OwnTexts.h"
#include "tools/lsaotc/translator/ProvenRegisters.h"
#include "tools/lsaotc/translator/StackLayout.h"
#include "tools/lsaotc/translator/TypedValues.h"
#include "tools/lsaotc/translator/VerifiedTypes.h"
#include "tools/lsaotc/translator/WorkLists.h"
#include "tools/lsc/block/Block.h"
#include "vm/format/MemoryAccess.h"

namespace lsaotc {

// Whether control may go on to the next instruction in code order.
[[nodiscard]] inline bool fallsThrough(vexcore::Opcode opcode) {
  using vexcore::Opcode;
  return opcode != Opcode::Jump && opcode != Opcode::ReturnValue && opcode != Opcode::ReturnVoid &&
         opcode != Opcode::Throw && opcode != Opcode::LookupSwitch;
}

// Every occurrence of from in text (from position start on) replaced by to.
inline void replaceAll(std::string& text, std::string_view from, std::string_view to, std::size_t start = 0) {
  for (std::size_t at = text.find(from, start); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// What a global-memory instruction accesses, and whether it loads (rather than stores).
struct GlobalMemoryAccess {
  vexcore::MemoryAccess access;
  bool load;
};

// The C++ type an access reads or writes, the form a load gives, and the bytes it spans.
struct MemoryAccessKind {
  const char* cppType;
  TypedForm form;
  int width;
};

[[nodiscard]] MemoryAccessKind memoryAccessKindOf(vexcore::MemoryAccess access);

// The access of an instruction that loads or stores the global memory; nothing for any other.
[[nodiscard]] std::optional<GlobalMemoryAccess> globalMemoryAccessOf(vexcore::Opcode opcode);

// Whether the instruction loads or stores the global memory.
[[nodiscard]] inline bool isGlobalMemoryAccess(vexcore::Opcode opcode) {
  return globalMemoryAccessOf(opcode).has_value();
}

// The operand-stack slots below which an instruction that falls through leaves every value as it
// was; depthAfter: the depth after it.
[[nodiscard]] int unchangedStackSlots(const LaidOutInstruction& entry, int depthAfter);

// Whether the instruction's name is a bare run-time name (an index or a key).
[[nodiscard]] bool isElementName(const lsc::block::Block& block, const lsc::block::Instruction& in);

// The text of one method's function, built instruction by instruction.
class MethodWriter {
 public:
  // types: what the verifier proved of the body's values (null: the simple form, every value an Atom).
  // nameable: by method index, whether and how the body's calls may name that method's function.
  // copies: the dependency blocks' methods its calls may run as copies (null: none).
  // viewKeepingMethods: by method index, whether its body leaves a caller's views of vectors true
  // (TranslatedMethod::leavesVectorViews); empty while that is not known.
  MethodWriter(const lsc::block::Block& block, const lsc::block::MethodBody& body, const StackLayout& layout,
               const std::vector<std::uint32_t>& typePositions, const VerifiedMethod* types,
               const std::vector<NameableMethod>& nameable, const VerifiedBlock* blockTypes = nullptr,
               const DependencyCopies* copies = nullptr, const std::vector<bool>& viewKeepingMethods = {})
      : block_(block), body_(body), layout_(layout), typePositions_(typePositions),
        hasHandlers_(!body.handlers.empty()), types_(types), nameable_(nameable), blockTypes_(blockTypes),
        copies_(copies), viewKeepingMethods_(viewKeepingMethods) {}

  // False (with the reason) for an instruction the simple form does not translate.
  bool write(TranslatedMethod& out, std::string& failure);
  // Whether every reached instruction has the verifier's forms at the depth the layout found.
  [[nodiscard]] bool typesMatchLayout() const;

 private:
  // Operand-stack slot i.
  static std::string s(int i) { return "s[" + num(i) + "]"; }
  // A run-time call over operand-stack slots [b, end), which it reads (and may change) as the array
  // `passed`: a copy of those slots, made here. The operand stack's own address then never leaves the
  // body, so the C++ compiler may keep its slots in registers and drop the stores nobody reads.
  static std::string onCopy(int b, int end, const std::string& statement) {
    std::string slots;
    for (int i = b; i < end; ++i) slots += (i > b ? ", " : "") + s(i);
    if (slots.empty()) slots = "vexcore::kUndefinedAtom";
    return "{ vexcore::Atom passed[" + num(std::max(end - b, 1)) + "] = {" + slots + "}; " + statement + " }";
  }
  static std::string label(std::uint32_t offset) { return "L" + num(offset); }

  void line(const std::string& text) { code_ += "    " + text + "\n"; }
  // A branch to target from the instruction at offset: the typed values take the target's forms,
  // and backward branches poll for interrupts (but those polled at their run's label, LoopPolls.h).
  std::string jump(std::uint32_t from, std::uint32_t target) {
    if (const std::optional<std::string> direct = forwardedReturn(current_ != nullptr ? &current_->after : nullptr, target)) {
      return "{ " + *direct + " }";
    }
    const std::string moves = types_ != nullptr ? transfer(current_->after, types_->instructions.at(target).before) : "";
    if (target <= from && polledEarly_.count(from) == 0) {
      return "{ " + moves + backEdge(from) + " goto " + label(target) + "; }";
    }
    if (!moves.empty()) return "{ " + moves + "goto " + label(target) + "; }";
    return "goto " + label(target) + ";";
  }
  // The interrupt poll of a loop back edge from the instruction at offset. The poll may throw (a
  // script time-out), so in a body with handlers it first marks the offset that picks the handler.
  // The back edge of a loop that calls nothing counts its poll down (budgetedPolls_).
  std::string backEdge(std::uint32_t from) const {
    const std::string marked = hasHandlers_ ? "offset = " + num(from) + "; " : "";
    if (types_ == nullptr) return marked + "vexcore::aot::backEdge(st);";
    const std::string budget = budgetedPolls_.count(from) != 0 ? ", pollBudget" : "";
    if (!vectorViews_.empty() || keepsMemoryView_) {
      return marked + "vexcore::aot::typed::viewsBackEdge" + (budget.empty() ? "" : "OnBudget") + "(vm, env" + budget +
             viewsBackEdgeArguments() + ");";
    }
    return marked + "vexcore::aot::typed::backEdge(vm, env" + budget + ");";
  }
  // The return of an Atom, converted to the word of the declared result type.
  std::string returnWith(const std::string& value) const {
    return returnWord("vexcore::aot::returnWord(st, " + value + ")");
  }
  // The return of the result's word.
  std::string returnWord(const std::string& word) const {
    std::string text = "{ const uint64_t result = " + word + "; ";
    if (hasHandlers_) text += "tryFrame.endTry(); ";
    text += kFrameExit;
    text += isNative(typedFormOf(returnForm_)) ? "return " + NativeSignature::fromWord(returnForm_, "result") + "; }"
                                               : "return result; }";
    return text;
  }

  bool instruction(const LaidOutInstruction& entry, std::string& failure);
  // The Atom of word parameter i (arriving as `word`): boxed by the kind of its declared type, known
  // here in a typed body (an Atom as it is, a class-typed pointer tagged inline), else looked up at
  // run time.
  [[nodiscard]] std::string parameterAtom(int i, const std::string& word) const;

  // The frame's unlinking on a normal exit (left out of a body that runs without a frame).
  static constexpr const char* kFrameExit = "vexcore::aotExitMethod(&frame, vm); ";

  // ---- The typed form ----
  // The assignments that move every value from its form in one frame to its form in another.
  [[nodiscard]] std::string transfer(const FrameForms& from, const FrameForms& to);
  // An instruction over typed values: inline where its operands' forms allow (true), else false.
  bool typedInstruction(const LaidOutInstruction& entry);
  // An instruction in the simple form amid typed values: its native operands are boxed first and
  // its native results unboxed after.
  bool boxedInstruction(const LaidOutInstruction& entry, std::string& failure);
  [[nodiscard]] TypedForm before(int stackIndex) const { return current_->before.stack(stackIndex, types_->localCount); }
  [[nodiscard]] TypedForm after(int stackIndex) const { return current_->after.stack(stackIndex, types_->localCount); }
  [[nodiscard]] std::string sv(int index, TypedForm form) { return vars_.stack(index, form); }
  [[nodiscard]] std::string rv(int index, TypedForm form) { return vars_.local(index, form); }
  // The return of native, a value already in the declared result's form.
  std::string returnNative(const std::string& native);
  // A branch or fall-through from the frame `from` to a return of the value on top: the return
  // itself, with the value in its native form there (no boxing at the join), when both it and the
  // declared result are native.
  [[nodiscard]] std::optional<std::string> forwardedReturn(const FrameForms* from, std::uint32_t target);

  // ---- Exact integers ----
  // A sum, difference or product of ints and uints that the verifier typed Number is also kept as an
  // int64_t: while the double equals that integer exactly, its ToInt32 and ToUint32 are the
  // integer's low 32 bits, with no double in between. Those bits are also worked out in 32-bit
  // arithmetic of their own (sums, differences and products keep the low bits of their operands'
  // low bits), so that an int result depends on no 64-bit value: a running int sum stays a 32-bit
  // reduction the C++ compiler can vectorise.
  struct ExactInteger {
    std::string value;  // an int64_t expression or variable
    std::string low;    // a uint32_t expression or variable: value's low 32 bits
    std::string exact;  // a bool variable: the double equals value ("" when it always does)
    double bound = 0;   // |value| never exceeds it
    // Whether the double may be -0 where value is 0 (a product's or a remainder's): a sum of
    // operands that never are makes its double from value.
    bool mayBeNegativeZero = false;
  };
  // An int or uint variable as an exact integer, and the constant 1 of an increment or decrement.
  [[nodiscard]] static ExactInteger nativeExact(const std::string& variable, TypedForm form);
  [[nodiscard]] static ExactInteger exactOne();
  // Operand-stack slot i as an exact integer (an int or uint native, or a recorded one).
  [[nodiscard]] std::optional<ExactInteger> exactOperand(int i, TypedForm form);
  // The exact integer of a sum, difference (op " + ", " - ") or product (" * ") of exact integers,
  // in the variables of place ('s' or 'r') index; none when it might not fit an int64_t.
  [[nodiscard]] std::optional<ExactInteger> exactResult(const ExactInteger& a, const ExactInteger& b, const char* op,
                                                        char place, int index);
  // The exact integer of a product whose operands' bounds allow more than int64_t holds (an int sum
  // times another, as in (i + j) * (i + j + 1)): the 64-bit product where it fits and is a double
  // without rounding, which its exact flag says, else 0 with the flag false.
  [[nodiscard]] ExactInteger wideProduct(const ExactInteger& a, const ExactInteger& b, char place, int index);
  // Records the exact integer of an add, subtract or multiply into slot i of operands x and y.
  void makeExact(int i, vexcore::Opcode opcode, int x, int y);
  // Writes the Number variable `number` of an exact sum or difference from its integer where the
  // two always agree.
  void takeDoubleOfExactSum(const std::string& number, const ExactInteger& sum);
  // The remainder of the int or uint operands in stack slots x and y into slot x, as the Number the
  // language gives (NaN for a zero divisor, -0 for a zero remainder of a negative dividend) with its
  // exact integer recorded, so that a conversion to int right after takes the integer itself.
  void integerRemainder(int x, int y);
  // Records the exact integer of register i after an increment or decrement (up) in Number.
  void makeExactLocal(int i, bool up);
  // Stack slot i, held in form `from`, in form `to`: through its exact integer where it has one.
  [[nodiscard]] std::string slotAs(int i, TypedForm from, TypedForm to);
  // After an instruction: forgets the exact integers of the slots it changed, keeps the one it made,
  // and the same for the slots known to carry the object tag (taggedObjects_).
  void settleExact(const LaidOutInstruction& entry);

  // ---- Joined texts ----
  // A chain of + over texts (TextKind) makes one string: each such add leaves the parts of both
  // operands pending in its result's slot instead of a string, and the string is made once, when an
  // instruction other than a push or another such add comes (a branch target included).

  // Whether the current add joins texts (its result's slot then holds the parts of both operands).
  [[nodiscard]] bool addJoinsTexts() const;
  // Whether the current coerce_s of stack slot i does nothing: the slot is a String already, or a
  // pending join (which is one).
  [[nodiscard]] bool coerceKeepsString(int i) const;
  // The add at entry: its result's slot holds the parts of both operands.
  void joinTexts(const LaidOutInstruction& entry);
  // The parts of stack slot i: its pending parts, or its value (of the given kind) copied into a
  // variable of the add's own (at code offset, side "l" or "r").
  [[nodiscard]] std::vector<std::string> textParts(int i, TextKind kind, std::uint32_t offset, const char* side);
  // Whether the instruction at entry leaves the pending parts as they are.
  [[nodiscard]] bool keepsPendingTexts(const LaidOutInstruction& entry) const;
  // Makes the string of every pending slot; the one at ownTextSlot (-1: none) appends to its
  // register's own string, which the instruction after takes it back into (OwnTexts.h).
  void flushTexts(int ownTextSlot);
  // After the instruction at layout index: a reading of a register that appends to its own string
  // clears the string's mark, unless it reads the first part of such an append or the length.
  void shareReadOwnText(int index, const LaidOutInstruction& entry);

  // ---- Null tests ----
  // The verifier records where an instruction needs an object it does not know to be non-null (the
  // receiver, `new` results, scopes and values already tested are known); a copy of a register that
  // was tested before needs none either (ProvenRegisters.h). These proofs hold unless a debugger may
  // set registers (a body with debug records: trustsNullProofs_ is false).

  // Whether stack slot i, used as an object by the current instruction, is proven non-null.
  [[nodiscard]] bool isProvenObject(int i) const;
  // The object of a bound slot access on stack slot i (TypeError #1009 / #1010 for null and
  // undefined, unless proven an object): a word known to carry the object tag tested as its pointer.
  [[nodiscard]] std::string slotObject(int i);
  // The null test of slot i's Atom (atom) as an object: boundTaggedObject where the slot is in
  // taggedObjects_, else boundObject.
  [[nodiscard]] std::string boundObjectOf(int i, const std::string& atom) const;
  // The class-typed fields that the body's bound stores write (storedObjectFields_).
  void findStoredObjectFields();
  // The untagged pointer (of the C++ type `type`) that a direct call passes, or a body returns, for
  // the String, Namespace or class-typed value in slot i.
  [[nodiscard]] std::string untaggedArgument(int i, const std::string& type);

  // ---- Bound names (MethodWriterNames.cpp) ----
  // The note of the method's environment that keeps global name's definition (findDef): the names
  // take the notes in the order their lookups are written, so the first few each have one of their
  // own (the notes compare the name, so whichever note a copy of the method chooses is sound).
  [[nodiscard]] std::uint32_t definitionNote(std::uint32_t name) const;
  // findDef's call for global name, with its note.
  [[nodiscard]] std::string definitionLookup(std::uint32_t name) const;
  // The Atom of the scope object the verifier found for the current findproperty or getlex.
  [[nodiscard]] std::string boundScopeObject(const lsc::block::Instruction& in) const;
  // The read of a bound slot on object (a ScriptObject* expression), in the form slotReadForm gives.
  [[nodiscard]] std::string slotRead(const std::string& object, const BoundSlot& slot) const;
  [[nodiscard]] static TypedForm slotReadForm(const BoundSlot& slot);
  // The literal of a fixed constant, in the slot's form.
  [[nodiscard]] static std::string fixedLiteral(const BoundSlot& slot);
  // A getlex of a slot on a bound scope object; false for any other getlex.
  bool boundLex(const LaidOutInstruction& entry);
  // The instruction that takes the value entry leaves on top as the object of a bound slot read or
  // the receiver of a bound call, with only that call's arguments computed between them without
  // effects (and no other path joining), else null.
  [[nodiscard]] const VerifiedInstruction* classReceiverUse(const LaidOutInstruction& entry) const;

  // An element of an Array or a typed Vector by a numeric index (MethodWriterElements.cpp); false
  // when the access is not one the typed form takes.
  bool elementAccess(const LaidOutInstruction& entry);
  // The call of an element entry point of vm/aot/AotElements.h (entry: its name for an int or uint
  // index; with "At" for a Number index, with "Exact" for a Number index's exact integer) with the
  // index in stack slot i: (st, object, index) and value (", " and the stored value, or "").
  [[nodiscard]] std::string elementCall(int i, const std::string& entry, const std::string& templateArguments,
                                        const std::string& object, const std::string& value);
  // The exact integer (an int64_t expression) kept for the Number index in stack slot i where it
  // always equals the Number, if any.
  [[nodiscard]] std::optional<std::string> alwaysExactIndex(int i) const;
  [[nodiscard]] bool isElementName(const lsc::block::Instruction& in) const { return lsaotc::isElementName(block_, in); }

  // ---- Views of number vectors (MethodWriterVectorViews.cpp) ----
  // Finds the views a typed body keeps (one per number Vector kind and register its element
  // accesses and length reads in loops that call nothing read the vector from, one per kind for the
  // others) and which access uses which, and the back edges whose polls count down (those of loops
  // that call nothing: budgetedPolls_).
  void findVectorViews();
  // The views' declarations (and the poll budget's counter where a poll counts down), and the
  // arguments the back edge forgets after an interrupt (the memory view's too).
  [[nodiscard]] std::string vectorViewDeclarations() const;
  [[nodiscard]] std::string viewsBackEdgeArguments() const;
  // An element access the body has a view for, through it (true, and wroteViewedAccess_ set); false
  // for any other.
  bool viewedElementAccess(const LaidOutInstruction& entry, const std::string& vectorClass, TypedForm entryForm);
  // Whether the element read is the receiver of a class's method called at once (no arguments): its
  // word is read as it is, a never-written 0 taken for null by the call's one null test.
  [[nodiscard]] bool readsCalledReceiver(const LaidOutInstruction& entry);
  // The current length read's value through the view the body has for it (of `object`), if any.
  [[nodiscard]] std::optional<std::string> viewedLength() const;
  // When the code written since offset from (of code_) may change a vector, forgets every view at
  // offset markAt.
  void markVectorViewChanges(std::size_t from, std::size_t markAt);
  // Whether method is one of the block's methods compiled in this part.
  [[nodiscard]] bool isOwnPartMethod(std::int32_t method) const;
  // Whether the call runs, when it is called by name, only methods of this part whose bodies leave
  // the views true.
  [[nodiscard]] bool keepsVectorViewsAcross(const BoundCall& call) const;

  // ---- Global memory ----
  // A typed body that loads or stores the global memory keeps a view of it in `memoryView`
  // (MethodWriterMemory.cpp). After code that may run other code (any call but the inline
  // operations and the memory accesses themselves) the view's size is set to 0, so the next access
  // reads the view again from the environment.

  // Whether some reached instruction loads or stores the global memory.
  [[nodiscard]] bool usesGlobalMemory() const;
  // A load or store of the global memory with numeric operands; false for the simple form's.
  bool memoryAccess(const LaidOutInstruction& entry);
  // When the code written since offset from (of code_) may change the memory, marks the view to be
  // read again at offset markAt.
  void markMemoryChanges(std::size_t from, std::size_t markAt);
  // The counted loops over the memory (CountedLoops.h), by their back edge's layout index.
  void findCountedLoops();
  // Where the C++ of each counted loop's first instruction starts in code_, after its label.
  void markCountedLoopHead(int index);
  // At the back edge's layout index, before its code: the C++ of one iteration, for the run below.
  void takeCountedLoopBody(int index);
  // After the back edge's code (from edgeAt of code_): the iterations that stay inside the view run
  // there as a copy of the body without bounds tests, a bounded number at a time.
  void addCountedLoopRun(int index, std::size_t edgeAt);

  // ---- Counted loops over vectors (MethodWriterCountedVectorLoops.cpp) ----
  // The counted loops over vectors (CountedVectorLoops.h) whose reads go through views, by their back
  // edge's layout index, after findVectorViews: in a typed body with no handler and no memory view.
  void findCountedVectorLoops();
  // After the code of the element read at code offset `offset` (from offset at of code_), when it is a
  // counted read: that code and the read through its view without tests (target = entryAt(index),
  // index its position as the counter's register plus the read's constant), for the loop's copy.
  void noteCountedRead(std::uint32_t offset, std::size_t at, const std::string& target,
                       const std::function<std::string(const std::string&)>& entryAt);
  // After the code of the current instruction (from offset at of code_), when it is a counted loop's
  // read of its limit vector's length through the vector's view: that code and the view's length.
  void noteCountedLength(const LaidOutInstruction& entry, std::size_t at);
  // After the back edge's code (from edgeAt of code_): when its test holds and the loop's counted
  // reads lie inside their vectors, the next iterations run in a copy of the body that reads them
  // without tests, until the loop ends or its poll counts down (then the poll runs and the original
  // body takes one iteration).
  void addCountedVectorLoop(int index, std::size_t edgeAt);
  // In the C++ of a loop's copy (by instruction, texts), the reads of a reference slot of the receiver
  // take the value the copy's entry reads, where nothing the copy runs stores a reference slot:
  // answers that entry's reads (empty for none).
  std::string holdSlotReads(const CountedVectorLoop& loop, std::vector<std::pair<int, std::string>>& texts);
  // In the C++ of a loop's copy, whose entry finds no observer watching calls: the calls' tests of
  // one dropped, and the calls by name of the part's functions made through their unobserved
  // callers' entries. Answers whether the copy tested an observer.
  bool callUnobserved(std::string& copy);
  // The function's method, where it is a function of this part that the body calls by name.
  [[nodiscard]] std::optional<std::uint32_t> ownPartCallee(const std::string& function) const;

  // A call the verifier bound to a dispatch slot (a callproperty's method, a getproperty's getter, a
  // setproperty's or initproperty's setter): the callee's compiled function with native arguments
  // when it has one (called by name when it is the block's own function that the slot holds in the
  // receiver's declared class), else its invoke entry.
  bool boundCall(const LaidOutInstruction& entry);
  // The call of `callee` (a MethodEnv* in scope) on the receiver in stack slot b and the arguments
  // above it up to slot d: its compiled function with native arguments when the call is direct
  // (codeOf: the vm/aot/AotTyped.h function that answers the callee's compiled code; remembered: its
  // extra arguments, such as those of a call that remembers its table; directPrelude: a statement run
  // first on that path only), else its invoke entry; the result into slot b when keepsResult.
  // copiedTable: at a call that names the receiver's `table`, the variable remembering the last one
  // whose slot held the dependency's method that the call may run as a copy, or call through its
  // linked entry dependencyEntry (empty: no such call); copiedExactly: the slot holds that method
  // whatever the receiver, and the call runs its copy.
  // slotCode: the expression of the slot's code that a call naming overrides compares.
  void calleeCall(const BoundCall& call, int b, int d, bool keepsResult, const std::string& remembered,
                  const std::string& directPrelude, const std::string& codeOf = "compiledCode",
                  const std::string& copiedTable = "", bool copiedExactly = false,
                  const std::string& slotCode = kCalleeSlotCode, const DependencyEntry& dependencyEntry = {});
  // The slot's code read through the callee's environment.
  static constexpr const char* kCalleeSlotCode = "vexcore::aot::typed::slotCode(callee)";
  // The copy of the dependency's method that a direct call of the given function type at code offset
  // may run, or null (DependencyCopies::runsFramedCopiesAnywhere).
  [[nodiscard]] const DependencyCopy* copiedCallee(const BoundCall& call, const std::string& functionType,
                                                   std::uint32_t offset) const;
  // Whether code offset lies in a loop: some branch at or after it goes back to it or before it.
  [[nodiscard]] bool inLoop(std::uint32_t offset) const;
  // Whether some branch goes back to its own offset or before it.
  [[nodiscard]] bool hasLoop() const;
  // Whether some loop calls a method, a function or a constructor (MethodWriterVectorViews.cpp): in
  // the simple form, whether the body has a loop.
  [[nodiscard]] bool hasLoopThatCalls() const;
  // A call of a Function value (MethodWriterValueCalls.cpp): a callproperty or callpropvoid of the
  // value of a slot the verifier bound (callsSlotValue), or a call instruction; the site's compiled
  // callee called directly, else the simple form's call.
  bool valueCall(const LaidOutInstruction& entry);
  // Whether next, the instruction after entry, converts entry's untyped result in stack slot b to a
  // Number (a convert_d or coerce_d that no branch reaches).
  [[nodiscard]] bool convertsToNumber(const LaidOutInstruction& entry, const LaidOutInstruction& next, int b) const;
  // A constructprop the verifier bound to a class slot (BoundConstruct): the instance made from the
  // class's table and its constructor called as a bound call; false for any other.
  bool boundConstruct(const LaidOutInstruction& entry);
  // An applytype the verifier proved applies Vector to a class (appliesVector) followed at once by a
  // construct of no arguments: the empty vector made from both class objects
  // (MethodWriterVectorCreation.cpp); false for any other.
  bool newEmptyVector(const LaidOutInstruction& entry);
  // The construct after applyType that newEmptyVector writes with it, else null.
  [[nodiscard]] const LaidOutInstruction* emptyVectorConstruct(const LaidOutInstruction& applyType) const;
  // At a getlex of a class another script defines (readsOtherClass) that the getlex of the element
  // class, such an applytype (of an object specialisation: appliesObjectVector) and its construct
  // follow: the note's test and the vector made of the
  // noted class, then the opening of the branch where the getlexes and the applytype run, which
  // newEmptyVector closes with the note (vectorNoteSite_). Nothing for any other getlex.
  void opensVectorNote(const LaidOutInstruction& entry);
  // The noted site's vector: a new one of the noted class (in the C++ variable vectorClass), or for
  // a work list's site (WorkLists.h) the one its environment keeps (vm/aot/AotWorkLists.h).
  [[nodiscard]] std::string notedVector(std::uint32_t applyType, const std::string& vectorClass);
  // The declarations of the holds (vm/aot/AotWorkLists.h) of the work lists whose sites take their
  // vectors, and every normal exit's give-back of them (before the frame's unlinking, from the body's
  // code at bodyAt on); a body that takes one always runs with a frame (the take is no frameless
  // operation).
  [[nodiscard]] std::string workListHolds() const;
  void giveBackWorkLists(std::size_t bodyAt);
  // The coerce (keepsFreshVector) or the store into a slot of the object `object` (storesFreshVector)
  // just after such a construct whose type is the vector's when the element class object is not null
  // (freshVectorUse_): the vector kept or stored as proven, after the general coercion or store when
  // that class object is null (which refuses the Vector.<*> it makes). False for any other.
  bool keepsFreshVector(const LaidOutInstruction& entry);
  bool storesFreshVector(const LaidOutInstruction& entry);
  // The coerce of the element a Vector.<C>'s shift just took off, C of the coerce's class, with no
  // join between them (VerifiedInstruction's coerceOfShiftedElement): the element as it is, null for
  // the undefined of an empty vector. False for any other.
  bool coercesShiftedElement(const LaidOutInstruction& entry);
  // A constructsuper the verifier bound to the base's constructor (VerifiedInstruction's
  // superConstructor): that constructor called on the receiver as a bound call; false for any other.
  bool superConstruct(const LaidOutInstruction& entry);
  // The slot initialiser of the constructor `callee` that a direct call of it runs first on the
  // instance `receiver`, as the constructor's invoke entry does: nothing where its class's template
  // stores no value (defaultOffsets empty); only while an observer of calls watches where the
  // constructor stores every default itself before anything can read the instance (storedFirst: a
  // debugger stopping in the constructor may read them first); else always.
  [[nodiscard]] static std::string slotInitializer(const std::vector<std::uint32_t>& defaultOffsets, bool storedFirst,
                                                   const std::string& receiver);
  // A callsuper or callsupervoid bound to a method of the base class (VerifiedInstruction::superCall):
  // the base table's method called on the receiver as a bound call; false for any other.
  bool superCall(const LaidOutInstruction& entry);
  // ---- Instances kept off the heap (MethodWriterHeldInstances.cpp, HeldInstances.h) ----
  // Finds the body's held registers (a typed body that trusts its null proofs, without handlers).
  void findHeldInstances();
  // The maker's call, the store after it, the reads and the reading calls of a held register, in the
  // held form (true); false for any other instruction.
  bool heldInstruction(const LaidOutInstruction& entry);
  // The maker call of held: its fields computed inline, or, on the rare path, the call itself and its
  // instance's fields read back.
  void heldMakerCall(const LaidOutInstruction& entry, const HeldRegister& held);
  // The rare path's end of a call that makes held's value: the instance it made (result) kept, and its
  // fields read back into held's doubles.
  void heldFieldsOfMade(const HeldRegister& held, const std::string& result);
  // A reading call that takes held values: computed inline over their fields (into those of the value
  // it makes, when that value is held too), or, on the rare path, the call itself on an instance made
  // of them.
  void heldReadingCall(const LaidOutInstruction& entry);
  // The rare path's instances of the held values in the slots given (by slot: held_ index), each made
  // once and stored in its slots.
  void makeHeldArguments(const std::map<int, std::size_t>& heldSlots);
  // The arguments in stack slots [b, d) of a maker or reading call, the held ones (by slot: held_
  // index) as their fields; test: the condition of the inline form (nothing watches, no object
  // argument is null).
  [[nodiscard]] std::vector<InlinedArgument> heldCallArguments(int b, int d, const std::map<int, std::size_t>& heldSlots,
                                                               std::string& test);
  // The Atom that keeps a held value's instance once one is made: its register, or a temporary's slot.
  [[nodiscard]] std::string heldInstance(const HeldRegister& held);
  // The class a maker's construction finds by name, as an Atom expression (an object once defined).
  [[nodiscard]] std::string madeClass(const MadeInstance& made);
  // The ordinary code of a bound call instruction (its typed form, else its simple form).
  void ordinaryCall(const LaidOutInstruction& entry);
  // The double variable of a held register's field at slot offset.
  [[nodiscard]] std::string heldField(int local, std::uint32_t offset) {
    return vars_.heldField(local, offset);
  }

  // A bound call of a String method with a fast path (StringCalls.def) on the receiver in stack slot b.
  bool stringCall(int b, bool keepsResult);
  // A bound call of a Math function (MathCalls.def) on the Math class in stack slot b, over doubles.
  bool mathCall(int b, bool keepsResult);
  // The getlex of the Math class whose value only such a call takes, as its receiver, with nothing
  // between them but the computation of its arguments from locals and constants
  // (MethodWriterMathReceivers.cpp): the getlex writes nothing (madeAlready_) and the call reads no
  // receiver (unreadMathReceivers_), which saves the definition's lookup on every call.
  void findUnreadMathReceivers();
  // The classes another script defines that the body reads more than once or in a loop
  // (MethodWriterNames.cpp): their class objects are kept in a local for the call (keptClasses_),
  // and any other class is read through its note at its use, which keeps a body's locals as they
  // were where a class is read once.
  void findKeptClasses();
  // Whether a getlex reads a class another script defines (its slot a class binding).
  [[nodiscard]] bool readsOtherClass(const LaidOutInstruction& entry) const;
  // The opening of a bound call of a builtin native with an inline path (vm/format/InlineNativeCalls.def)
  // on the receiver in stack slot b: the inline path when the receiver's class binds the slot to that
  // native, then an `else` that the ordinary call's block completes (and one more brace closes). On a
  // receiver of a final class (nativeFixed) the whole call: the null test, then the inline path.
  void nativeCall(int b, bool keepsResult);
  // The name of the block's own function that a direct call may call by name: the callee's, when the
  // block defines it with exactly the function type the call passes.
  [[nodiscard]] std::optional<std::string> namedCallee(const BoundCall& call, const std::string& functionType) const;
  // For a call whose callee's overrides are all known (a closed block's): the few of them the call
  // names, functions of this part of exactly the call's type (MethodWriterOverrides.cpp); empty for
  // another call, which names none.
  [[nodiscard]] std::vector<std::uint32_t> namedOverrides(const BoundCall& call, const std::string& functionType) const;
  // Whether those overrides and the declared callee (`declared`, named) are every function the slot
  // may hold: then the slot's code is one of them, whatever the receiver.
  [[nodiscard]] bool namesEveryOverride(const BoundCall& call, const std::vector<std::uint32_t>& overrides,
                                        const std::optional<std::string>& declared) const;
  // The opening of a call through such overrides: the slot's code (the expression slotCode) compared
  // with each named override's function and then the declared callee's (`declared`, when named), each
  // compare leading to callByName(indent, function), which writes the call; an `else` completes it.
  // With onlyInlined (namesEveryOverride), a function is compared only where it is inlined into its
  // callers: the others are called through the slot's code in the `else`, without a compare each.
  void overrideCalls(const std::vector<std::uint32_t>& overrides, const std::optional<std::string>& declared,
                     const std::string& slotCode, bool onlyInlined,
                     const std::function<void(const std::string&, const std::string&)>& callByName);
  // The C++ function type of a direct call's callee: the receiver's word, the arguments in their
  // native or pointer forms, the environment.
  [[nodiscard]] static std::string directFunctionType(const BoundCall& call);

  const lsc::block::Block& block_;
  const lsc::block::MethodBody& body_;
  const StackLayout& layout_;
  const std::vector<std::uint32_t>& typePositions_;
  bool hasHandlers_;
  ValueForm returnForm_ = ValueForm::Word;
  bool returnsUndefinedAsIs_ = false;  // a return without a value gives undefined as it is
  std::string code_;
  const VerifiedMethod* types_;
  const std::vector<NameableMethod>& nameable_;
  const VerifiedBlock* blockTypes_;
  std::vector<HeldRegister> held_;
  std::map<std::uint32_t, std::size_t> heldMakers_;            // by the maker call's offset: held_ index
  std::map<std::uint32_t, std::size_t> heldFieldReads_;        // by the field read's offset: held_ index
  std::map<std::uint32_t, std::vector<std::pair<std::size_t, int>>> heldConsumers_;  // (held_ index, slot)
  const DependencyCopies* copies_;
  std::set<DependencyMethod> dependencyCallees_;  // the copies of dependencies' methods the body calls
  std::set<DependencyMethod> dependencyEntries_;  // the dependencies' methods it calls through their linked entries
  std::set<std::uint32_t> namedCallees_;  // the methods whose caller entries the body calls
  std::set<std::uint32_t> inlineTestedCallees_;  // see TranslatedMethod::inlineTestedCallees
  std::set<std::uint32_t> referenceTestedCallees_;  // see TranslatedMethod::referenceTestedCallees
  std::set<std::uint32_t> unobservedCallees_;  // see TranslatedMethod::unobservedCallees
  std::set<std::uint32_t> environmentTestedCallees_;  // see TranslatedMethod::environmentTestedCallees
  std::set<std::uint32_t> linkedCallees_;  // those of other parts, called through their linked entries
  const VerifiedInstruction* current_ = nullptr;
  TypedVariables vars_;
  std::map<int, ExactInteger> exact_;        // by operand-stack slot
  std::map<int, ExactInteger> exactLocals_;  // by register
  std::optional<std::pair<int, ExactInteger>> madeExact_;
  std::optional<std::pair<int, ExactInteger>> madeExactLocal_;
  // The operand-stack slots whose word the C++ compiler sees made with the object tag: the read of a
  // class-typed field, or the class-typed result of a direct call to one function, up to the next
  // join. Their null tests test them as their pointers (boundObjectOf).
  std::set<int> taggedObjects_;
  std::optional<int> madeTaggedObject_;
  // A read of a field the body also writes is no such word: the C++ compiler may take the word last
  // stored in place of the read, and where the loop's paths store different words it sees their join,
  // whose tag it does not know. By slot index and offset (a field of another class rarely has both).
  std::set<std::pair<std::uint32_t, std::uint32_t>> storedObjectFields_;
  std::map<int, std::vector<std::string>> pendingTexts_;  // by operand-stack slot: TextPart expressions
  OwnTextAppends ownTexts_;  // of a typed body
  bool trustsNullProofs_ = false;  // typed, and no debug records
  // The instruction that uses a read of another script's class as classReceiverUse finds it, and the
  // operand-stack slot of the class object, which it takes as proven: the class read tested it
  // itself (vexcore::aot::typed::boundClass).
  const VerifiedInstruction* classReadBy_ = nullptr;
  int classReadSlot_ = -1;
  std::set<std::uint32_t> keptClasses_;  // by pool name index
  ProvenRegisters provenRegisters_;  // of a body that trusts its null proofs
  bool keepsMemoryView_ = false;   // typed, and accesses the global memory
  // By an element access or a length read of a number vector: its view.
  std::map<const VerifiedInstruction*, std::string> vectorViewOfAccess_;
  std::map<std::string, std::string> vectorViews_;    // by view name: the vector class
  std::string forgetVectorViews_;                     // the statements that forget every view
  bool wroteViewedAccess_ = false;                    // the instruction just written is such an access
  // The call just written forgets the views itself on its paths that may change a vector.
  bool keptVectorViews_ = false;
  std::vector<bool> viewKeepingMethods_;  // see the constructor
  // A loop's accesses would be viewed if the methods it calls by name left views true, which is not
  // known yet (TranslatedMethod::awaitsViewKeepingCallees).
  bool awaitsViewKeepingCallees_ = false;
  std::map<int, CountedMemoryLoop> countedLoops_;  // by the back edge's layout index
  // By a label's layout index: the back edge whose poll runs there (LoopPolls.h), and the code
  // offsets of those back edges, which then jump without one.
  std::map<int, int> earlyLoopPolls_;
  std::set<std::uint32_t> polledEarly_;
  // The offsets of the polls (back edges, or the labels they run early at) of the loops that call
  // nothing, whose iterations take bounded time: one in vexcore::aot::typed::kBackEdgePollBudget of
  // them polls, the others count a local down.
  std::set<std::uint32_t> budgetedPolls_;
  std::map<int, std::size_t> countedLoopHeads_;    // by the first instruction's layout index: its code's start
  std::string countedLoopBody_;                    // the C++ of one iteration of the loop being written
  std::map<int, CountedVectorLoop> countedVectorLoops_;  // by the back edge's layout index
  std::map<std::uint32_t, std::string> countedReads_;   // their reads by code offset: the index in the copy
  std::set<std::uint32_t> countedLengths_;               // their limit length reads' code offsets
  // A counted read's C++ as written at code_ offset `at`, and the same read without tests.
  struct UncheckedRead {
    std::size_t at = 0;
    std::string checked;
    std::string unchecked;
  };
  std::vector<UncheckedRead> uncheckedReads_;
  // By layout index: where the C++ of each instruction written starts in code_ (its joins first).
  std::map<int, std::size_t> instructionStarts_;
  // A loop's copy leaves for the original body after an instruction that forgot the views (the local
  // leftLoopCopy tells it so).
  bool leavesLoopCopies_ = false;
  // A loop's copy spends the poll's budget through its counter (the local copyPollAt holds the point).
  bool pollsByCounter_ = false;
  // The locals that loop copies keep references read from slots in (heldSlot<register>_<offset>).
  std::set<std::string> heldSlots_;
  // Whether an instruction of the method writes the receiver's register (then no copy holds its slots).
  bool writesReceiver_ = false;
  // The code offsets of instructions that one before them made already (an add or a conversion of a
  // result, valueCall): they write nothing.
  std::set<std::uint32_t> madeAlready_;
  // The code offset of the instruction that takes the vector newEmptyVector made last, proven of its
  // type when the element class object is not null, and that class object's stack variable (the
  // applytype's argument, which nothing writes before that instruction; the noted vector class, never
  // null, where the site's note answered).
  std::uint32_t freshVectorUse_ = UINT32_MAX;
  std::string freshVectorElement_;
  // The applytype whose site opensVectorNote opened, and the C++ that notes its class and closes it.
  std::uint32_t vectorNoteSite_ = UINT32_MAX;
  std::string vectorNoteClose_;
  // The body's work lists (WorkLists.h), and those whose sites opensVectorNote wrote to take their
  // vectors (by index into workLists_).
  std::vector<std::uint32_t> workLists_;
  std::set<std::size_t> takenWorkLists_;
  // The Math calls whose receiver's getlex writes nothing.
  std::set<const VerifiedInstruction*> unreadMathReceivers_;
  // By global name: its note (definitionNote), taken as the lookups are written.
  mutable std::map<std::uint32_t, std::uint32_t> definitionNotes_;
};


}  // namespace lsaotc
