#pragma once

#include <cstdint>

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

// The methods of native class 105 (the legacy Button) by index.
enum class LegacyButtonMethod : int32_t {
    kConstructor = 0,
    kGetTabIndex = 1,
    kSetTabIndex = 2,
    kGetDepth = 3,
    kGetScale9Grid = 4,
    kSetScale9Grid = 5,
    kGetFilters = 6,
    kSetFilters = 7,
    kGetCacheAsBitmap = 8,
    kSetCacheAsBitmap = 9,
    kGetBlendMode = 10,
    kSetBlendMode = 11,
};

// Class 105: this is a button's own object. The constructor turns a plain object into a button
// (kind 3, the native "tabIndex" on it); the other methods read and write the button's node: tab
// index, depth, scaling grid (movies of LMV 8 and later), filters, bitmap cache and blend mode, as the
// same properties of clips do. Arguments are converted first; the node is found again afterwards, so
// a conversion that removes the button (or the calling timeline) leaves the call without effect. No
// script errors are raised.
void legacyButtonNative(NativeCallRecord* call);

}  // namespace lumio
