/*
 * Turns a policy log entry into one newline-ended line: the prefix of its level, then the
 * message's text with the entry's arguments put in for its numbered placeholders.
 */
#include "net/security/PolicyLog.h"

#include <cctype>

namespace lumio {

const char* policyMessageText(PolicyMessage message) {
    switch (message) {
#define LUMIO_POLICY_MESSAGE_TEXT(name, text) \
    case PolicyMessage::name:                 \
        return text;
        LUMIO_POLICY_MESSAGES(LUMIO_POLICY_MESSAGE_TEXT)
#undef LUMIO_POLICY_MESSAGE_TEXT
    }
    // Reached when the value matches no case, for example an integer cast to the enumeration.
    return "IDS_<?>";
}

std::string formatPolicyLogLine(const PolicyLogEntry& entry) {
    std::string line;
    switch (entry.level) {
        case PolicyLogLevel::kInformation:
            line = "IDS_CONSOLE_PREFIX_OK";
            break;
        case PolicyLogLevel::kWarning:
            line = "IDS_CONSOLE_PREFIX_WARNING";
            break;
        case PolicyLogLevel::kError:
            line = "IDS_CONSOLE_PREFIX_ERROR";
            break;
    }
    const std::string_view text = policyMessageText(entry.message);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            // One digit is read, so "%12" is the first argument followed by "2". For "%0" the
            // subtraction wraps to a huge index, which the size test below rejects; a placeholder
            // without an argument vanishes from the line.
            const std::size_t index = static_cast<std::size_t>(text[i + 1] - '1');
            if (index < entry.arguments.size()) line += entry.arguments[index];
            ++i;
            continue;
        }
        line += text[i];
    }
    line += '\n';
    return line;
}

}  // namespace lumio
