// The editing statics of Array: pop, reverse, shift, concat, slice, unshift and splice over any object.
#include <algorithm>
#include <cmath>

#include "vm/builtins/ArrayClass.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

// A relative position against a length: negative counts from the end (not below 0), beyond the length
// is the length, NaN is 0; the result is truncated toward zero.
uint32_t relativePosition(double position, uint32_t length) {
    double clamped = position;
    if (std::isnan(position)) {
        clamped = 0;
    } else if (position < 0) {
        clamped = std::max(static_cast<double>(length) + position, 0.0);
    } else if (position > length) {
        clamped = length;
    }
    return static_cast<uint32_t>(clamped);
}

// ECMA ToInteger.
double toInteger(VmCore* core, Atom value) {
    const double number = core->atomToNumber(value);
    if (std::isnan(number)) return 0;
    return std::trunc(number);
}

}  // namespace

Atom ArrayClass::pop(Atom o) {
    if (!isObjectAtom(o)) return kUndefinedAtom;
    if (ArrayObject* array = toArrayObject(o)) return array->pop();
    // Any other object: the last element goes, through the length protocol.
    ScriptObject* object = atomObject(o);
    const uint32_t length = object->getLength();
    if (length == 0) {
        object->setLength(0);
        return kUndefinedAtom;
    }
    const Atom result = object->getUintProperty(length - 1);
    (void)object->delUintProperty(length - 1);
    object->setLength(length - 1);
    return result;
}

Atom ArrayClass::reverse(Atom o) {
    if (!isObjectAtom(o)) return o;
    if (ArrayObject* array = toArrayObject(o); array != nullptr && array->tryReverse()) return o;
    // Element by element: missing elements become undefined.
    ScriptObject* object = atomObject(o);
    const uint32_t length = object->getLength();
    for (uint32_t i = 0; length != 0 && i < length - 1 - i; ++i) {
        const uint32_t j = length - 1 - i;
        const Atom front = object->getUintProperty(i);
        const Atom back = object->getUintProperty(j);
        object->setUintProperty(i, back);
        object->setUintProperty(j, front);
    }
    return o;
}

Atom ArrayClass::shift(Atom o) {
    if (!isObjectAtom(o)) return kUndefinedAtom;
    Atom result = kUndefinedAtom;
    if (ArrayObject* array = toArrayObject(o); array != nullptr && array->tryShift(result)) return result;
    ScriptObject* object = atomObject(o);
    const uint32_t length = object->getLength();
    if (length == 0) {
        object->setLength(0);
        return kUndefinedAtom;
    }
    // Element 0 leaves; everything else moves down one place.
    result = object->getUintProperty(0);
    for (uint32_t i = 1; i < length; ++i) object->setUintProperty(i - 1, object->getUintProperty(i));
    (void)object->delUintProperty(length - 1);
    object->setLength(length - 1);
    return result;
}

void ArrayClass::appendElements(ArrayObject* result, ScriptObject* source) {
    ArrayObject* array = source->asArray();
    if (array != nullptr && result->tryAppendDense(array)) return;
    // Holes read as undefined here.
    const uint32_t length = source->getLength();
    for (uint32_t i = 0; i < length; ++i) {
        const Atom value = source->getUintProperty(i);
        (void)result->push(&value, 1);
    }
}

ArrayObject* ArrayClass::concat(Atom o, ArrayObject* args) {
    const uint32_t argc = args != nullptr ? args->arrayLength() : 0;
    // 1. The capacity: o's length plus each argument's share.
    uint64_t capacity = isObjectAtom(o) ? atomObject(o)->getLength() : 0;
    for (uint32_t i = 0; i < argc; ++i) {
        ArrayObject* array = toArrayObject(args->getUintProperty(i));
        capacity += array != nullptr ? array->getLength() : 1;
    }
    ArrayObject* result = newArray(capacity > ArrayObject::kMaxIndexName ? ArrayObject::kMaxIndexName
                                                                          : static_cast<uint32_t>(capacity));
    // 2. o's elements when it is an array (another object is not included).
    if (ArrayObject* array = toArrayObject(o)) appendElements(result, array);
    // 3. Each argument: an array's elements, anything else as one element.
    for (uint32_t i = 0; i < argc; ++i) {
        const Atom argument = args->getUintProperty(i);
        if (ArrayObject* array = toArrayObject(argument)) {
            appendElements(result, array);
        } else {
            (void)result->push(&argument, 1);
        }
    }
    return result;
}

