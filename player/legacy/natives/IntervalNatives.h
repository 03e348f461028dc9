#pragma once

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

// The legacy interval natives: method 0 starts a repeating timer, 1 clears a timer by id, 2 starts a
// one-shot timer. A timer is started as (function, interval, extra...) or (object, method name,
// interval, extra...); the result is its id, or undefined when no timer was made. Any other method
// does nothing.
void intervalNativeDispatch(NativeCallRecord* call);

// The argument conversions made before the main step: object arguments that stand for a method name
// become text, those that stand for an interval or an id become numbers.
void intervalNativeCoerceArgs(NativeCallRecord& call);

}  // namespace lumio
