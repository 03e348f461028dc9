#pragma once

// The conversions of the typed form: a value the verifier proved int, uint, Number or Boolean lives
// in a C++ native (int32_t, uint32_t, double, bool) and becomes an Atom only where it flows into an
// Atom context. Every conversion keeps the ECMA rules the interpreter applies (ToInt32, ToUint32,
// ToNumber, ToBoolean); the common cases are inline, the rest call the VM's entry points.

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <type_traits>

#include "vm/aot/AotConversions.h"
#include "vm/aot/AotCreation.h"
#include "vm/aot/AotOps.h"
#include "vm/aot/AotProperties.h"
#include "vm/aot/AotStrings.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/CompiledBlockRecord.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/DomainEnv.h"
#include "vm/core/InterpreterOps.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/Namespace.h"
#include "vm/core/NumericTypeTest.h"
#include "vm/core/OwnTextAppend.h"
#include "vm/core/PlainInstances.h"
#include "vm/core/PoolObject.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/SlotFields.h"
#include "vm/core/SlotTemplate.h"
#include "vm/core/String.h"
#include "vm/core/TextJoin.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"
#include "vm/runtime/AotBridge.h"

namespace vexcore::aot::typed {

// ---- Native to Atom ---------------------------------------------------------------------------------------------

[[nodiscard]] inline Atom boxInt(int32_t value) { return vexcore::integerAtom(value); }
[[nodiscard]] inline Atom boxUint(uint32_t value) { return vexcore::integerAtom(value); }
[[nodiscard]] inline Atom boxBoolean(bool value) { return vexcore::atomFromBool(value); }
// A whole int32-range value other than -0 as an integer Atom, else a boxed double (the test of
// VmCore::doubleToAtom, inline).
[[nodiscard]] inline Atom boxNumber(MethodState& st, double value) {
    if (int32_t whole; vexcore::isInt32WholeNumber(value, whole)) return vexcore::integerAtom(whole);
    return st.core->allocDouble(value);
}

// ---- Atom to native ---------------------------------------------------------------------------------------------

[[nodiscard]] inline int32_t unboxInt(MethodState& st, Atom value) {
    if (vexcore::isIntegerAtom(value)) return static_cast<int32_t>(static_cast<uint32_t>(vexcore::atomIntegerValue(value)));
    return vexcore::aotToInt(st.frame, value);
}
[[nodiscard]] inline uint32_t unboxUint(MethodState& st, Atom value) {
    if (vexcore::isIntegerAtom(value)) return static_cast<uint32_t>(vexcore::atomIntegerValue(value));
    return vexcore::aotToUint(st.frame, value);
}
[[nodiscard]] inline double unboxNumber(MethodState& st, Atom value) {
    if (vexcore::isIntegerAtom(value)) return static_cast<double>(vexcore::atomIntegerValue(value));
    if (vexcore::isDoubleAtom(value)) return vexcore::atomDouble(value);
    return vexcore::aotToNumber(st.frame, value);
}
[[nodiscard]] inline bool unboxBoolean(Atom value) { return vexcore::VmCore::atomToBoolean(value); }

// ---- Between natives --------------------------------------------------------------------------------------------

// ToInt32 of a Number: below 2^63 in magnitude, truncation then the low 32 bits (the modular
// wrap); NaN, the infinities and larger values through the VM.
[[nodiscard]] inline int32_t numberToInt(double value) {
    if (value > -9223372036854775808.0 && value < 9223372036854775808.0) {
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(value))));
    }
    return vexcore::VmCore::toInt32(value);
}
[[nodiscard]] inline uint32_t numberToUint(double value) { return static_cast<uint32_t>(numberToInt(value)); }
// Whether an integer is a double without rounding (|value| <= 2^53).
[[nodiscard]] inline bool isDoubleExact(int64_t value) {
    constexpr int64_t kLimit = int64_t{1} << 53;
    return value >= -kLimit && value <= kLimit;
}
// Whether the product of two integers fits an int64_t and is a double without rounding: then the
// product of their doubles is that integer exactly.
[[nodiscard]] inline bool isExactProduct(int64_t x, int64_t y) {
    int64_t product = 0;
    return !__builtin_mul_overflow(x, y, &product) && isDoubleExact(product);
}
// x % y of two integers (int or uint values) as the Number the language gives: NaN for a zero
// divisor, else the sign of the dividend, so that a zero remainder of a negative dividend is -0
// (-4 % 2, and INT_MIN % -1, which the 64-bit remainder computes without overflow).
[[nodiscard]] inline double integerRemainder(int64_t x, int64_t y) {
    if (y == 0) return std::numeric_limits<double>::quiet_NaN();
    const int64_t remainder = x % y;
    return remainder == 0 && x < 0 ? -0.0 : static_cast<double>(remainder);
}
// x % y of two Numbers. When both hold integers of at most 2^53 in magnitude and the divisor is
// not zero (counters kept in Numbers, `(i - 100) % 7`, and the products and sums of ints a seeded
// generator or a hash reduces, `seed * 16807 % 2147483647`), the 64-bit integer remainder, which is
// exact there as fmod is, with -0 for a zero remainder of a negative dividend or of -0 itself; else
// fmod, which gives the same in every case and handles NaN, the infinities and fractions.
[[nodiscard]] inline double numberRemainder(double x, double y) {
    constexpr double kExactLimit = 9007199254740992.0;  // 2^53
    if (x >= -kExactLimit && x <= kExactLimit && y >= -kExactLimit && y <= kExactLimit && y != 0) {
        const auto dividend = static_cast<int64_t>(x);
        const auto divisor = static_cast<int64_t>(y);
        if (static_cast<double>(dividend) == x && static_cast<double>(divisor) == y) {
            const int64_t remainder = dividend % divisor;
            return remainder == 0 && std::signbit(x) ? -0.0 : static_cast<double>(remainder);
        }
    }
    return std::fmod(x, y);
}
// The integer that Number equals (as ToInt32 and ToUint32 see it) when the divisor is not zero.
[[nodiscard]] inline int64_t integerRemainderValue(int64_t x, int64_t y) { return y != 0 ? x % y : 0; }
// False for 0, -0 and NaN.
[[nodiscard]] inline bool numberToBoolean(double value) { return value == value && value != 0; }

