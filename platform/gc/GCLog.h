#pragma once

namespace pelgc {

// The heap's log line writer: formats into a 1024-byte buffer (longer output is cut) and writes
// it to standard output.
void gcLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace pelgc
