#pragma once

// What the VM's verifier proved about the values of a block's methods, in the translator's own
// terms (no VM types): per instruction, the native form of every register and operand-stack value
// before the instruction runs and after it. The typed form of a method keeps a value in a C++
// native (int32_t, uint32_t, double, bool) wherever its form says so, and as an Atom elsewhere.

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "vm/format/Opcode.h"

namespace lsaotc {

// How a value travels in typed code: an Atom, or the native of a proven int, uint, Number or Boolean.
enum class TypedForm : std::uint8_t { Atom, Int, Uint, Number, Boolean };

// The forms of the registers (localCount of them) then of the live operand-stack values.
struct FrameForms {
  std::vector<TypedForm> values;
  std::int32_t stackDepth = 0;

  [[nodiscard]] TypedForm local(std::int32_t index) const { return values[static_cast<std::size_t>(index)]; }
  // Operand-stack slot index (0: the bottom).
  [[nodiscard]] TypedForm stack(std::int32_t index, std::int32_t localCount) const {
    return values[static_cast<std::size_t>(localCount + index)];
  }
};

// A property the verifier bound to a declared slot of the receiver's class (index from 0), with
// the form its storage takes. A slot in native storage also has its byte offset in the object,
// which the class and its subclasses share.
// A slot of a reference type (form Atom) read or written at its offset keeps its storage: an Atom
// (`*`, Object: typed, where a stored undefined becomes null), or the untagged pointer of a String,
// Namespace or class-typed value (a class-typed slot is written at its offset only with a value
// proven of its class or null: any other write checks the value's class in the VM's setter).
struct BoundSlot {
  std::uint32_t index = 0;
  TypedForm form = TypedForm::Atom;
  bool hasOffset = false;
  std::uint32_t offset = 0;
  std::uint8_t storage = 0;  // vexcore::SlotStorage of a reference slot with an offset
  bool typed = false;        // a reference slot with a declared type
  // A class-typed slot at its offset: its read is the untagged pointer plus the object tag.
  bool holdsObjectPointer = false;
  // A store into a class-typed slot of a value proven of its class or null: the untagged pointer is
  // stored without a check.
  bool storesProvenObject = false;
  // Such a store of null (the verifier's type of the value is the null type).
  bool storesNull = false;
  // A store into a String slot at its offset of a value proven a String or null: the string's pointer
  // is stored without the slot's conversion.
  bool storesProvenString = false;
  // A read of a script global's slot that a class definition binds: it holds the class object once
  // the script has made it, and never changes after.
  bool classBinding = false;
  // A read of a native-form constant that no code can change (vexcore::Traits::fixedConstantValue):
  // its value, exact in a double, which compiled code takes as a literal.
  bool fixed = false;
  double fixedValue = 0;
};

// A call the verifier bound to a dispatch slot of the receiver's class: a callproperty's method, or
// the getter (argc 0) or setter (argc 1) that a getproperty, setproperty or initproperty reaches.
// direct: the callee takes exactly argc parameters, each of type `*`, int, uint, Number or Boolean
// (params), of type Object with a typed argument (never undefined: passed as its Atom), or of type
// String, Namespace or a class with an argument proven of that type or null before the call
// (pointerKinds: the parameter's AotValueKind code, passed as the untagged pointer; 0 for the
// others), and no rest or `arguments`, so compiled code may call a compiled callee's
// function itself. resultKind: the callee's AotValueKind code of its declared result.
// calleeMethod: the method index of the callee the receiver's declared class has at that slot when
// it is a method of the block itself, else -1 (a subclass may still override it: compiled code
// tests which function the slot holds).
// A String method the call reaches that has a fast path of its own (StringCalls.def).
enum class StringCall : std::uint8_t {
  None,
#define LSAOTC_STRING_CALL(kind, handler, arity, fastPath, form) kind,
#include "tools/lsaotc/translator/StringCalls.def"
#undef LSAOTC_STRING_CALL
};

// A builtin native the call reaches that compiled code runs inline (vm/format/InlineNativeCalls.def).
enum class NativeCall : std::uint8_t {
  None,
#define LSAOTC_NATIVE_CALL(kind, handler, arity, fastPath, resultForm, parameterForm) kind,
#include "vm/format/InlineNativeCalls.def"
#undef LSAOTC_NATIVE_CALL
};

// A Math function the call reaches that compiled code calls over native values (MathCalls.def).
enum class MathCall : std::uint8_t {
  None,
#define LSAOTC_MATH_CALL(kind, handler, arity, function, resultForm, parameterForm) kind,
#include "tools/lsaotc/translator/MathCalls.def"
#undef LSAOTC_MATH_CALL
};

struct BoundCall {
  std::uint32_t dispatchIndex = 0;
  std::int32_t calleeMethod = -1;
  std::uint32_t argc = 0;
  bool direct = false;
  // Every parameter of the callee, the ones the call leaves out (argc onwards) included.
  std::vector<TypedForm> params;
  std::vector<std::uint8_t> pointerKinds;
  // The declared defaults of the parameters from argc on, as the callee takes them: a native
  // parameter's value (a Number's bits, an int's, uint's or Boolean's integer), else the word (0 for
  // a null String, Namespace or class-typed parameter, the Atom itself for `*` and Object).
  std::vector<std::uint64_t> defaults;
  TypedForm resultForm = TypedForm::Atom;
  std::uint8_t resultKind = 0;
  // The receiver's declared class is final or a script's global: no subclass overrides the callee,
  // so the slot holds calleeMethod whatever the receiver.
  bool exactCallee = false;
  // A class of the block overrides calleeMethod (or the verification did not tell): the slot may
  // hold another method for a receiver of a subclass.
  bool calleeOverridden = true;
  // A callee of a block loaded before this one (a dependency): its place in the dependencies, in
  // load order, and its method index there (calleeMethod stays -1). A subclass in a later block may
  // still override it, so compiled code tests which method the slot holds.
  std::int32_t dependencyBlock = -1;
  std::int32_t dependencyMethod = -1;
  // Such a callee that the slot holds whatever the receiver (its class is final or a script's global).
  bool dependencyExact = false;
  // The methods of the block that override calleeMethod in classes below (pool method indexes; -1
  // for one of another block), and whether they are all the slot may hold besides calleeMethod (a
  // block no later block builds on holds every subclass of its classes).
  std::vector<std::int32_t> overrides;
  bool overridesKnown = false;
  // The receiver's declared class is a class of the blocks (or a script's global): a value of it
  // that is not null is a script object with its own dispatch table.
  bool objectReceiver = false;
  // A callproperty of a method of the receiver's declared interface: the callee is the receiver
  // class's binding of the instruction's name (dispatch index and calleeMethod unused), its signature
  // the interface method's.
  bool interfaceCall = false;
  StringCall stringCall = StringCall::None;
  MathCall mathCall = MathCall::None;
  NativeCall nativeCall = NativeCall::None;
  // The receiver's declared class is final: its slot holds the native of nativeCall itself, so the
  // call is its inline path alone, with no test of the binding.
  bool nativeFixed = false;
  // A push onto a Vector.<C> (nativeFixed) of a value proven of C or null: appended without the
  // element type's test.
  bool pushesProvenValue = false;
};

// Whether a call by name of the block's own method may run only functions that keepsMethod accepts:
// the declared callee, and every override where classes of the block override it.
template <typename KeepsMethod>
[[nodiscard]] bool callsOnlyMethods(const BoundCall& call, KeepsMethod keepsMethod) {
  if (!call.direct || !call.objectReceiver || call.interfaceCall || call.nativeCall != NativeCall::None || call.calleeMethod < 0 ||
      !keepsMethod(call.calleeMethod)) {
    return false;
  }
  if (call.exactCallee) return true;
  if (!call.overridesKnown) return false;
  return std::all_of(call.overrides.begin(), call.overrides.end(),
                     [&](std::int32_t override) { return override >= 0 && keepsMethod(override); });
}

// A constructprop of a class of the blocks that a plain class object makes, bound to the slot of
// the receiver that holds the class: its construction creates the instance from the class's table
// and calls the constructor (dispatch index unused) on it.
struct BoundConstruct {
  BoundSlot classSlot;
  BoundCall constructor;
  // The offsets of the slots whose declared initial values the class's template stores (those a
  // zero-filled instance does not already hold).
  std::vector<std::uint32_t> defaultOffsets;
  // The constructor, a method of the block, stores every one of them before anything can read the
  // instance (tools/lsaotc/verify/LeadingSlotStores.h): the template need not run first.
  bool storesDefaultsFirst = false;
};

// Where the verifier found the scope object of a name (a findproperty): GetScopeObject or
// GetOuterScope with the scope's index, GetGlobalScope, or FindDef of the name.
struct BoundScope {
  vexcore::Opcode opcode = vexcore::Opcode::Nop;
  std::uint32_t operand = 0;
};

// The kind of object the verifier proved under a getproperty or setproperty of a run-time name (an
// element access when the index is a number).
enum class ElementKind : std::uint8_t { None, Array, IntVector, UintVector, DoubleVector, ObjectVector };

// The kind of typed Vector whose length a native call reads; None for another call.
[[nodiscard]] inline ElementKind vectorLengthKind(NativeCall call) {
  switch (call) {
    case NativeCall::IntVectorLength: return ElementKind::IntVector;
    case NativeCall::UintVectorLength: return ElementKind::UintVector;
    case NativeCall::DoubleVectorLength: return ElementKind::DoubleVector;
    case NativeCall::ObjectVectorLength: return ElementKind::ObjectVector;
    default: return ElementKind::None;
  }
}

// The text a value gives to a + that joins texts: a String (or null), int, uint, Number or Boolean,
// none of which runs script code to become text.
enum class TextKind : std::uint8_t { None, String, Int, Uint, Number, Boolean };

struct VerifiedInstruction {
  FrameForms before;
  FrameForms after;
  bool hasAfter = false;  // false when the emit pass stopped at the instruction (a block start)
  bool hasSlot = false;
  BoundSlot slot;
  // A callproperty or callpropvoid of the value a slot of the receiver holds (a Function variable):
  // the slot is in `slot` (hasSlot stays false).
  bool callsSlotValue = false;
  bool hasCall = false;
  BoundCall call;
  bool hasConstruct = false;
  BoundConstruct construct;
  bool hasScope = false;
  BoundScope scope;
  ElementKind element = ElementKind::None;
  // An add the verifier typed String whose operands are both texts (else None): it joins them.
  TextKind joinLeft = TextKind::None;
  TextKind joinRight = TextKind::None;
  // A coerce_s of a value the verifier already knows to be a String or null: nothing to do.
  bool coercesString = false;
  // A coerce to a class or interface of a value the verifier already knows to be of that type or
  // null, or to a Vector type of a value the verifier knows to be of that same type or null: nothing
  // to do.
  bool coerceKeepsValue = false;
  // A coerce to a class of the value that a Vector.<C>'s shift at this offset pushed, C of that
  // class: the element, or null for the undefined of an empty vector (-1: none). The value is the
  // shift's only where the shift is the instruction just before and no path joins between them.
  std::int64_t coerceOfShiftedElement = -1;
  // An equality test (==, !=) of null with a value of a type whose values are never an XMLList (whose
  // equality has rules of its own; every type but Object, XMLList and the untyped): the value's own
  // null test. The operand-stack depth, from
  // the top, of that value; -1 for any other instruction.
  std::int8_t nullTestOperand = -1;
  // Such a test of a value of a class or interface type of the blocks: an object wherever it is not
  // null.
  bool nullTestsObject = false;
  // An equality test (==, !=, ===, !==) of two values each of a class or interface type or null:
  // such values are objects that equal only themselves, so the test compares their words.
  bool identityTest = false;
  // A constructsuper in a constructor of a class whose base is Object (whose constructor does
  // nothing: it is called only while an observer records calls).
  bool constructsObjectBase = false;
  // A constructsuper in a constructor of a class whose base is another class of the block: the base's
  // constructor as a bound call (dispatch index unused), its callee fixed; the offsets of the slots
  // whose declared initial values the base's template stores, and whether that constructor stores
  // every one of them before anything can read the receiver (as BoundConstruct's).
  bool hasSuperConstruct = false;
  BoundCall superConstructor;
  std::vector<std::uint32_t> baseDefaultOffsets;
  bool baseStoresDefaultsFirst = false;
  // A callsuper or callsupervoid of a name bound to a method of the base class: that method as a
  // bound call (its dispatch index the base table's), its callee fixed.
  bool hasSuperCall = false;
  BoundCall superCall;
  // A setproperty of an element of a Vector.<C> whose value is proven of C or null: it is stored
  // without the element type's coercion.
  bool elementValueProven = false;
  // An applytype of the Vector class (or null) to a class object (or null): its result is a typed
  // Vector class, which a construct of no arguments just after it asks for an empty vector.
  bool appliesVector = false;
  // Such an applytype to a class object of a class with an object specialisation (no int, uint or
  // Number): the vector class it gives may be noted for the site (opensVectorNote).
  bool appliesObjectVector = false;
  // A Vector type, as an identity the translator only compares: at such an applytype of a class
  // object's type (not null), the type of the vector it makes when that class object is not null; at
  // a coerce, its target; at a store into a slot declared of a Vector type, that type (with the
  // slot's offset, vectorSlotOffset, for a store of a value proven of it). 0 for none.
  std::uintptr_t vectorType = 0;
  std::uint32_t vectorSlotOffset = 0;
  // A returnvalue whose value is proven of the declared class or interface result type or null:
  // its word is the value's untagged pointer, with no coercion.
  bool returnsProvenObject = false;
  // Operand-stack slots (from the bottom) the verifier did not know to be non-null where the
  // instruction needs an object: every other object it uses is proven non-null.
  std::vector<std::int32_t> nullChecks;
};

struct VerifiedMethod {
  std::int32_t localCount = 0;
  // By parameter (0: the receiver), the AotValueKind code of its declared type: the form of the
  // word it arrives in.
  std::vector<std::uint8_t> parameterKinds;
  // By code offset; an offset the verifier never reached has no entry.
  std::map<std::uint32_t, VerifiedInstruction> instructions;
  // A constructor's stores into its receiver's slots (their offsets) before anything can see the
  // receiver.
  std::vector<std::uint32_t> leadingSlotStores;
};

// By method index of the block.
using VerifiedBlock = std::map<std::uint32_t, VerifiedMethod>;

// What the verifier proved of the small methods of the dependency blocks (one per block, in load
// order) that compiled callers may hold copies of: bodies of at most kCopiedBodyBytes of bytecode.
inline constexpr std::uint32_t kCopiedBodyBytes = 512;
using VerifiedDependencies = std::vector<VerifiedBlock>;

}  // namespace lsaotc