// Whether two values, each a script object of a class or interface type or null, are the same: such
// objects equal only themselves, and every null form equals every other.
[[nodiscard]] inline bool sameObject(Atom x, Atom y) {
    return x == y || (vexcore::isNullOrUndefinedAtom(x) && vexcore::isNullOrUndefinedAtom(y));
}

// ---- Declared slots ---------------------------------------------------------------------------------------------
// Properties the verifier bound to a slot of the receiver's class, read and written in the slot's own
// storage (int and uint as 32 bits, Boolean as an int32 0 or 1, Number as a double: no write barrier).

// The object of an early-bound access on a value the verifier proved an object: every value that
// has bound slots (an instance of a class, an Array or Vector, a scope or class object) is an object
// Atom, its pointer plus kObjectTag. The tag is taken off by subtracting it rather than masking the
// low bits, so that after a read of a reference field (the aligned pointer plus the same tag) the
// C++ compiler sees the two cancel: a walk down a list of nodes loads each link straight from the
// last, without two more operations between the loads.
[[nodiscard]] inline vexcore::ScriptObject* provenObject(Atom object) {
    return reinterpret_cast<vexcore::ScriptObject*>(static_cast<uintptr_t>(object - vexcore::kObjectTag));
}

// isNullOrUndefinedAtom, written so that a word the C++ compiler knows to carry the object tag (a
// reference field's read, a direct call's result: an aligned pointer plus the tag) is tested as its
// pointer against 0. The plain test compares the word with undefined, and the compiler cannot fold
// the tag's addition into that compare (the sum could wrap), so it adds the tag first; on a word of
// unknown tag this form takes a few more instructions than the plain one.
[[nodiscard, gnu::always_inline]] inline bool isNullOrUndefinedObject(Atom value) {
    return (value & vexcore::kAtomTagMask) == vexcore::kObjectTag ? value == vexcore::kNullObjectAtom
                                                                   : vexcore::isNullOrUndefinedAtom(value);
}

// The error of an early-bound access on null (TypeError #1009) or undefined (#1010), raised with the
// frame linked, in a body that links it on demand. Forced inline, so that the state of an inlined
// callee stays in registers on the path that does not throw (a call out of line takes its address).
[[noreturn, gnu::always_inline]] inline void throwUnboundObject(MethodState& st, Atom object) {
    if (st.linksFrameOnDemand) vexcore::aotLinkFrameOnDemand(st.frame, *st.core, st.env);
    vexcore::InterpreterOps::throwNullReceiver(st.env, object);
}

// The object of an early-bound access, or its error.
[[nodiscard]] inline vexcore::ScriptObject* boundObject(MethodState& st, Atom object) {
    if (vexcore::isNullOrUndefinedAtom(object)) [[unlikely]] throwUnboundObject(st, object);
    return provenObject(object);
}
// The same for a word the translator knows the C++ compiler sees made with the object tag (a
// class-typed field's read, a direct call's result): tested as isNullOrUndefinedObject tests it.
[[nodiscard]] inline vexcore::ScriptObject* boundTaggedObject(MethodState& st, Atom object) {
    if (isNullOrUndefinedObject(object)) [[unlikely]] throwUnboundObject(st, object);
    return provenObject(object);
}

