#pragma once

namespace vexcore {

// Writes the reason straight to standard error (no buffering, no allocation) and aborts: the end of
// a process whose guard values were found overwritten, or that cannot draw them.
[[noreturn]] void stopProcess(const char* reason);

}  // namespace vexcore
