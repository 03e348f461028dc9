/*
 * Runs the native methods of script objects and of the Number and Boolean wrappers, each class
 * through one dispatcher that picks the method from the record's index. Answers go into the
 * record's result, except that a constructing call works on its this value, which is what the
 * caller passes on. For objects the order is fixed: arguments are converted in place in the
 * record, then this is resolved, then the method reads the converted arguments. A wrapper keeps
 * its value in the object's native data, and its kind tells the later methods how to read that
 * data.
 */
#include "player/legacy/natives/LegacyObjectNatives.h"

#include <algorithm>
#include <cmath>

#include "base/geom/SaturatingConversion.h"
#include "platform/gc/GC.h"
#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyMemberLookup.h"
#include "player/legacy/LegacyNumberFormat.h"
#include "player/legacy/LegacyNumberText.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"

namespace lumio {

namespace {

using ObjectMethod = LegacyObjectMethod;

// Any value that is not an object, undefined or null is replaced by the object it stands for.
void coerceArgToObject(LegacyRuntime& runtime, ScriptAtom* value) {
    // Undefined and null stay as they are because later steps tell them apart from objects:
    // registerClass accepts them as "no class", and constructObject as "no value given".
    const ScriptAtom held = value->unwrapped();
    if (held.kind() == ScriptAtom::Kind::kObject || held.isUndefined() || held.isNull()) return;
    ScriptObject* object = toScriptObject(runtime, held);
    *value = object != nullptr ? objectAtom(object) : ScriptAtom::undefined();
}

void coerceArgToName(LegacyRuntime& runtime, ScriptAtom* value) { *value = toNameAtom(runtime, *value); }

// A value without an object is not a function, so this can be asked of any argument or this value.
bool isFunctionValue(ScriptAtom value) {
    const ScriptObject* object = NativeCallRecord::objectOfValue(value);
    return object != nullptr && object->isFunction();
}

// The conversions of class 101's arguments, made before this is resolved.
void coerceObjectArgs(NativeCallRecord& call, ObjectMethod method) {
    LegacyRuntime& runtime = *call.runtime;
    ScriptAtom* args = call.args;
    switch (method) {
        case ObjectMethod::kWatch:
            // With too few arguments nothing is converted, so the conversions have no effects on a
            // call that will answer false anyway.
            if (call.argc < 2) return;
            (void)coerceObjectArgToName(runtime, &args[0]);
            coerceArgToObject(runtime, &args[1]);
            return;
        case ObjectMethod::kUnwatch:
        case ObjectMethod::kBroadcastMessage:
            // broadcast later requires a name here and does nothing without one.
            if (call.argc >= 1) coerceArgToName(runtime, &args[0]);
            return;
        case ObjectMethod::kAddProperty:
            if (call.argc < 3) return;
            coerceArgToName(runtime, &args[0]);
            coerceArgToObject(runtime, &args[1]);
            coerceArgToObject(runtime, &args[2]);
            return;
        case ObjectMethod::kHasOwnProperty:
        case ObjectMethod::kIsPropertyEnumerable:
            if (call.argc >= 1) coerceObjectArgToString(runtime, &args[0]);
            return;
        case ObjectMethod::kIsPrototypeOf:
        case ObjectMethod::kConstructor:
            if (call.argc >= 1) coerceArgToObject(runtime, &args[0]);
            return;
        case ObjectMethod::kRegisterClass: {
            if (call.argc < 2) return;
            const ScriptAtom classValue = args[1].unwrapped();
            // A class value of any other type, such as the number 5, leaves both arguments
            // unconverted; registerClass makes the same test again and answers false.
            if (classValue.isUndefined() || classValue.isNull() || isFunctionValue(classValue)) {
                coerceObjectArgToString(runtime, &args[0]);
                coerceArgToObject(runtime, &args[1]);
            }
            return;
        }
        case ObjectMethod::kCall:
        case ObjectMethod::kApply:
            // this is tested before any conversion, so call or apply on something that is not a
            // function leaves its arguments untouched.
            if (call.argc < 1 || !isFunctionValue(call.thisValue)) return;
            coerceArgToObject(runtime, &args[0]);
            // Only apply takes its second argument as an array; for call it is an ordinary
            // argument and must reach the function unchanged.
            if (method == ObjectMethod::kApply && call.argc >= 2) coerceArgToObject(runtime, &args[1]);
            return;
        default: return;
    }
}

// The own slot of the argument's text on self; null without an argument or such a slot.
ScriptVariable* ownSlotOfArg(NativeCallRecord& call, ScriptObject& self) {
    if (call.argc < 1) return nullptr;
    // The text is a block of its own, needed only for the lookup and freed before the slot is
    // returned.
    char* text = atomToString(*call.runtime, call.args[0]);
    ScriptVariable* slot = self.findVariable(text);
    pelgc::systemFree(text);
    return slot;
}

// The prototype walk of isPrototypeOf stops after this many links, as member lookups do (a cycle
// of prototypes ends there too).
constexpr int32_t kMaxPrototypeLinks = 256;

// Whether self is met on the prototype chain of the argument's object (the object itself not counted).
bool isPrototypeOf(NativeCallRecord& call, ScriptObject& self) {
    // A primitive argument was already replaced by its object in coerceObjectArgs, so only
    // undefined, null or a failed conversion ends here without one.
    ScriptObject* object = call.argc >= 1 ? NativeCallRecord::objectOfValue(call.args[0]) : nullptr;
    int32_t links = 0;
    // For a chain a, b, c, c.isPrototypeOf(a) tests b at links 0 and c at links 1, then answers
    // true. At most 256 prototypes are tested, links 0 to 255.
    for (ScriptObject* link = object != nullptr ? object->getPrototype() : nullptr;
         link != nullptr && links < kMaxPrototypeLinks; link = link->getPrototype(), ++links) {
        if (link == &self) return true;
    }
    return false;
}

// Ties a name to a class function, or passes on a null function when the class value is undefined
// or null. Answers false when an argument is missing, the class value is of another type, no
// security context is current, or the runtime declines.
bool registerClass(NativeCallRecord& call) {
    if (call.argc < 2) return false;
    const ScriptAtom classValue = call.args[1].unwrapped();
    if (!(classValue.isUndefined() || classValue.isNull() || isFunctionValue(classValue))) return false;
    LegacyRuntime& runtime = *call.runtime;
    if (runtime.currentSecurityContext() == nullptr) return false;
    char* name = atomToString(runtime, call.args[0]);
    ScriptObject* classFunction = NativeCallRecord::objectOfValue(classValue);
    const bool registered = runtime.registerClass(name, classFunction);
    // The function takes the name only once the registration has succeeded, so a refused call
    // leaves it unmarked.
    if (registered && classFunction != nullptr) classFunction->setDebugName(name);
    pelgc::systemFree(name);
    return registered;
}

// Called plainly, the answer goes into result: Object(5) gives the object for 5, while Object()
// and Object(null) give a new empty one. With new, the object for the given value replaces
// thisValue, because callNativeFunction pushes thisValue and not result for a constructing call.
void constructObject(NativeCallRecord& call) {
    const ScriptAtom given = call.arg(0).unwrapped();
    const bool hasValue = call.argc >= 1 && !given.isUndefined() && !given.isNull();
    LegacyRuntime& runtime = *call.runtime;
    if (!call.constructing) {
        ScriptObject* object = hasValue ? toScriptObject(runtime, given) : nullptr;
        if (object == nullptr) object = runtime.newPlainObject();
        call.result = objectAtom(object);
        return;
    }
    ScriptObject* self = call.thisObject();
    // Without a value the object already made for new stays as it is; one that is no longer plain
    // and generic is not replaced.
    if (self == nullptr || !self->isPlainGenericObject() || !hasValue) return;
    if (ScriptObject* object = toScriptObject(runtime, given)) call.thisValue = objectAtom(object);
}

// Most values a copied array list passes on: a script's array length cannot ask for more memory than
// the action stack would take for them.
constexpr int32_t kMaxCopiedElements = 0xffff;

// The first elements of an array (at most kMaxCopiedElements), copied into scratch memory of the
// collector: a root for as long as the copy lives, whatever the script does to the array meanwhile.
class ScratchElementCopy {
public:
    ScratchElementCopy(LegacyRuntime& runtime, ScriptObject* array) {
        if (array == nullptr) return;
        // A negative length counts as 0, and a length of 70000 is cut to 65535.
        count_ = static_cast<size_t>(std::clamp(array->getLength(), 0, kMaxCopiedElements));
        if (count_ == 0) return;
        elements_ = static_cast<ScriptAtom*>(runtime.gc().scratchStack().push(sizeof(ScriptAtom) * count_, guard_));
        // The slots are filled before any element is read, because this memory is a root: a
        // collection during the second loop would otherwise meet slots that hold no valid value.
        for (size_t i = 0; i < count_; ++i) elements_[i] = ScriptAtom::undefined();
        for (size_t i = 0; i < count_; ++i) {
            // The scratch slot keeps the value alive once its count goes with the holder.
            ScopedRCScriptAtom element;
            array->getElement(static_cast<int32_t>(i), element);
            elements_[i] = element;
        }
    }
    // The guard stands for one piece of scratch memory, so two copies must not share it.
    ScratchElementCopy(const ScratchElementCopy&) = delete;
    ScratchElementCopy& operator=(const ScratchElementCopy&) = delete;