// knownClass (vm/aot/AotOps.h) for a read of a slot of the class just after: a class not yet made
// throws the read's null error here, as boundObject would, so that the read needs no test of its own.
// The test is written here rather than as a call of boundObject, which the C++ compiler may split
// into a part out of line that takes the state's address, in a caller that inlines a callee's state.
[[nodiscard, gnu::always_inline]] inline Atom boundClass(MethodState& st, uint32_t name, uint32_t note, uint32_t offset) {
    vexcore::ScriptObject* classObject = nullptr;
    if (vexcore::aot::notedClass(st, name, note, classObject)) [[likely]] return vexcore::aot::definitionAtom(classObject);
    const Atom found = vexcore::aot::foundClass(st, name, note, offset);
    if (vexcore::isNullOrUndefinedAtom(found)) [[unlikely]] throwUnboundObject(st, found);
    return found;
}
// The same for a class kept in known for the call.
[[nodiscard, gnu::always_inline]] inline Atom boundClass(MethodState& st, vexcore::ScriptObject*& known, uint32_t name,
                                                         uint32_t note, uint32_t offset) {
    if (known != nullptr) [[likely]] return vexcore::aot::definitionAtom(known);
    const Atom found = boundClass(st, name, note, offset);
    known = provenObject(found);
    return found;
}

// The storage of a slot at a byte offset from the object's start (the offset TraitsBindings gives
// the slot's class, which its subclasses keep), on the object boundObject gives.
template <typename T>
[[nodiscard]] inline T readField(const vexcore::ScriptObject* object, uint32_t offset) {
    T value;
    std::memcpy(&value, reinterpret_cast<const char*>(object) + offset, sizeof value);
    return value;
}

// A native slot is written as its own type, not byte-wise: the C++ compiler then knows that the store
// changes no value of another type (the core's words, an object's reference fields, a vector's
// storage and length) and keeps those it has read in registers across it. (Native slots are aligned
// to their size.)
template <typename T>
inline void writeField(vexcore::ScriptObject* object, uint32_t offset, T value) {
    *reinterpret_cast<T*>(reinterpret_cast<char*>(object) + offset) = value;
}

