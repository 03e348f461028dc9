#pragma once

#include <cstdint>

namespace lumio::fonts {

// Four floats or four 32-bit integers in one vector register. Their operations round as the
// scalar ones do, lane by lane, so code written on lanes gives the scalar code's values; a
// comparison gives -1 in the lanes where it holds and 0 elsewhere.
using FloatLanes = float __attribute__((vector_size(16)));
using IntLanes = int32_t __attribute__((vector_size(16)));

[[nodiscard]] inline FloatLanes broadcast(float v) { return FloatLanes{v, v, v, v}; }
[[nodiscard]] inline IntLanes broadcast(int32_t v) { return IntLanes{v, v, v, v}; }

}  // namespace lumio::fonts
