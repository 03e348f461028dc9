/*
 * Out-of-line helpers for compiled code, used where a result depends on the run-time kind of a
 * value. Those given a CallFrame go through the frame's MethodEnv to its core or toplevel, and
 * most just forward to VmCore or InterpreterOps, so operators agree with the interpreter's. The
 * numeric conversions without a frame work on the value alone and clamp through saturate.
 */
#include "vm/aot/AotConversions.h"

#include "vm/aot/AotFrames.h"
#include "vm/core/InterpreterOps.h"
#include "vm/core/String.h"
#include "vm/runtime/Coercions.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

[[nodiscard]] VmCore& coreOf(CallFrame* frame) { return *aotFrameEnv(frame)->core(); }

// Being noreturn, it lets aotCoerceNamespace end on this call without returning a value.
[[noreturn]] void throwCoercionFailed(Toplevel* toplevel, Atom value, const Traits* type) {
    toplevel->throwTypeError(ErrorId::TypeCoercionFailed, toplevel->describeValue(value), toplevel->typeName(type));
}

// Truncation toward zero into [low, high]; NaN gives 0.
template <typename Integer>
[[nodiscard]] Integer saturate(double value, double low, double high) {
    // NaN fails both comparisons below, so it has to be caught before the cast, which is undefined
    // for NaN and for values out of range. With the uint32_t bounds, 3.9 gives 3, -0.5 gives 0 and
    // 4294967295.5 gives 4294967295.
    if (std::isnan(value)) return 0;
    if (value <= low) return static_cast<Integer>(low);
    if (value >= high) return static_cast<Integer>(high);
    return static_cast<Integer>(value);
}

}  // namespace

// ---- Coercions to declared types ----------------------------------------------------------------------------

Atom aotCoerce(MethodEnv* env, Atom value, Traits* type) { return InterpreterOps::coerce(env, value, type); }

// Only a check: nothing is returned, so the caller goes on with the value it passed, and undefined
// is not turned into null here.
void aotCoerceToClass(MethodEnv* env, Atom value, Traits* type) {
    if (isNullOrUndefinedAtom(value)) return;
    if (isObjectAtom(value) && env->core()->istype(value, type)) return;
    throwCoercionFailed(env->toplevel(), value, type);
}

Namespace* aotCoerceNamespace(CallFrame* frame, Atom value) {
    if (isNullOrUndefinedAtom(value)) return nullptr;
    if (isNamespaceAtom(value)) return atomNamespace(value);
    Toplevel* toplevel = aotFrameEnv(frame)->toplevel();
    throwCoercionFailed(toplevel, value, toplevel->builtinTraits(BuiltinType::kNamespace));
}

String* aotCoerceToString(CallFrame* frame, Atom value) { return coreOf(frame).atomToStringOrNull(value); }

String* aotConvertToString(CallFrame* frame, Atom value) { return coreOf(frame).atomToString(value); }

String* aotTypeof(CallFrame* frame, Atom value) { return coreOf(frame).typeOf(value); }

Atom aotToPrimitive(CallFrame* frame, Atom value) { return coreOf(frame).primitive(value); }

// ---- Conversions of any value ---------------------------------------------------------------------------------

double aotToNumber(CallFrame* frame, Atom value) { return coreOf(frame).atomToNumber(value); }

int32_t aotToInt(CallFrame* frame, Atom value) { return coreOf(frame).atomToInt32(value); }

uint32_t aotToUint(CallFrame* frame, Atom value) { return coreOf(frame).toUInt32(value); }

// ---- Native values ----------------------------------------------------------------------------------------------

uint32_t aotDoubleToUint(double value) { return saturate<uint32_t>(value, 0.0, 4294967295.0); }

int32_t aotAtomToInt(Atom value) {
    if (isNullAtom(value)) return 0;
    if (isIntegerAtom(value)) return static_cast<int32_t>(atomIntegerValue(value));
    // Whatever is neither null nor an integer Atom is taken as a boxed double with no further
    // test, so the caller must already know the kind.
    return saturate<int32_t>(atomDouble(value), -2147483648.0, 2147483647.0);
}

uint32_t aotAtomToUint(Atom value) {
    // The two forms treat negatives differently: integer Atom -1 wraps to 4294967295, while a
    // boxed -1.5 saturates to 0.
    if (isIntegerAtom(value)) return static_cast<uint32_t>(atomIntegerValue(value));
    return aotDoubleToUint(atomDouble(value));
}

// ---- Operators -----------------------------------------------------------------------------------------------

Atom aotAdd(CallFrame* frame, Atom a, Atom b) {
    MethodEnv* env = aotFrameEnv(frame);
    // Adding as doubles keeps integer sums from wrapping: 2147483647 + 1 is exactly 2147483648,
    // which doubleToAtom then boxes.
    if (isNumericAtom(a) && isNumericAtom(b)) return env->core()->doubleToAtom(numericAtomValue(a) + numericAtomValue(b));
    return InterpreterOps::add(env, a, b);
}

String* aotConcatStrings(CallFrame* frame, String* a, String* b) { return coreOf(frame).concatStrings(a, b); }

bool aotStringEquals(const String* a, const String* b) { return String::equalsNullable(a, b); }

bool aotEquals(CallFrame* frame, Atom a, Atom b) { return InterpreterOps::equals(coreOf(frame), a, b); }

bool aotStrictEquals(CallFrame* frame, Atom a, Atom b) { return InterpreterOps::strictEquals(coreOf(frame), a, b); }

// a < b is "less(a, b) is true", a <= b is "less(b, a) is false" (undefined, from NaN, is neither).
bool aotLessThan(CallFrame* frame, Atom a, Atom b) { return InterpreterOps::lessThan(coreOf(frame), a, b) == kTrueAtom; }

// Testing for kFalseAtom, not for "other than true", keeps NaN out: 1 <= NaN gets undefined from
// lessThan and so is false, while 2 <= 2 gets false and so is true.
bool aotLessEquals(CallFrame* frame, Atom a, Atom b) { return InterpreterOps::lessThan(coreOf(frame), b, a) == kFalseAtom; }

bool aotGreaterThan(CallFrame* frame, Atom a, Atom b) { return InterpreterOps::lessThan(coreOf(frame), b, a) == kTrueAtom; }

bool aotGreaterEquals(CallFrame* frame, Atom a, Atom b) {
    return InterpreterOps::lessThan(coreOf(frame), a, b) == kFalseAtom;
}

// ---- XML literals ------------------------------------------------------------------------------------------

String* aotXmlEscapeElement(CallFrame* frame, Atom value) { return coreOf(frame).escapeElement(value); }

String* aotXmlEscapeAttribute(CallFrame* frame, Atom value) { return coreOf(frame).escapeAttributeValue(value); }

}  // namespace vexcore