[[nodiscard]] inline int32_t readIntField(const vexcore::ScriptObject* object, uint32_t offset) { return readField<int32_t>(object, offset); }
[[nodiscard]] inline uint32_t readUintField(const vexcore::ScriptObject* object, uint32_t offset) { return readField<uint32_t>(object, offset); }
[[nodiscard]] inline double readNumberField(const vexcore::ScriptObject* object, uint32_t offset) { return readField<double>(object, offset); }
[[nodiscard]] inline bool readBooleanField(const vexcore::ScriptObject* object, uint32_t offset) {
    return readField<int32_t>(object, offset) != 0;
}
inline void writeIntField(vexcore::ScriptObject* object, uint32_t offset, int32_t value) { writeField<int32_t>(object, offset, value); }
inline void writeUintField(vexcore::ScriptObject* object, uint32_t offset, uint32_t value) { writeField<uint32_t>(object, offset, value); }
inline void writeNumberField(vexcore::ScriptObject* object, uint32_t offset, double value) { writeField<double>(object, offset, value); }
inline void writeBooleanField(vexcore::ScriptObject* object, uint32_t offset, bool value) {
    writeField<int32_t>(object, offset, value ? 1 : 0);
}
// Reference slots at their offsets (storage: the slot's vexcore::SlotStorage code). An Atom slot
// (`*`, or Object when typed, which stores undefined as null) holds the Atom itself; String, Namespace
// and class-typed slots the untagged pointer, null as 0, so a read adds the kind's tag. A write runs
// the collector's barrier; a value of another kind than the slot's converts (or throws) through the
// slot's own write. Class-typed slots are written through that write only (it checks the class).
[[nodiscard]] inline Atom readAtomField(const vexcore::ScriptObject* object, uint32_t offset) {
    return readField<Atom>(object, offset);
}
// The tag is added (the pointer's low bits are clear, which the C++ compiler is told) so that
// provenObject's subtraction cancels it, as does objectPointer's. Forced inline, as are objectPointer
// and unwatched: large compiled methods call them out of line otherwise, on their hot paths.
[[nodiscard, gnu::always_inline]] inline Atom readReferenceField(const vexcore::ScriptObject* object, uint32_t offset,
                                                                 uint32_t storage) {
    const Atom word = readField<Atom>(object, offset);
    if ((word & vexcore::kAtomTagMask) != 0) __builtin_unreachable();
    return word + vexcore::slotPointerTag(static_cast<vexcore::SlotStorage>(storage));
}
// The pointer of a value the translator proved of a class or null (null and undefined: null). The
// same as clearing the tag for every such value, but written as the object tag's subtraction where
// the value carries it, so that the C++ compiler cancels it against the addition of the field read or
// the direct call that made the value (it cannot see through a tag added and then cleared).
[[nodiscard, gnu::always_inline]] inline pelgc::RCObject* objectPointer(Atom value) {
    const uintptr_t word = (value & vexcore::kAtomTagMask) == vexcore::kObjectTag ? value - vexcore::kObjectTag : 0;
    return reinterpret_cast<pelgc::RCObject*>(word);
}
inline void writeAtomField(vexcore::ScriptObject* object, uint32_t offset, bool typed, Atom value) {
    vexcore::writeAtomSlotField(object->gc(), object, reinterpret_cast<char*>(object) + offset, typed, value);
}
inline void writeReferenceField(vexcore::ScriptObject* object, uint32_t offset, uint32_t slot, uint32_t storage,
                                Atom value) {
    void* field = reinterpret_cast<char*>(object) + offset;
    pelgc::RCObject* stored = nullptr;
    if (vexcore::isNullOrUndefinedAtom(value)) {
        stored = nullptr;
    } else if (storage == static_cast<uint32_t>(vexcore::SlotStorage::kString) && vexcore::isStringAtom(value)) {
        stored = vexcore::atomString(value);
    } else if (storage == static_cast<uint32_t>(vexcore::SlotStorage::kNamespace) && vexcore::isNamespaceAtom(value)) {
        stored = vexcore::atomNamespace(value);
    } else {
        object->setSlotAtom(slot, value);
        return;
    }
    pelgc::RCObject::storeCounted(object->gc(), object, field, stored);
}
// A class-typed slot's store of a value the translator proved of the slot's class or null. The
// collector is the running core's (every object compiled code reaches lives in its heap), so the
// store reads no page header: the container's and the old referent's lines are all it touches
// beyond the new referent's count. Inline, as the store of null is.
[[gnu::always_inline]] inline void writeProvenObjectField(MethodState& st, vexcore::ScriptObject* object, uint32_t offset, Atom value) {
    pelgc::RCObject* stored = objectPointer(value);
    pelgc::RCObject::storeCounted(st.core->gc(), object, reinterpret_cast<char*>(object) + offset, stored);
}
// A String slot's store of a value the translator proved a String or null: the string's pointer (null
// as 0) with the collector's barrier alone, inline, where the slot's own write would test the value's
// kind first, out of line.
[[gnu::always_inline]] inline void writeProvenStringField(MethodState& st, vexcore::ScriptObject* object, uint32_t offset, Atom value) {
    pelgc::RCObject* stored = vexcore::isStringAtom(value) ? vexcore::atomString(value) : nullptr;
    pelgc::RCObject::storeCounted(st.core->gc(), object, reinterpret_cast<char*>(object) + offset, stored);
}
// The same store of null (a list's link cut, a record's reference dropped), inline: the old referent,
// if any, loses its count after the store; no referent gains one.
[[gnu::always_inline]] inline void clearProvenObjectField(MethodState& st, vexcore::ScriptObject* object, uint32_t offset) {
    pelgc::RCObject::storeCounted(st.core->gc(), object, reinterpret_cast<char*>(object) + offset, nullptr);
}
// Slots of other types, as Atoms (the write coerces to the slot's type and runs the write barrier).
[[nodiscard]] inline Atom readAtomSlot(vexcore::ScriptObject* object, uint32_t slot) { return object->getSlotAtom(slot); }
inline void writeAtomSlot(vexcore::ScriptObject* object, uint32_t slot, Atom value) { object->setSlotAtom(slot, value); }

// ---- Joined texts -----------------------------------------------------------------------------------------------

// The string of a chain of + over strings and numbers, made in one step (vm/core/TextJoin.h, inline:
// the parts' kinds are the site's, so that only the tests those kinds leave are made).
[[nodiscard]] inline Atom joinText(MethodState& st, std::initializer_list<vexcore::TextPart> parts) {
    return vexcore::stringAtom(vexcore::joinText(*st.core, parts.begin(), static_cast<int32_t>(parts.size())));
}

