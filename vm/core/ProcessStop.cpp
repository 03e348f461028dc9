/*
 * Aborts the process whether or not the single write of the reason succeeded.
 */
#include "vm/core/ProcessStop.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace vexcore {

void stopProcess(const char* reason) {
    const ssize_t ignored = write(STDERR_FILENO, reason, std::strlen(reason));
    (void)ignored;
    std::abort();
}

}  // namespace vexcore
