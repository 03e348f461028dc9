#pragma once

#include <cstdio>

namespace vexcore {
class ScriptException;
class VmCore;
}  // namespace vexcore

namespace lumio::lsrun {

// Writes an exception that no handler took: the value's string form, then its stack trace (one
// "\tat" line per frame) when the record has one, and a line end. A string form that throws again is
// replaced by a fixed text.
void reportUncaughtError(vexcore::VmCore& core, vexcore::ScriptException* exception, std::FILE* out);

}  // namespace lumio::lsrun
