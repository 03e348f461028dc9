#pragma once

#include <cstdint>

namespace host {

// The number the system shows on the application's icon (0: no badge). The hosts draw no icon: the
// number is recorded, which is all they do with it.
void setApplicationIconBadgeNumber(int32_t number);
[[nodiscard]] int32_t applicationIconBadgeNumber();

}  // namespace host
