#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumio::voreasm {

// The result of assembling one program: the bytecode, or an empty array and the first error with
// the line it came from ("\n  at line N TEXT"). Lines of three or more characters that start with
// no known opcode are skipped and reported in `warnings`.
struct AssembleResult {
    std::vector<uint8_t> bytes;
    std::string error;
    std::vector<std::string> warnings;

    [[nodiscard]] bool ok() const { return error.empty(); }
};

// Assembles VORE assembly text line by line: "opcode destination, source, source <options>", with
// "//" comments; `mode` is "vertex" or "fragment". The register limits are those of `version` (1 or
// later) unless `ignoreLimits`, which allows index 1024 everywhere. At most 2048 instructions.
[[nodiscard]] AssembleResult assembleVore(std::string_view mode, std::string_view source, uint32_t version = 1,
                                          bool ignoreLimits = false);

}  // namespace lumio::voreasm