    [[nodiscard]] size_t size() const { return count_; }
    // Null when there was no array or it was empty; read it only together with size().
    [[nodiscard]] const ScriptAtom* data() const { return elements_; }

private:
    // Holds the scratch memory for the lifetime of this object, so elements_ must not be used
    // beyond it.
    pelgc::ScratchGuard guard_;
    ScriptAtom* elements_ = nullptr;
    size_t count_ = 0;
};

// The result the call left on the action stack replaces the record's (undefined when none came back).
void callFunctionOf(NativeCallRecord& call, ScriptObject& function, bool apply) {
    LegacyRuntime& runtime = *call.runtime;
    ScriptObject* thisArg = call.argc >= 1 ? NativeCallRecord::objectOfValue(call.args[0]) : nullptr;
    // An absent, undefined or null first argument makes the global object this.
    if (thisArg == nullptr) thisArg = runtime.getGlobalObject(true);
    // A refused access ends the call before the function runs, and the result stays undefined.
    if (thisArg == nullptr || !runtime.canAccessScriptObject(*thisArg, true)) return;
    ScriptObject* array = apply && call.argc >= 2 ? NativeCallRecord::objectOfValue(call.args[1]) : nullptr;
    // The copy is made before the call, so the function may change or shorten the array without
    // changing its own arguments.
    const ScratchElementCopy held(runtime, array);
    const ScriptAtom* arguments = held.data();
    int32_t count = static_cast<int32_t>(held.size());
    if (!apply) {
        arguments = call.args + 1;
        // f.call(o, 1, 2) has argc 3 and passes 2 arguments; f.call() has argc 0, which the limit
        // turns into 0 instead of -1.
        count = std::max(call.argc - 1, 0);
    }
    ScopedRCScriptAtom result;
    (void)callWithArguments(runtime, thisArg, ScriptAtom::undefined(), &function, arguments, count, 0, &result);
    call.result = result;
}

// The object a listener entry stands for: an object, or a clip's object; none for other values.
ScriptObject* listenerObject(LegacyRuntime& runtime, ScriptAtom value) {
    if (value.kind() == ScriptAtom::Kind::kMovieClip) return toScriptObject(runtime, value);
    return NativeCallRecord::objectOfValue(value);
}

// Calls the method of each listener in "_listeners"; before LMV 7 the live array is read at each
// step, from LMV 7 a copy taken first decides who is called.
void broadcast(NativeCallRecord& call, ScriptObject& self) {
    LegacyRuntime& runtime = *call.runtime;
    ScopedRCScriptAtom listenersValue;
    (void)getMemberByMovieCase(runtime, self, runtime.internName("_listeners"), listenersValue, 0, nullptr);
    ScriptObject* listeners = NativeCallRecord::objectOfValue(listenersValue);
    // A missing listener list or method name leaves the result undefined, not false.
    if (listeners == nullptr || call.argc < 1 || !call.args[0].isName()) return;
    const ScriptAtom method = call.args[0];
    const bool fromCopy = runtime.contentVersion() >= 7;
    const ScratchElementCopy copy(runtime, fromCopy ? listeners : nullptr);
    const int32_t copied = static_cast<int32_t>(copy.size());
    // Take listeners [a, b] where a removes itself by shifting the list. Read live, b moves to
    // index 0 while i goes to 1, the length is now 1, and b is not called; from the copy both are
    // called. The limit also ends the live loop when listeners keep adding entries.
    for (int32_t i = 0; fromCopy ? i < copied : i < std::min(listeners->getLength(), kMaxCopiedElements); ++i) {
        // Holds the listener for this step even when the called method takes it off the list.
        ScopedRCScriptAtom element;
        if (fromCopy) {
            element.assign(copy.data()[i]);
        } else {
            listeners->getElement(i, element);
        }
        ScriptObject* listener = listenerObject(runtime, element.unwrapped());
        // Entries that stand for no object are passed over without ending the broadcast.
        if (listener == nullptr) continue;
        ScopedRCScriptAtom answer;
        (void)callWithArguments(runtime, listener, method, nullptr, call.args + 1, call.argc - 1, 0, &answer);
        // The listener's own answer is dropped: true says that at least one listener was reached,
        // whatever its method returned.
        call.result = ScriptAtom::boolean(true);
    }
}

}  // namespace

// Index outside the known range returns before anything is converted, with the result still
// undefined. valueOf, registerClass and the constructor are served before this is turned into an
// object, since they need none or use the value as it came; the remaining methods share the
// resolved self.
void objectNativeDispatch(NativeCallRecord* call) {
    const auto method = static_cast<ObjectMethod>(call->methodIndex);
    if (call->methodIndex < 0 || call->methodIndex > static_cast<int64_t>(ObjectMethod::kBroadcastMessage)) return;
    coerceObjectArgs(*call, method);
    LegacyRuntime& runtime = *call->runtime;
    if (method == ObjectMethod::kValueOf) {
        // Answered from the raw value, so a primitive this comes back as the primitive and not as
        // a wrapper.
        call->result = call->thisValue;
        return;
    }
    if (method == ObjectMethod::kRegisterClass) {
        call->result = ScriptAtom::boolean(registerClass(*call));
        return;
    }
    if (method == ObjectMethod::kConstructor) {
        constructObject(*call);
        return;
    }
    // Comes after the argument conversions and must stay there, so that self reflects whatever
    // they changed.
    ScriptObject* self = toScriptObject(runtime, call->thisValue);
    if (self == nullptr) return;
    switch (method) {
        case ObjectMethod::kWatch: {
            bool watched = false;
            if (call->argc >= 2) {
                // The third argument is optional and is handed to the watch as it came; the last
                // argument depends on the content version, being true from version 7.
                watched = self->watch(toNameAtom(runtime, call->args[0]), call->args[1], call->arg(2),
                                      runtime.contentVersion() >= 7);
            }
            call->result = ScriptAtom::boolean(watched);
            return;
        }
        case ObjectMethod::kUnwatch:
            // The count is tested first, so args is not read when the call has no arguments.
            call->result = ScriptAtom::boolean(call->argc >= 1 && self->unwatch(call->args[0]));
            return;
        case ObjectMethod::kAddProperty:
            call->result = ScriptAtom::boolean(call->argc >= 3 && call->args[0].isName() &&
                                               self->addProperty(call->args[0], call->args[1], call->args[2], 0));
            return;
        case ObjectMethod::kToString:
            call->result.makeString(runtime, self->isFunction() ? "[type Function]" : "[object Object]",
                                    runtime.contentVersion());
            return;
        case ObjectMethod::kHasOwnProperty:
        case ObjectMethod::kIsPropertyEnumerable: {
            const ScriptVariable* slot = ownSlotOfArg(*call, *self);
            // The two methods differ only in the flag that hides a slot: one marked kDontEnum
            // alone answers true to hasOwnProperty and false to isPropertyEnumerable. Slots on the
            // prototype chain do not count for either.
            const uint16_t excluded = method == ObjectMethod::kHasOwnProperty ? kSystemSet : kDontEnum;
            call->result = ScriptAtom::boolean(slot != nullptr && (slot->getFlags() & excluded) == 0);
            return;
        }
        case ObjectMethod::kIsPrototypeOf: call->result = ScriptAtom::boolean(isPrototypeOf(*call, *self)); return;
        case ObjectMethod::kCall:
        case ObjectMethod::kApply:
            if (self->isFunction()) callFunctionOf(*call, *self, method == ObjectMethod::kApply);
            return;
        case ObjectMethod::kBroadcastMessage: broadcast(*call, *self); return;
        default: return;
    }
}

// Pairs with the systemAlloc in the Number constructor; it fits only objects whose native data is
// such a block.
void freeNativeDataBlock(ScriptObject*, void* data) { pelgc::systemFree(data); }

void numberNativeDispatch(NativeCallRecord* call) {
    LegacyRuntime& runtime = *call->runtime;
    const auto method = static_cast<LegacyWrapperMethod>(call->methodIndex);
    if (method == LegacyWrapperMethod::kConstructor) {
        if (call->argc >= 1) coerceObjectArgToNumber(runtime, &call->args[0]);
        // Number() without an argument is 0, not undefined.
        const double value = call->argc >= 1 ? toNumberArg(runtime, call->args[0], false) : 0.0;
        if (!call->constructing) {
            call->result.makeNumber(runtime, value);
            return;
        }
        ScriptObject* self = call->thisObject();
        // Only a still plain object may become a Number, so native data that belongs to another
        // kind is not overwritten.
        if (self == nullptr || !self->isPlainGenericObject()) return;
        auto* stored = static_cast<double*>(pelgc::systemAlloc(sizeof(double)));
        *stored = value;
        // From here the object owns the block, and the destructor set next releases it.
        self->setNativeData(stored);
        self->setNativeDataDestructor(&freeNativeDataBlock);
        // The kind is set after the data, since the other methods take it as the sign that a
        // number is stored.
        self->setKind(static_cast<uint8_t>(ScriptObjectKind::kNumber));
        runtime.nativeInstanceCreated(*self);
        return;
    }
    const ScriptObject* self = call->thisObject();
    // valueOf or toString on anything but a Number object leaves the result undefined.
    if (self == nullptr || self->kind() != ScriptObjectKind::kNumber || self->getNativeData() == nullptr) return;
    const double value = numberObjectValue(*self);
    if (method == LegacyWrapperMethod::kValueOf) {
        call->result.makeNumber(runtime, value);
    } else if (method == LegacyWrapperMethod::kToString) {
        const bool hasRadix = call->argc >= 1;
        // An absent radix is passed as 10, though numberToRadixText already goes by hasRadix.
        char* text = numberToRadixText(value, hasRadix, hasRadix ? atomToInt(runtime, call->args[0]) : 10);
        call->result.makeString(runtime, text, runtime.contentVersion());
        pelgc::systemFree(text);
    }
}

void booleanNativeDispatch(NativeCallRecord* call) {
    LegacyRuntime& runtime = *call->runtime;
    const auto method = static_cast<LegacyWrapperMethod>(call->methodIndex);
    if (method == LegacyWrapperMethod::kConstructor) {
        const bool value = call->argc >= 1 && call->args[0].toBoolean(runtime);
        if (!call->constructing) {
            // A plain Boolean() leaves undefined, whereas new Boolean() stores false.
            if (call->argc >= 1) call->result = ScriptAtom::boolean(value);
            return;
        }
        ScriptObject* self = call->thisObject();
        if (self == nullptr || !self->isPlainGenericObject()) return;
        // The truth value is the data word itself: no destructor.
        self->setNativeData(reinterpret_cast<void*>(static_cast<uintptr_t>(value ? 1 : 0)));
        self->setKind(static_cast<uint8_t>(ScriptObjectKind::kBoolean));
        runtime.nativeInstanceCreated(*self);
        return;
    }
    const ScriptObject* self = call->thisObject();
    if (self == nullptr || self->kind() != ScriptObjectKind::kBoolean) return;
    // The constructor stored 1 or 0 as the pointer itself, so non-null means true and the pointer
    // must not be followed.
    const bool value = self->getNativeData() != nullptr;
    if (method == LegacyWrapperMethod::kValueOf) {
        call->result = ScriptAtom::boolean(value);
    } else if (method == LegacyWrapperMethod::kToString) {
        call->result.makeString(runtime, value ? "true" : "false", runtime.contentVersion());
    }
}

// The text of a number in the given radix; the caller frees it with systemFree. A radix that is
// absent, 10, or outside 2 to 36 gives the ordinary decimal text with its fraction.
char* numberToRadixText(double value, bool hasRadix, int32_t radix) {
    // Other radixes work on an integer: 10.7 in radix 2 is cut to 10 and gives "1010", and a value
    // too large for the integer is held at its limit.
    if (hasRadix && radix >= 2 && radix <= 36 && radix != 10) return intToStringRadix(saturatingTruncate(value), radix);
    return doubleToString(value);
}

}  // namespace lumio
