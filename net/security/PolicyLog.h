#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumio {

// The levels of the policy log.
enum class PolicyLogLevel : int32_t { kInformation = 0, kWarning = 2, kError = 3 };

// The policy log's messages, by the identifier whose text the line carries.
#define LUMIO_POLICY_MESSAGES(X)                 \
    X(IDS_CONSOLE_POLICY_FILE_BAD_ALLOW)         \
    X(IDS_CONSOLE_POLICY_FILE_BAD_PORT_SPEC)     \
    X(IDS_CONSOLE_POLICY_BAD_SECURE_ATTR)        \
    X(IDS_CONSOLE_POLICY_SOCK_SECURE_ATTR)       \
    X(IDS_CONSOLE_POLICY_FILE_SITE_NONMASTER)    \
    X(IDS_CONSOLE_META_POLICY_BAD_BY_TYPE)       \
    X(IDS_CONSOLE_META_POLICY_BAD_BY_FTP)        \
    X(IDS_CONSOLE_META_POLICY_BAD_THIS_RESPONSE) \
    X(IDS_CONSOLE_META_POLICY_FILE_UNKNOWN)      \
    X(IDS_CONSOLE_META_POLICY_FILE_PREV)         \
    X(IDS_CONSOLE_META_POLICY_HDR_CONFLICT)      \
    X(IDS_CONSOLE_META_POLICY_HDR_FTP)           \
    X(IDS_CONSOLE_META_POLICY_HDR_UNKNOWN)       \
    X(IDS_CONSOLE_META_POLICY_HDR_PREV)

enum class PolicyMessage : int32_t {
#define LUMIO_POLICY_MESSAGE_ENUM(name) name,
    LUMIO_POLICY_MESSAGES(LUMIO_POLICY_MESSAGE_ENUM)
#undef LUMIO_POLICY_MESSAGE_ENUM
};

// The identifier's name, which is also its text in the log.
[[nodiscard]] const char* policyMessageName(PolicyMessage message);

// One message for the policy log: its level, identifier and the texts in place of "%1", "%2" ...
struct PolicyLogEntry {
    PolicyLogLevel level;
    PolicyMessage message;
    std::vector<std::string> arguments;

    bool operator==(const PolicyLogEntry&) const = default;
};

}  // namespace lumio
