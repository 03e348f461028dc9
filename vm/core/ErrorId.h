#pragma once

#include <cstdint>

namespace vexcore {

// The numbered script errors the VM core raises, expanded from ErrorMessages.def. A throw site
// names one of these; the value is the id that "Error #" prints.
enum class ErrorId : int32_t {
#define LUMIO_ERROR(id, identifier, message) identifier = id,
#include "vm/core/ErrorMessages.def"
};

[[nodiscard]] constexpr int32_t errorNumber(ErrorId id) { return static_cast<int32_t>(id); }

}  // namespace vexcore
