/*
 * Builds the text of numbered script errors and fills in their templates. lookup decides whether a
 * template may be shown and hands it, or null, to withText, which assembles bytes and creates the
 * string as UTF-8. format is a separate step on an existing message: it copies UTF-16 units into a
 * buffer in one pass.
 */
#include "vm/core/ErrorMessages.h"

#include <string>

#include "vm/core/ErrorTable.h"
#include "vm/core/String.h"

namespace vexcore {

namespace {

void appendUnits(std::u16string& out, const String* text) {
    if (text == nullptr) return;
    for (int32_t i = 0; i < text->length(); ++i) out.push_back(text->codeUnitAt(i));
}

String* makeString(StringContext* core, const std::u16string& units) {
    return String::createUTF16(core, units.data(), static_cast<int32_t>(units.size()));
}

}  // namespace

String* ErrorMessages::numberText(StringContext* core, int32_t id) {
    return withText(core, id, nullptr);
}

String* ErrorMessages::withText(StringContext* core, int32_t id, const char* text) {
    std::string message = "Error #" + std::to_string(id);
    if (text != nullptr) {
        message += ": ";
        message += text;
    }
    return String::createUTF8(core, message.data(), static_cast<int32_t>(message.size()));
}

String* ErrorMessages::lookup(StringContext* core, const ErrorTable& table, int32_t id, bool debuggerAttached,
                              int32_t localeIndex) {
    // Without a debugger the arguments and the English text are never shown.
    const char* text = debuggerAttached ? table.text(id, localeIndex) : nullptr;
    // A null text covers both the missing debugger and an id the table lacks, so either case
    // yields just "Error #" and the number.
    return withText(core, id, text);
}

String* ErrorMessages::format(StringContext* core, const String* message, const String* a1, const String* a2,
                              const String* a3) {
    std::u16string out;
    const int32_t length = message != nullptr ? message->length() : 0;
    // Arguments go straight to the output and are not scanned again, so a '%' inside one stays
    // literal: "%1 of %2" with "a%2" and "b" gives "a%2 of b". Each pair advances i twice, once
    // here and once in the body.
    for (int32_t i = 0; i < length; ++i) {
        const char16_t unit = message->codeUnitAt(i);
        if (unit != u'%') {
            out.push_back(unit);
            continue;
        }
        // A '%' that ends the template ends the message.
        if (++i == length) break;
        // %1, %2 and %3 take their argument (nothing for a null one); any other pair is dropped.
        switch (message->codeUnitAt(i)) {
            case u'1': appendUnits(out, a1); break;
            case u'2': appendUnits(out, a2); break;
            case u'3': appendUnits(out, a3); break;
            default: break;
        }
    }
    return makeString(core, out);
}

}  // namespace vexcore
