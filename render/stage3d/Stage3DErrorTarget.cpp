/*
 * Builds an error's text in one pass over its template, copying characters and putting in
 * arguments; an id without text gives an empty string.
 */
#include "render/stage3d/Stage3DErrorTarget.h"

#include "base/errors/PlayerErrorTable.h"

namespace lumio {

std::string formatStage3DMessage(int32_t id, std::span<const std::string> arguments) {
    const char* text = errorTableFor(id).text(id);
    std::string message;
    if (text == nullptr) return message;
    for (const char* cursor = text; *cursor != '\0'; ++cursor) {
        // A '%' without a digit from 1 to 9 is copied literally. "%12" is argument 1 followed by a
        // 2.
        const bool placeholder = cursor[0] == '%' && cursor[1] >= '1' && cursor[1] <= '9';
        if (!placeholder) {
            message += *cursor;
            continue;
        }
        const auto index = static_cast<std::size_t>(cursor[1] - '1');
        if (index < arguments.size()) message += arguments[index];
        ++cursor;
    }
    return message;
}

}  // namespace lumio