// The same for a register that takes the result in place of its own string, the first part, so its
// appends may grow that string in place: inline for 8-bit strings and integers that fit
// (vexcore::appendToOwnTextInPlace), else the general join (vexcore::appendToOwnText).
template <class... Parts>
[[nodiscard, gnu::always_inline]] inline Atom appendToOwnText(MethodState& st, const vexcore::TextPart& base,
                                                             const Parts&... parts) {
    return vexcore::stringAtom(vexcore::appendToOwnTextFirstInPlace(*st.core, base, parts...));
}
// A register whose appends grow its string in place is read for another use: the string may be
// kept elsewhere from now on, so it is never grown in place again.
inline void shareOwnText(Atom value) {
    if (vexcore::isStringAtom(value)) vexcore::atomString(value)->clearAppendable();
}

// ---- Calls by dispatch slot -------------------------------------------------------------------------------------

// The environment at a dispatch slot of the receiver's class (TypeError #1009 / #1010 for null and
// undefined receivers; primitives use their class's table).
[[nodiscard]] inline vexcore::MethodEnv* dispatchTarget(MethodState& st, uint32_t slot, Atom receiver) {
    if (vexcore::isObjectAtom(receiver)) [[likely]] return vexcore::atomObject(receiver)->vtable()->methodEnv(slot);
    return vexcore::aotMethodEnvOf(st.frame, static_cast<int32_t>(slot), receiver);
}

// The dispatch table of a receiver the verifier proved an object. The tag is known, so the pointer
// is the atom less the tag, which folds into the load's displacement where a mask would take an
// instruction of its own. Optimised code tests nothing (the test would cost a mask, a compare and a
// branch at every call through a dispatch slot); test programs' generated code, built unoptimised,
// still asserts the proof.
[[nodiscard]] inline const vexcore::DispatchTable* objectTable(Atom receiver) {
#ifndef __OPTIMIZE__
    assert(vexcore::isObjectAtom(receiver) && "the verifier proved the receiver an object");
#endif
    const uintptr_t pointer = static_cast<uintptr_t>(receiver - vexcore::kObjectTag);
    return reinterpret_cast<const vexcore::ScriptObject*>(pointer)->vtable();
}
// The dispatch table of a receiver the verifier proved null or an object of a class of the blocks,
// as dispatchTarget reads it (TypeError #1009 / #1010 for null and undefined). Such a value is an
// object atom unless it is one of the words up to undefined, so one compare tells them apart.
[[nodiscard]] inline const vexcore::DispatchTable* receiverTable(MethodState& st, Atom receiver) {
    if (!vexcore::isNullOrUndefinedAtom(receiver)) [[likely]] return objectTable(receiver);
    return vexcore::aotDispatchTableOf(st.frame, receiver);
}
// The environment at a dispatch slot of such a receiver's own table. For a callee that reads it only
// on rare paths (kRarelyRead: an inlined copy that reads its environment only where an observer
// watches the call) it comes from aotObjectMethodEnv, whose call the C++ compiler moves into those
// paths: the copy's common path then loads nothing of it. site tells the call sites of a body apart
// (aotObjectMethodEnv).
template <bool kRarelyRead = false>
[[nodiscard]] inline vexcore::MethodEnv* objectDispatchTarget(uint32_t slot, Atom receiver, uint32_t site = 0) {
    if constexpr (kRarelyRead) return vexcore::aotObjectMethodEnv(receiver, slot, site);
    return objectTable(receiver)->methodEnv(slot);
}
// The same of a receiver that may be null: dispatchTarget on one compare. (aotMethodEnvOf raises the
// error of every receiver that takes its path: for a callee that reads the environment rarely the
// path ends there, so that the environment is the only value after the test, which the C++ compiler
// may move.)
template <bool kRarelyRead = false>
[[nodiscard]] inline vexcore::MethodEnv* classDispatchTarget(MethodState& st, uint32_t slot, Atom receiver, uint32_t site = 0) {
    if (!vexcore::isNullOrUndefinedAtom(receiver)) [[likely]] return objectDispatchTarget<kRarelyRead>(slot, receiver, site);
    vexcore::MethodEnv* const nullReceiverTarget = vexcore::aotMethodEnvOf(st.frame, static_cast<int32_t>(slot), receiver);
    if constexpr (kRarelyRead) __builtin_unreachable();
    return nullReceiverTarget;
}

// ---- Construction ------------------------------------------------------------------------------------------
// A `new C(...)` of a class of the blocks that a plain class object makes: the instance its table
// creates (the slot template's values stored), as ClassClosure::construct makes it before the
// constructor runs; the translator then calls the constructor as a bound call.

