#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumio {

// The levels of the policy log.
enum class PolicyLogLevel : int32_t { kInformation = 0, kWarning = 2, kError = 3 };

// The policy log's messages: the identifier, then the text the platform's string lookup gives for it
// (the identifier's own name; the messages without one read "IDS_<?>").
#define LUMIO_POLICY_MESSAGES(X)                                                         \
    X(IDS_CONSOLE_POLICY_FILE_BAD_ALLOW, "IDS_CONSOLE_POLICY_FILE_BAD_ALLOW")             \
    X(IDS_CONSOLE_POLICY_FILE_BAD_PORT_SPEC, "IDS_CONSOLE_POLICY_FILE_BAD_PORT_SPEC")     \
    X(IDS_CONSOLE_POLICY_BAD_SECURE_ATTR, "IDS_CONSOLE_POLICY_BAD_SECURE_ATTR")           \
    X(IDS_CONSOLE_POLICY_SOCK_SECURE_ATTR, "IDS_CONSOLE_POLICY_SOCK_SECURE_ATTR")         \
    X(IDS_CONSOLE_POLICY_FILE_SITE_NONMASTER, "IDS_CONSOLE_POLICY_FILE_SITE_NONMASTER")   \
    X(IDS_CONSOLE_META_POLICY_BAD_BY_TYPE, "IDS_CONSOLE_META_POLICY_BAD_BY_TYPE")         \
    X(IDS_CONSOLE_META_POLICY_BAD_BY_FTP, "IDS_CONSOLE_META_POLICY_BAD_BY_FTP")           \
    X(IDS_CONSOLE_META_POLICY_BAD_THIS_RESPONSE, "IDS_CONSOLE_META_POLICY_BAD_THIS_RESPONSE") \
    X(IDS_CONSOLE_META_POLICY_FILE_UNKNOWN, "IDS_CONSOLE_META_POLICY_FILE_UNKNOWN")       \
    X(IDS_CONSOLE_META_POLICY_FILE_PREV, "IDS_CONSOLE_META_POLICY_FILE_PREV")             \
    X(IDS_CONSOLE_META_POLICY_HDR_CONFLICT, "IDS_CONSOLE_META_POLICY_HDR_CONFLICT")       \
    X(IDS_CONSOLE_META_POLICY_HDR_FTP, "IDS_CONSOLE_META_POLICY_HDR_FTP")                 \
    X(IDS_CONSOLE_META_POLICY_HDR_UNKNOWN, "IDS_CONSOLE_META_POLICY_HDR_UNKNOWN")         \
    X(IDS_CONSOLE_META_POLICY_HDR_PREV, "IDS_CONSOLE_META_POLICY_HDR_PREV")               \
    X(IDS_CONSOLE_NO_POLICY_FILE, "IDS_CONSOLE_NO_POLICY_FILE")                           \
    X(IDS_CONSOLE_BAD_POLICY_FILE, "IDS_CONSOLE_BAD_POLICY_FILE")                         \
    X(IDS_CONSOLE_GOOD_POLICY_FILE, "IDS_CONSOLE_GOOD_POLICY_FILE")                       \
    X(IDS_CONSOLE_BAD_POLICY_FILE_TYPE, "IDS_CONSOLE_BAD_POLICY_FILE_TYPE")               \
    X(IDS_CONSOLE_NO_POLICY_FILE_TYPE, "IDS_CONSOLE_NO_POLICY_FILE_TYPE")                 \
    X(IDS_CONSOLE_POLICY_FILE_NO_HEADERS, "IDS_CONSOLE_POLICY_FILE_NO_HEADERS")           \
    X(IDS_CONSOLE_POLICY_FILE_REDIRECT, "IDS_CONSOLE_POLICY_FILE_REDIRECT")               \
    X(IDS_CONSOLE_POLICY_FILE_CROSS_DOMAIN, "IDS_CONSOLE_POLICY_FILE_CROSS_DOMAIN")       \
    X(IDS_CONSOLE_POLICY_FILE_NONE_THIS_RSP, "IDS_CONSOLE_POLICY_FILE_NONE_THIS_RSP")     \
    X(IDS_CONSOLE_META_POLICY_DEFAULT, "IDS_CONSOLE_META_POLICY_DEFAULT")                 \
    X(IDS_CONSOLE_META_POLICY_IMPLICIT, "IDS_CONSOLE_META_POLICY_IMPLICIT")               \
    X(IDS_CONSOLE_META_POLICY_REJECT, "IDS_CONSOLE_META_POLICY_REJECT")                   \
    X(IDS_CONSOLE_MASTER_SELF_INVALIDATED, "IDS_CONSOLE_MASTER_SELF_INVALIDATED")         \
    X(IDS_CONSOLE_REQUEST_ALLOWED_BY_POLICY, "IDS_CONSOLE_REQUEST_ALLOWED_BY_POLICY")     \
    X(IDS_CONSOLE_REQUEST_DENIED_NO_POLICY, "IDS_CONSOLE_REQUEST_DENIED_NO_POLICY")       \
    X(IDS_CONSOLE_POLICY_REASON_DATA, "IDS_CONSOLE_POLICY_REASON_DATA")                   \
    X(IDS_CONSOLE_POLICY_REASON_HEADERS, "IDS_CONSOLE_POLICY_REASON_HEADERS")             \
    X(kFinalUrlNotAscii, "IDS_<?>")                                                       \
    X(kTargetUrlNotAscii, "IDS_<?>")

enum class PolicyMessage : int32_t {
#define LUMIO_POLICY_MESSAGE_ENUM(name, text) name,
    LUMIO_POLICY_MESSAGES(LUMIO_POLICY_MESSAGE_ENUM)
#undef LUMIO_POLICY_MESSAGE_ENUM
};

// The text of a message's identifier.
[[nodiscard]] const char* policyMessageText(PolicyMessage message);

// One message for the policy log: its level, identifier and the texts in place of "%1", "%2" ...
struct PolicyLogEntry {
    PolicyLogLevel level;
    PolicyMessage message;
    std::vector<std::string> arguments;

    bool operator==(const PolicyLogEntry&) const = default;
};

// The log line of an entry: the text of its level's prefix, the message text with the arguments in
// place of "%1", "%2" ..., and a line feed.
[[nodiscard]] std::string formatPolicyLogLine(const PolicyLogEntry& entry);

}  // namespace lumio
