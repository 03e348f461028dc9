/*
 * Turns status codes into their texts and copies text into caller-supplied buffers, reporting the
 * size needed whatever the outcome.
 */
#include "services/locale/GlobalizationStatus.h"

#include <cstring>

namespace lumio::locale {

std::string_view globalizationStatusText(GlobalizationStatus code)
{
    switch (code) {
// Each table row becomes one case, so two rows with the same code would not compile.
#define X(name, value, text) \
    case value:              \
        return text;
#include "services/locale/GlobalizationStatus.def"
#undef X
    default:
        return "errorCodeUnknown";
    }
}

int32_t copyLocaleText(std::string_view text, char* buffer, int32_t capacity, GlobalizationStatus* status)
{
    const auto needed = static_cast<int32_t>(text.size() + 1);
    // Tested before the buffer, so a size query may pass a null one and leaves the status alone.
    if (capacity == 0) {
        return needed;
    }
    if (buffer == nullptr || capacity < 0) {
        *status = status::IllegalArgumentError;
        return needed;
    }
    // "abc" needs 4, so a capacity of 3 yields an empty string, not a cut one.
    if (capacity < needed) {
        buffer[0] = '\0';
        *status = status::BufferOverflowError;
        return needed;
    }
    // An empty part may have no characters at all behind it.
    if (!text.empty()) {
        std::memcpy(buffer, text.data(), text.size());
    }
    buffer[text.size()] = '\0';
    return needed;
}

} // namespace lumio::locale