// The class object in the class's slot (an object: the slot holds only that class).
[[nodiscard]] inline vexcore::ClassClosure* classClosureOf(Atom classObject) {
    return static_cast<vexcore::ClassClosure*>(vexcore::atomObject(classObject));
}
// A class whose table makes plain instances has its instance made in place, through the recipe the
// class keeps from its first one on; every other class through aotNewInstanceOfAnyClass.
[[nodiscard]] inline Atom newInstance(vexcore::ClassClosure* classClosure) {
    if (vexcore::ScriptObject* instance = vexcore::newKeptPlainInstance(classClosure)) [[likely]] {
        return vexcore::objectAtom(instance);
    }
    return vexcore::aotNewInstanceOfAnyClass(classClosure);
}
// The rare path of a value kept off the heap (the calls it makes, on an instance made of the
// value) between these two: a body that runs without a frame links its frame for them, as its other
// slow paths do, so that what they run and any error they raise see the frame list a linked frame
// gives; an error unwinds to a try frame, which puts the list back itself.
inline void linkFrameOnDemand(MethodState& st) {
    if (st.linksFrameOnDemand) vexcore::aotLinkFrameOnDemand(st.frame, *st.core, st.env);
}
inline void unlinkFrameOnDemand(MethodState& st) {
    if (st.linksFrameOnDemand) vexcore::aotExitMethod(st.frame, *st.core);
}
// Whether an instance that compiled code keeps off the heap (its fields in doubles) may stay so: no
// observer of calls or of objects watches, so nothing could tell that it was never made.
[[nodiscard, gnu::always_inline]] inline bool unwatched(vexcore::VmCore& core) {
    return core.callObserver() == nullptr && core.gc()->objectObserver() == nullptr;
}
// The slot initialiser of the constructor's class, which an initialiser's invoke entry runs before
// the body: a direct call of the compiled constructor runs it first.
// Once the type has recorded its initial values they are stored straight from the record.
inline void initializeInstanceSlots(vexcore::MethodEnv* constructor, Atom instance) {
    vexcore::Traits* traits = constructor->method()->declaringTraits();
    if ((traits->flags() & vexcore::Traits::kNoSlotDefaults) != 0) return;
    if (const vexcore::SlotTemplate* values = traits->slotTemplate()) {
        values->apply(vexcore::atomObject(instance));
        return;
    }
    vexcore::aot::initializeDeclaredSlots(constructor, instance);
}

// The constructor that a constructsuper in the constructor env runs: that of the base of the class
// whose table the constructor's scope holds, as vexcore::aotConstructSuper finds it.
[[nodiscard]] inline vexcore::MethodEnv* baseConstructor(const vexcore::MethodEnv* env) {
    return env->scope()->vtable()->base()->init();
}
// The method at dispatch index of the base table of the class that declares the running method: the
// callee of a super call the verifier bound to a method.
[[nodiscard]] inline vexcore::MethodEnv* baseMethod(const vexcore::MethodEnv* env, uint32_t index) {
    return env->scope()->vtable()->base()->methodEnv(index);
}

// The Atom of a class-typed value that travels as its untagged pointer (0: null): a parameter, or
// the result of a direct call. Added, as a field read adds it, so that provenObject cancels it.
[[nodiscard]] inline Atom taggedObject(uint64_t word) {
    if ((word & vexcore::kAtomTagMask) != 0) __builtin_unreachable();
    return word + vexcore::kObjectTag;
}
static_assert(vexcore::kNullObjectAtom == vexcore::kObjectTag, "a null pointer tags as null");

// An untagged pointer word as the C++ type T a direct call passes it in (String*, Namespace*, or the
// word of a class-typed object).
template <typename T>
[[nodiscard]] inline T argumentWord(uint64_t word) {
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<T>(static_cast<uintptr_t>(word));
    } else {
        return word;
    }
}

// The native form of a String, Namespace or class-typed argument the verifier proved of the
// parameter's type or null: its untagged pointer (null and undefined: null), as the callee takes it.
// The null words and undefined are below 8 (and no value is kNoAtom, 0), so clearing the tag turns
// them into 0 as well. A class-typed value has the object tag subtracted before the tag is cleared:
// the same word for every such value, and the C++ compiler cancels the subtraction against the
// addition of the field read, tagged parameter or direct call that made the value and drops the
// clearing of bits it knows are clear (it cannot see through a tag added and then only cleared).
template <typename T>
[[nodiscard]] inline T untaggedArgument(Atom value) {
    if constexpr (std::is_same_v<T, vexcore::String*> || std::is_same_v<T, vexcore::Namespace*>) {
        return argumentWord<T>(value & ~vexcore::kAtomTagMask);
    } else {
        return argumentWord<T>((value - vexcore::kObjectTag) & ~vexcore::kAtomTagMask);
    }
}
// The same of a value the translator knows is not null (tested before, or a copy of a register
// that was): the value less its kind's tag. Subtracted rather than cleared, so that the C++ compiler
// sees the callee's tagged parameter as the caller's value itself (the tag a read or a tagged
// parameter added cancels) and the caller's null test answers the callee's tests of it, inlined.
template <typename T>
[[nodiscard]] inline T provenArgument(Atom value) {
    constexpr Atom tag = std::is_same_v<T, vexcore::String*>      ? vexcore::kStringTag
                         : std::is_same_v<T, vexcore::Namespace*> ? vexcore::kNamespaceTag
                                                                  : vexcore::kObjectTag;
#ifndef __OPTIMIZE__
    assert((value & vexcore::kAtomTagMask) == tag && !vexcore::isNullOrUndefinedAtom(value) &&
           "a value proven of its parameter's kind and not null");
#endif
    // The C++ compiler is told so too: an inlined callee's own null test of the parameter then folds
    // away, where the caller's proof came from a test it cannot see as one (a call's dispatch on
    // the receiver, whose null path raises the error out of line).
    if (vexcore::isNullOrUndefinedAtom(value)) __builtin_unreachable();
    return argumentWord<T>(value - tag);
}

