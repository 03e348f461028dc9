#pragma once

#include "render/stage3d/VoreErrorSink.h"
#include "render/stage3d/VoreProgram.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace lumio {

// The component masks of the temporaries written so far on the current path through the program.
using VoreWrittenMasks = std::array<uint8_t, 26>;

// Checks one program token by token against the limits of a profile level (0 baselineConstrained
// to 5 enhanced). `internal` selects the rules for programs the lowering pass produces. A failure
// goes to `sink` (raised through `toplevel` when there is one) and returns false; null bytes return
// false with no error.
[[nodiscard]] bool validateVoreProgram(const uint8_t* bytes, std::size_t length, bool internal, uint32_t level,
                                       VoreErrorSink& sink, Stage3DErrorTarget* toplevel, const char* programName);

// One source operand under its use code.
[[nodiscard]] bool validateVoreSource(uint64_t operand, VoreUse use, VoreProgramType programType, bool internal,
                                      const VoreWrittenMasks& written, const VoreLimits& limits, VoreErrorSink& sink,
                                      uint32_t version);

// Whether register `number` of `type` exists in a program of `programType` under `limits`.
[[nodiscard]] bool checkVoreRegisterIndex(uint32_t type, uint32_t number, VoreProgramType programType,
                                          const VoreLimits& limits, VoreErrorSink& sink);

}  // namespace lumio
