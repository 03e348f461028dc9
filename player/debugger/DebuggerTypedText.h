#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumio {

// The typed texts the remote debugging tool writes values in (a type name and a value text), read the
// same way for values of the script VM and of legacy objects.

// The kinds of value a type name asks for (the name's case ignored); any other name gives undefined.
enum class DebuggerValueType : uint8_t { kString, kNumber, kBoolean, kNull, kUndefined };
[[nodiscard]] DebuggerValueType debuggerValueType(std::string_view typeName);

// The text in lower case (ASCII letters only).
[[nodiscard]] std::string lowerDebuggerText(std::string_view text);
// The double a typed number text stands for: "Infinity", "-Infinity" and "NaN" in any case, else the
// decimal text (NaN when it is not wholly a number).
[[nodiscard]] double parseDebuggerNumber(std::string_view text);
// A typed boolean text: true exactly for "true" in any case.
[[nodiscard]] bool parseDebuggerBoolean(std::string_view text);

}  // namespace lumio
