#pragma once

#include <cstdint>

#include "text/fonts/FontStatus.h"

namespace lumio::text {

// Composer status words are font status codes: the kind in the low byte decides the script error
// the text engine's natives raise.
constexpr int32_t kComposerOutOfMemoryError = 1000;  // "The system is out of memory."
constexpr int32_t kComposerLayoutError = 2161;       // "An internal error occured while laying out the text."
constexpr int32_t kUnpairedSurrogateError = 2192;    // "An unpaired Unicode surrogate was encountered in the input."

// The script error id for a status: 0 when the kind byte is 0, 1000 for kind 1, 2192 for text with
// an unpaired surrogate, else 2161.
[[nodiscard]] constexpr int32_t composerErrorId(uint32_t status) {
    uint32_t kind = status & 0xFF;
    if (kind == 0) return 0;
    if (kind == static_cast<uint32_t>(fonts::FailureKind::Allocation)) return kComposerOutOfMemoryError;
    if (kind == static_cast<uint32_t>(fonts::FailureKind::UnpairedSurrogate)) return kUnpairedSurrogateError;
    return kComposerLayoutError;
}

}  // namespace lumio::text
