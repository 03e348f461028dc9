#pragma once

#include "vm/core/Atom.h"

namespace vexcore {

class MethodEnv;

// A new Vector.<String> of the ids of the available locales that `service` offers as they are (read
// into 32-character buffers). IllegalOperationError 1067 naming `methodName` when the walk fails,
// 1000 when an id does not fit.
[[nodiscard]] Atom availableLocaleIdNames(MethodEnv* env, const char* service, const char* methodName);

} // namespace vexcore
