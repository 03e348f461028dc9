#pragma once

// What the sandbox bridge's natives (Security's here, LoaderInfo's in api/display) ask of the calling
// code: the world it runs in and whether engine code called it.

namespace lumio {
class PlayerVmCore;
}

namespace vexcore {

class Toplevel;
class VmCore;

// The toplevel of the movie code that called in (the running code's when no movie code runs).
[[nodiscard]] Toplevel& callerToplevel(lumio::PlayerVmCore& core);

// Whether the script function that asks (the innermost method: a native has no frame of its own) was
// called by engine code. Builtin methods pass their callers' calls on, so that a builtin handed the
// asking function as a callback counts as whoever handed it.
[[nodiscard]] bool askingFunctionCalledByEngineCode(VmCore& core);

}  // namespace vexcore
