// The searching and text statics of Array: indexOf, lastIndexOf and join.
#include <algorithm>

#include "vm/builtins/ArrayClass.h"
#include "vm/builtins/ArrayHoleRuns.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/OwnText.h"
#include "vm/core/ScriptObjectToplevel.h"
#include "vm/core/String.h"
#include "vm/core/StringLimits.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

// The position a search starts from: negative counts from the end (not below 0), positive is capped
// at the length.
int64_t searchStart(int32_t fromIndex, uint32_t length) {
    if (fromIndex < 0) return std::max<int64_t>(int64_t{length} + fromIndex, 0);
    return std::min<int64_t>(fromIndex, length);
}

}  // namespace

int32_t ArrayClass::indexOf(Atom o, Atom element, int32_t fromIndex) {
    if (!isObjectAtom(o)) return -1;
    ScriptObject* object = atomObject(o);
    const uint32_t length = object->getLength();
    VmCore* vm = core();
    // A long run of holes reads undefined throughout: found at its start, or passed in one step.
    ArrayHoleRuns holes(object, length);
    for (int64_t i = searchStart(fromIndex, length); i < length; ++i) {
        if (const uint32_t run = holes.runAt(static_cast<uint32_t>(i)); run != 0) {
            if (element == kUndefinedAtom) return static_cast<int32_t>(i);
            i += run - 1;
            continue;
        }
        if (vm->strictEquals(object->getUintProperty(static_cast<uint32_t>(i)), element) == kTrueAtom) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t ArrayClass::lastIndexOf(Atom o, Atom element, int32_t fromIndex) {
    if (!isObjectAtom(o)) return -1;
    ScriptObject* object = atomObject(o);
    const uint32_t length = object->getLength();
    int64_t start = searchStart(fromIndex, length);
    if (start == length) start = int64_t{length} - 1;
    VmCore* vm = core();
    ArrayHoleRuns holes(object, length);
    for (int64_t i = start; i >= 0; --i) {
        if (const uint32_t run = holes.runEndingAt(static_cast<uint32_t>(i)); run != 0) {
            if (element == kUndefinedAtom) return static_cast<int32_t>(i);
            i -= run - 1;
            continue;
        }
        if (vm->strictEquals(object->getUintProperty(static_cast<uint32_t>(i)), element) == kTrueAtom) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

namespace {

// The units of the join of a dense array without holes whose elements are all 8-bit strings, its
// 8-bit separators included; 0 for any other array (its text then grows as it goes). Only reads the
// elements, which runs no script; the count is only the room the text starts with.
int64_t joinedStringUnits(ScriptObject* object, uint32_t length, const String* glue) {
    ArrayObject* array = object != nullptr ? object->asArray() : nullptr;
    if (array == nullptr || length == 0 || !glue->is8Bit() || array->denseStart() != 0 ||
        array->denseCount() < length || array->denseUsed() != array->denseCount()) {
        return 0;
    }
    int64_t units = int64_t{length - 1} * glue->length();
    for (uint32_t i = 0; i < length; ++i) {
        const Atom element = array->getUintProperty(i);
        const String* text = isStringAtom(element) ? atomString(element) : nullptr;
        if (text == nullptr || !text->is8Bit()) return 0;
        units += text->length();
    }
    return units;
}

}  // namespace

String* ArrayClass::join(Atom o, Atom separator) {
    VmCore* vm = core();
    String* glue = separator == kUndefinedAtom ? vm->internConstantStringLatin1(",") : vm->atomToString(separator);
    if (isNullAtom(o)) toplevel().typeErrorClass().throwError(ErrorId::ConvertNullToObject);
    if (o == kUndefinedAtom) toplevel().typeErrorClass().throwError(ErrorId::ConvertUndefinedToObject);
    // Objects go through the object protocol; primitives through their public properties.
    ScriptObject* object = isObjectAtom(o) ? atomObject(o) : nullptr;
    const auto elementAt = [&](uint32_t i) {
        return object != nullptr ? object->getUintProperty(i) : toplevel().getPublicProperty(o, vm->internUint(i));
    };
    const uint32_t length = vm->toUInt32(toplevel().getPublicProperty(o, vm->constant(CoreString::kLength)));
    // The separators alone set a lower bound on the result: one that reaches the string limit takes
    // the too-large abort now rather than after walking billions of indices.
    if (length > 1) requireBelowLimit(int64_t{length - 1} * glue->length());
    OwnText text(*vm, vm->constant(CoreString::kEmpty));
    text.reserve(joinedStringUnits(object, length, glue));
    // A long run of holes adds only its separators, so it is passed in one step.
    ArrayHoleRuns holes(object, length);
    for (uint32_t i = 0; i < length; ++i) {
        if (const uint32_t run = holes.runAt(i); run != 0) {
            text.appendRepeated(glue, i + run < length ? run : run - 1);
            i += run - 1;
            continue;
        }
        // null and undefined add nothing; anything else is added as the + operator would (an
        // object's conversion runs script, which may change the array).
        const Atom element = elementAt(i);
        if (isObjectAtom(element)) holes.scriptMayHaveRun();
        if (!isNullOrUndefinedAtom(element)) text.append(vm->atomToString(vm->primitive(element)));
        if (i + 1 < length) text.append(glue);
    }
    return text.share();
}

}  // namespace vexcore
