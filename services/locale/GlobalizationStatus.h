#pragma once

#include <cstdint>
#include <string_view>

namespace lumio::locale {

// The signed status word every locale back-end operation writes: 0 success, positive an error,
// negative a warning (warnings count as success).
using GlobalizationStatus = int32_t;

namespace status {
#define X(name, code, text) inline constexpr GlobalizationStatus name = code;
#include "services/locale/GlobalizationStatus.def"
#undef X
} // namespace status

// The text of a status code; "errorCodeUnknown" for a code outside the table.
[[nodiscard]] std::string_view globalizationStatusText(GlobalizationStatus code);

// Combines `code` into `*word`: 0 changes nothing; otherwise it replaces the current code when that
// is 0 or smaller. So errors replace warnings, a larger error a smaller one, and -126 replaces -127.
inline void mergeGlobalizationStatus(GlobalizationStatus* word, GlobalizationStatus code)
{
    if (code != 0 && (*word == 0 || *word < code)) {
        *word = code;
    }
}

[[nodiscard]] inline bool globalizationFailed(GlobalizationStatus code) { return code > 0; }

// Copies `text` into the caller's buffer by the back end's convention and returns the length needed
// with the terminator: capacity 0 only asks the size; a smaller capacity than needed gives status 13
// and an empty buffer; a missing buffer with a non-zero capacity gives status 6.
int32_t copyLocaleText(std::string_view text, char* buffer, int32_t capacity, GlobalizationStatus* status);

} // namespace lumio::locale
