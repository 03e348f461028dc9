#pragma once

#include <cstdint>

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

// The methods of the legacy Array class (native class 252), by the record's method index.
enum class LegacyArrayMethod : int32_t {
    kConstructor = 0,
    kPush = 1,
    kPop = 2,
    kConcat = 3,
    kShift = 4,
    kUnshift = 5,
    kSlice = 6,
    kJoin = 7,
    kSplice = 8,
    kToString = 9,
    kSort = 10,
    kReverse = 11,
    kSortOn = 12,
};

// The Array class's dispatcher. Every method but the constructor needs an object as this (elements
// are its properties named by decimal indexes); an index past sortOn answers the length. Changes to
// shared-object data are reported to the shared object. Methods that make arrays answer nothing when
// none can be made.
void arrayNativeDispatch(NativeCallRecord* call);

}  // namespace lumio