// Loop back edges: a pending interrupt is delivered. The body passes the core and environment it
// holds in locals (not its MethodState's copies, which live in memory once the state's address has
// gone to a call), so that a loop keeps them in registers and polls with one load. A body that keeps
// views of its global memory or its vectors polls through viewsBackEdge (AotVectorViews.h) instead.
inline void backEdge(vexcore::VmCore& core, const vexcore::MethodEnv* env) {
    if (core.interruptPending()) [[unlikely]] core.checkInterruptForMethod(env);
}
// The poll of a back edge of a loop that calls nothing, whose iterations run in bounded time: once in
// kBackEdgePollBudget times it polls, the others count the body's budget down (a register the C++
// compiler keeps) in place of reading the interrupt word. A pending interrupt then waits at most that
// many short iterations.
inline constexpr int32_t kBackEdgePollBudget = 1024;
// Counts the budget down: true, with the budget full again, once in kBackEdgePollBudget times.
[[gnu::always_inline]] inline bool spendPollBudget(int32_t& budget) {
    if (--budget != 0) [[likely]] return false;
    budget = kBackEdgePollBudget;
    return true;
}
[[gnu::always_inline]] inline void backEdge(vexcore::VmCore& core, const vexcore::MethodEnv* env, int32_t& budget) {
    if (spendPollBudget(budget)) [[unlikely]] backEdge(core, env);
}
// A loop's copy whose int counter steps by a constant stride towards a vector's length (MethodWriter::
// addCountedVectorLoop) spends the budget through the counter: from its entry with the counter at
// counter, the budget runs out where the counter reaches counter + budget * stride, and its back edge
// compares the counter with the nearer of that point and the limit, one compare where the limit stays
// the same from one iteration to the next. Whether the point fits an int (the counter, which stops
// there, then never wraps in the copy), with the point in at.
[[nodiscard, gnu::always_inline]] inline bool pollPointFits(int32_t counter, int32_t budget, int32_t stride, int32_t& at) {
    const int64_t point = int64_t{counter} + int64_t{budget} * stride;
    at = static_cast<int32_t>(point);
    return point <= INT32_MAX;
}
// Whether the copy runs another iteration before its poll: the counter (which the copy keeps at or
// above zero) below the limit (a vector's length) and the point.
[[nodiscard, gnu::always_inline]] inline bool runsBeforePoll(int32_t counter, uint32_t limit, int32_t at) {
    return static_cast<uint32_t>(counter) < std::min(limit, static_cast<uint32_t>(at));
}
// The budget left where the copy leaves for the original body with the counter at counter (at most
// the point): the iterations the copy had left before its poll, at least one.
[[nodiscard, gnu::always_inline]] inline int32_t budgetLeftAt(int32_t at, int32_t counter, int32_t stride) {
    return std::max(1, (at - counter) / stride);
}
// The code address of a callee that lsaotc compiled (its receiver an Atom, its parameters in their
// native forms), else 0: the callee is then called through its invoke entry.
[[nodiscard]] inline uintptr_t compiledCode(vexcore::MethodEnv* callee) {
    vexcore::MethodInfo* method = callee->method();
    return method->invokeEntry() == &vexcore::AotBridge::invokeWithAtomReceiver ? method->nativeEntry().handler : 0;
}
// The same for the callee of an interface call, which passes the interface method's paramCount
// parameters: an implementation taking another count (which the block rules allow only for some
// builtin interfaces) is called through its invoke entry.
[[nodiscard]] inline uintptr_t interfaceCode(vexcore::MethodEnv* callee, int32_t paramCount) {
    if (callee->method()->getSignature()->paramCount() != paramCount) return 0;
    return compiledCode(callee);
}
// The same, tested first against the function the caller expects (one of its own block's, which
// only that block binds, always in the compiled form).
[[nodiscard]] inline uintptr_t compiledCode(vexcore::MethodEnv* callee, uintptr_t expected) {
    const uintptr_t handler = callee->codeAddress();
    if (handler == expected) [[likely]] return handler;
    return compiledCode(callee);
}
// The same at a call site that remembers, in a local of the caller, the last table (callee's, of the
// receiver's class) whose slot held the expected function: a receiver of that table again takes the
// expected path on one compare, without the loads through the environment and its method. A linked
// table's slots never change, nor does a compiled method's code; the local keeps the table alive.
[[nodiscard]] inline uintptr_t compiledCode(vexcore::MethodEnv* callee, uintptr_t expected,
                                            const vexcore::DispatchTable* table, const vexcore::DispatchTable*& known) {
    if (table == known) [[likely]] return expected;
    const uintptr_t code = compiledCode(callee, expected);
    if (code == expected) known = table;
    return code;
}

