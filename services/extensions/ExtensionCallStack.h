#pragma once

namespace vexcore {
class ExtensionContextObject;
}

namespace lumio {

// The extension contexts whose native calls are open on the calling thread, innermost last, kept in a
// POSIX thread-local slot. A thread gets its stack at its first push and loses it when a pop empties
// it, so a thread without an open native call has no current context. A null entry hides the contexts
// below it (native code run where none may be used).
namespace extension_call_stack {

void push(vexcore::ExtensionContextObject* context);
void pop();
// The innermost open context of the calling thread; null when none.
[[nodiscard]] vexcore::ExtensionContextObject* current();

}  // namespace extension_call_stack
}  // namespace lumio
