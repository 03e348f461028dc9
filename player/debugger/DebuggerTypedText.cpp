/*
 * Interprets the type names and value texts the debugging tool sends; each comparison goes through
 * lowerDebuggerText, which is what makes case irrelevant.
 */
#include "player/debugger/DebuggerTypedText.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace lumio {

DebuggerValueType debuggerValueType(std::string_view typeName) {
    const std::string kind = lowerDebuggerText(typeName);
    if (kind == "string") return DebuggerValueType::kString;
    if (kind == "number") return DebuggerValueType::kNumber;
    if (kind == "boolean") return DebuggerValueType::kBoolean;
    if (kind == "null") return DebuggerValueType::kNull;
    return DebuggerValueType::kUndefined;
}

std::string lowerDebuggerText(std::string_view text) {
    std::string lowered(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which bytes above 127 can be where char is signed.
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

double parseDebuggerNumber(std::string_view text) {
    const std::string lowered = lowerDebuggerText(text);
    if (lowered == "infinity") return std::numeric_limits<double>::infinity();
    if (lowered == "-infinity") return -std::numeric_limits<double>::infinity();
    const std::string whole(text);
    char* end = nullptr;
    const double value = whole.empty() ? 0.0 : std::strtod(whole.c_str(), &end);
    // The parse must stop at the terminator: "1e3" gives 1000, while "12px" stops at 'p' and gives
    // NaN.
    if (lowered == "nan" || whole.empty() || end == nullptr || *end != '\0') return std::nan("");
    return value;
}

bool parseDebuggerBoolean(std::string_view text) { return lowerDebuggerText(text) == "true"; }

}  // namespace lumio
