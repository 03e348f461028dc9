#pragma once

#include "base/errors/PlayerErrorTable.h"

namespace lumio {

// The file error a failed system call's errno stands for; errors without an entry of their own are the
// general "File I/O Error.".
[[nodiscard]] PlayerError fileErrorOfErrno(int error);

}  // namespace lumio
