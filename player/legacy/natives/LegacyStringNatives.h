#pragma once

#include <cstdint>

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

// The methods of the legacy String class (native class 251), by the record's method index.
enum class LegacyStringMethod : int32_t {
    kConstructor = 0,
    kToString = 1,
    kValueOf = 2,
    kToUpperCase = 3,
    kToLowerCase = 4,
    kCharAt = 5,
    kCharCodeAt = 6,
    kConcat = 7,
    kIndexOf = 8,
    kLastIndexOf = 9,
    kSlice = 10,
    kSubstring = 11,
    kSplit = 12,
    kSubstr = 13,
    kFromCharCode = 14,
};

// The String class's dispatcher: object arguments are converted first (stringNativeCoerceArgs), then
// the method works on the text of this, whatever this is (valueOf answers only for String objects).
// Indexes are converted to integers; a missing index argument is 0. An index it does not serve, or a
// method called without the argument it needs, leaves the result undefined.
void stringNativeDispatch(NativeCallRecord* call);

// Replaces object-valued arguments in place by their text or their number, as each method reads them.
void stringNativeCoerceArgs(NativeCallRecord* call);

// The range of slice over a text of the length: a negative bound counts from the end (at least 0), a
// bound past the end is the end; then end is at least start.
void sliceRange(int32_t* start, int32_t* end, int32_t length);
// The range of substring: both bounds clamped into [0, length] (a start at or past the end makes the
// range empty at 0), swapped when end is below start.
void substringRange(int32_t* start, int32_t* end, int32_t length);

}  // namespace lumio
