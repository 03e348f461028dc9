#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vexcore {
class String;
class StringContext;
}  // namespace vexcore

namespace lumio {

// The message texts of a player's core. A message reads "Error #" and the id; when the core has a
// debugger object, ": " and the English text follow, the player's table searched before the VM's.
class PlayerErrorMessages {
public:
    static constexpr std::size_t kMaxArguments = 8;

    // The index of a message locale name in the locale table ("en-GB" and "pt-PT" are matched in
    // lower case); -1 when the table has no such locale.
    [[nodiscard]] static int32_t localeIndexOf(std::string_view localeName);

    // The message of an id, its placeholders still in it.
    [[nodiscard]] static vexcore::String* message(vexcore::StringContext* core, int32_t id, bool hasDebugger,
                                                  int32_t localeIndex);

    // The message with "%1" to "%8" replaced by the arguments (nothing for a null or missing one); a
    // "%" before any other unit is dropped with it, and a final "%" is kept. A null message gives the
    // empty string.
    [[nodiscard]] static vexcore::String* fill(vexcore::StringContext* core, const vexcore::String* message,
                                               std::span<const vexcore::String* const> arguments);
};

}  // namespace lumio
