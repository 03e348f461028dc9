/*
 * Converts script array numbers to wrapping 32-bit integers.
 */
#include "render/filters/LegacyFilterArguments.h"

#include <cmath>

namespace lumio {

int32_t legacyArrayInteger(const LegacyFilterArguments& arguments, int32_t index, int32_t element) {
    const double value = arguments.arrayNumber(index, element);
    if (!std::isfinite(value)) return 0;
    // fmod keeps the value within int64_t: 4294967297.5 gives 1, -1.5 gives -1.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(std::fmod(std::trunc(value), 4294967296.0))));
}

}  // namespace lumio
