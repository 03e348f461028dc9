#pragma once

// Numbers written the way the script language converts them to strings: the shortest
// digits that read back to the same double, plain up to 21 integer digits, "NaN",
// "Infinity", and -0 written as "0".

#include <string>

namespace lsc::block {

[[nodiscard]] std::string numberText(double value);

}  // namespace lsc::block
