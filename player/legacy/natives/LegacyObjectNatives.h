#pragma once

#include <cstdint>

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

class ScriptObject;

// The methods every legacy object and function inherits, and the Object constructor (native class 101),
// by the record's method index.
enum class LegacyObjectMethod : int32_t {
    kWatch = 0,
    kUnwatch = 1,
    kAddProperty = 2,
    kValueOf = 3,
    kToString = 4,
    kHasOwnProperty = 5,
    kIsPrototypeOf = 6,
    kIsPropertyEnumerable = 7,
    kRegisterClass = 8,
    kConstructor = 9,
    kCall = 10,
    kApply = 11,
    kBroadcastMessage = 12,
};

// The methods of Number (class 106) and Boolean (class 107) objects.
enum class LegacyWrapperMethod : int32_t { kValueOf = 0, kToString = 1, kConstructor = 2 };

// Class 101: arguments are converted first (names, texts, objects as each method reads them), then this
// is resolved to an object; the methods that need one do nothing when it does not resolve.
void objectNativeDispatch(NativeCallRecord* call);
// Class 106: a Number object holds its value as a double of its own (freed with the object).
void numberNativeDispatch(NativeCallRecord* call);
// Class 107: a Boolean object holds its truth value (0 or 1) in its native data word.
void booleanNativeDispatch(NativeCallRecord* call);

// The native data destructor of the natives whose data is one block of their own (systemAlloc): frees it.
void freeNativeDataBlock(ScriptObject* object, void* data);

// The text of a number in a radix: a radix in 2..36 other than 10 writes the number truncated toward
// zero to a 32-bit integer (NaN 0, out-of-range values saturated) in lower-case digits with a leading
// '-'; no radix, or any other one, gives the decimal text. Newly allocated (systemAlloc).
[[nodiscard]] char* numberToRadixText(double value, bool hasRadix, int32_t radix);

}  // namespace lumio
