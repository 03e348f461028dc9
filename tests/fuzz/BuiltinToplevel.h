// The engine booted once for the fuzz targets that need script objects: one collector, one core and
// the builtin toplevel, made at the first input and kept for the whole process (torn down at exit it
// would outlive the core's process-wide tables; it stays reachable, so the leak checker sees it).
#pragma once

#include <functional>

namespace pelgc {
class GC;
}

namespace vexcore {

class Toplevel;
class VmCore;

struct BuiltinToplevel {
    pelgc::GC& gc;
    VmCore& core;
    Toplevel& toplevel;
};

// The environment, booted on first use.
BuiltinToplevel& builtinToplevel();

// Runs one input's work; a script error it throws ends the work and is dropped. True when the work
// ran to its end.
bool runCatchingScriptErrors(const std::function<void()>& work);

}  // namespace vexcore
