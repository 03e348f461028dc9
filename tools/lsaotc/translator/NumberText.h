#pragma once

#include <cstdint>
#include <string>

namespace lsaotc {

// An integer as the decimal text the generated C++ spells it with.
[[nodiscard]] inline std::string num(std::int64_t value) { return std::to_string(value); }

}  // namespace lsaotc
