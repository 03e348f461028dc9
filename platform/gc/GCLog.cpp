/*
 * Expands the message first and prints it through "%s", so percent signs in it stay literal.
 */
#include "platform/gc/GCLog.h"

#include <cstdarg>
#include <cstdio>

namespace pelgc {

void gcLog(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::printf("%s", line);
}

}  // namespace pelgc
