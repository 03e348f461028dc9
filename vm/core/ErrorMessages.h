#pragma once

#include <cstdint>

namespace vexcore {

class ErrorTable;
class String;
class StringContext;

// The text of numbered script errors. A message is "Error #" and the id; with a debugger attached
// and the id in the table, ": " and the English template follow. Formatting puts up to three
// argument strings in place of the template's %1, %2 and %3.
class ErrorMessages {
public:
    // "Error #" followed by the id in decimal.
    [[nodiscard]] static String* numberText(StringContext* core, int32_t id);
    // "Error #<id>: <text>", or numberText when text is null.
    [[nodiscard]] static String* withText(StringContext* core, int32_t id, const char* text);
    // The message of an id as a core without its own table writes it: the table's text is shown
    // only when a debugger is attached (and the table has the id).
    [[nodiscard]] static String* lookup(StringContext* core, const ErrorTable& table, int32_t id,
                                        bool debuggerAttached, int32_t localeIndex);
    // The message with its placeholders filled: "%1", "%2" and "%3" become the argument's text, or
    // nothing for a null argument; '%' before any other unit drops both; a final '%' ends the
    // text. A null message gives the empty string.
    [[nodiscard]] static String* format(StringContext* core, const String* message, const String* a1,
                                        const String* a2, const String* a3);
};

}  // namespace vexcore