ArrayObject* ArrayClass::slice(Atom o, double start, double end) {
    if (!isObjectAtom(o)) return nullptr;
    ScriptObject* object = atomObject(o);
    const uint32_t length = object->getLength();
    const uint32_t first = relativePosition(start, length);
    const uint32_t last = relativePosition(end, length);
    ArrayObject* result = newArray(last > first ? last - first : 0);
    for (uint32_t i = first; i < last; ++i) result->setUintProperty(i - first, object->getUintProperty(i));
    return result;
}

uint32_t ArrayClass::unshift(Atom o, ArrayObject* args) {
    if (!isObjectAtom(o)) return 0;
    ScriptObject* object = atomObject(o);
    const uint32_t argc = args != nullptr ? args->arrayLength() : 0;
    ArrayObject* array = object->asArray();
    if (array != nullptr) {
        // The dense fast path, else the native unshift one argument at a time from the last.
        if (args == nullptr || !array->tryUnshiftDense(args)) {
            for (uint32_t i = argc; i > 0; --i) {
                const Atom value = args->getUintProperty(i - 1);
                (void)array->unshift(&value, 1);
            }
        }
        return array->getLength();
    }
    // Another object: every element moves up by the argument count (holes stay holes).
    const uint32_t length = object->getLength();
    for (uint32_t k = length; k > 0; --k) {
        if (object->hasUintProperty(k - 1)) {
            object->setUintProperty(k + argc - 1, object->getUintProperty(k - 1));
        } else {
            (void)object->delUintProperty(k + argc - 1);
        }
    }
    for (uint32_t i = 0; i < argc; ++i) object->setUintProperty(i, args->getUintProperty(i));
    object->setLength(length + argc);
    return object->getLength();
}

ArrayObject* ArrayClass::splice(Atom o, ArrayObject* args) {
    const uint32_t argc = args != nullptr ? args->arrayLength() : 0;
    if (argc == 0 || !isObjectAtom(o)) return nullptr;
    ScriptObject* object = atomObject(o);
    const uint32_t length = object->getLength();
    // 1. Start, delete count and insert count.
    VmCore* vm = core();
    const uint32_t start = relativePosition(toInteger(vm, args->getUintProperty(0)), length);
    uint32_t deleteCount = length - start;
    if (argc >= 2) {
        const double requested = toInteger(vm, args->getUintProperty(1));
        const uint32_t wanted = requested < 0 ? 0 : VmCore::doubleToUint32(requested);
        deleteCount = std::min(deleteCount, wanted);
    }
    const uint32_t insertCount = argc > 2 ? argc - 2 : 0;
    // 2. The dense fast path.
    if (ArrayObject* array = object->asArray()) {
        if (ArrayObject* removed = array->trySplice(*this, start, insertCount, deleteCount, args, 2)) return removed;
    }
    // 3. The removed elements.
    ArrayObject* result = newArray(deleteCount);
    for (uint32_t j = 0; j < deleteCount; ++j) result->setUintProperty(j, object->getUintProperty(start + j));
    // 4. The tail moves to its new place: down from its first element, or up from its last.
    const uint32_t tailStart = start + deleteCount;
    if (insertCount < deleteCount) {
        const uint32_t shift = deleteCount - insertCount;
        for (uint32_t k = tailStart; k < length; ++k) object->setUintProperty(k - shift, object->getUintProperty(k));
        for (uint32_t k = length - shift; k < length; ++k) (void)object->delUintProperty(k);
    } else if (insertCount > deleteCount) {
        const uint32_t shift = insertCount - deleteCount;
        for (uint32_t k = length; k > tailStart; --k) object->setUintProperty(k - 1 + shift, object->getUintProperty(k - 1));
    }
    // 5. The inserted values, then the length.
    for (uint32_t j = 0; j < insertCount; ++j) object->setUintProperty(start + j, args->getUintProperty(2 + j));
    object->setLength(length + insertCount - deleteCount);
    return result;
}

}  // namespace vexcore
