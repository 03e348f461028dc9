#pragma once

#include <cstdint>

namespace lumio {

// The content version from which legacy text is UTF-8: texts the player makes for newer scripts and
// for local connections are made as of it, whatever the content's own version.
inline constexpr int32_t kUtf8TextVersion = 6;

}  // namespace lumio
