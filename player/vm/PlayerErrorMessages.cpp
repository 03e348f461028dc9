#include "player/vm/PlayerErrorMessages.h"

#include <string>

#include "base/errors/PlayerErrorTable.h"
#include "vm/core/ErrorMessages.h"
#include "vm/core/ErrorTable.h"
#include "vm/core/String.h"

namespace lumio {

namespace {

// The message locales: the only one is English.
struct MessageLocale {
    std::string_view name;
    int32_t index;
};

constexpr MessageLocale kMessageLocales[] = {{"en", 0}};

// Locale names whose table rows are written in lower case.
constexpr std::pair<std::string_view, std::string_view> kLowerCasedLocales[] = {{"en-GB", "en-gb"}, {"pt-PT", "pt-pt"}};

void appendUnits(std::u16string& out, const vexcore::String* text) {
    for (int32_t i = 0; text != nullptr && i < text->length(); ++i) out.push_back(text->codeUnitAt(i));
}

}  // namespace

int32_t PlayerErrorMessages::localeIndexOf(std::string_view localeName) {
    for (const auto& [from, to] : kLowerCasedLocales) {
        if (localeName == from) localeName = to;
    }
    for (const MessageLocale& locale : kMessageLocales) {
        if (locale.name == localeName) return locale.index;
    }
    return -1;
}

vexcore::String* PlayerErrorMessages::message(vexcore::StringContext* core, int32_t id, bool hasDebugger,
                                              int32_t localeIndex) {
    // The player's table answers first; an id it lacks falls to the VM's. Without a debugger object
    // only the number shows.
    const vexcore::ErrorTable& table = errorTableFor(id);
    return vexcore::ErrorMessages::lookup(core, table, id, hasDebugger, localeIndex);
}

vexcore::String* PlayerErrorMessages::fill(vexcore::StringContext* core, const vexcore::String* message,
                                           std::span<const vexcore::String* const> arguments) {
    std::u16string out;
    const int32_t length = message != nullptr ? message->length() : 0;
    for (int32_t i = 0; i < length; ++i) {
        const char16_t unit = message->codeUnitAt(i);
        // Plain units, and a "%" that ends the text, are copied.
        if (unit != u'%' || i + 1 == length) {
            out.push_back(unit);
            continue;
        }
        // "%1" to "%8" take their argument; any other pair is dropped.
        const char16_t next = message->codeUnitAt(++i);
        if (next >= u'1' && next <= u'8') {
            const auto index = static_cast<std::size_t>(next - u'1');
            if (index < arguments.size()) appendUnits(out, arguments[index]);
        }
    }
    return vexcore::String::createUTF16(core, out.data(), static_cast<int32_t>(out.size()));
}

}  // namespace lumio