// The same for a callee the caller cannot name (a method of another block): the locals remember the
// last table whose slot held compiled code, and that code.
[[nodiscard]] inline uintptr_t compiledCode(vexcore::MethodEnv* callee, const vexcore::DispatchTable* table,
                                            const vexcore::DispatchTable*& known, uintptr_t& knownCode) {
    if (table == known) [[likely]] return knownCode;
    const uintptr_t code = compiledCode(callee);
    if (code != 0) {
        known = table;
        knownCode = code;
    }
    return code;
}

// The function a slot's environment holds, compiled or not: a call whose slot holds, for every
// receiver, one of the functions the caller names (a closed block's method and its overrides, each
// one of that block's own, always compiled) compares it with each and calls the one it finds; only
// another function is tested with compiledCode. The environment's copy of the address saves the load
// of its method.
[[nodiscard]] inline uintptr_t slotCode(vexcore::MethodEnv* callee) { return callee->codeAddress(); }

// A dependency block as the source of a caller's copies of its methods knows it: its digest, and the
// compiled record found to have that digest (the records are the program's static data, the same
// for every core and thread; a race stores the same pointer).
struct DependencyBlockRecord {
    uint8_t digest[vexcore::CompiledBlockRecord::kDigestSize];
    std::atomic<const vexcore::CompiledBlockRecord*> proven{nullptr};
};

// Whether the slot of a call that may run the caller's copy of a dependency block's method holds
// exactly that method: the method of that index in a compiled block of the same digest (the same
// bytes, so the copy, translated from them, does what the method does). The local remembers the last
// table whose slot did: in a loop over receivers of one class the test is one compare; a site that
// runs once per call of its method (in a copy called from a loop) compares the method's index and
// record. A receiver of a subclass that overrides the method (in a block loaded later) has another
// table and method.
[[nodiscard]] inline bool holdsDependencyMethod(vexcore::MethodEnv* callee, const vexcore::DispatchTable* table,
                                                const vexcore::DispatchTable*& known, DependencyBlockRecord& dependency,
                                                int32_t methodIndex) {
    if (table == known) [[likely]] return true;
    const vexcore::MethodInfo* method = callee->method();
    if (method->methodId() != methodIndex) return false;
    const vexcore::CompiledBlockRecord* record = method->pool()->compiledRecord();
    if (record == nullptr) return false;
    if (record != dependency.proven.load(std::memory_order_relaxed)) {
        if (std::memcmp(record->digest, dependency.digest, vexcore::CompiledBlockRecord::kDigestSize) != 0) return false;
        dependency.proven.store(record, std::memory_order_relaxed);
    }
    known = table;
    return true;
}

// Whether a call may go straight to a dependency method's linked entry (the method's function in the
// dependency's own compiled code, of external linkage): the slot holds exactly that method
// (holdsDependencyMethod) and the entry is linked into the executable. The caller declares the entry
// weak, so its address is null where no compiled form of the dependency, or none that defines it, is
// linked; the table is remembered only once both hold, and then it is the one compare.
template <typename Entry>
[[nodiscard]] inline bool reachesDependencyEntry(Entry* entry, vexcore::MethodEnv* callee, const vexcore::DispatchTable* table,
                                                 const vexcore::DispatchTable*& known, DependencyBlockRecord& dependency,
                                                 int32_t methodIndex) {
    if (table == known) [[likely]] return true;
    return entry != nullptr && holdsDependencyMethod(callee, table, known, dependency, methodIndex);
}

}  // namespace vexcore::aot::typed
