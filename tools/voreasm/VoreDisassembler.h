#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lumio::voreasm {

// VORE bytecode as assembly text that assembles back to the same bytes: a comment line naming the
// program type and version, then one line per token with every mask, swizzle and sampler option
// written out. A token the text syntax cannot express leaves `error` set.
struct DisassembleResult {
    std::string text;
    std::string error;
    bool fragment = false;
    uint32_t version = 0;

    [[nodiscard]] bool ok() const { return error.empty(); }
};

[[nodiscard]] DisassembleResult disassembleVore(const uint8_t* bytes, std::size_t length);

}  // namespace lumio::voreasm
