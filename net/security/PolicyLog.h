#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumio {

// The levels of the policy log, as the player's security messages number their kinds.
enum class PolicyLogLevel : int32_t { kInformation = 0, kWarning = 2, kError = 3 };

// The policy log's messages by the player's localized text identifiers they are written with.
enum class PolicyMessage : int32_t {
    IDS_CONSOLE_NO_POLICY_FILE = 55,
    IDS_CONSOLE_BAD_POLICY_FILE = 56,
    IDS_CONSOLE_GOOD_POLICY_FILE = 60,
    IDS_CONSOLE_BAD_POLICY_FILE_TYPE = 61,
    IDS_CONSOLE_NO_POLICY_FILE_TYPE = 62,
    IDS_CONSOLE_POLICY_FILE_NO_HEADERS = 63,
    IDS_CONSOLE_POLICY_FILE_REDIRECT = 64,
    IDS_CONSOLE_POLICY_FILE_CROSS_DOMAIN = 65,
    IDS_CONSOLE_META_POLICY_HDR_UNKNOWN = 67,
    IDS_CONSOLE_META_POLICY_HDR_FTP = 68,
    IDS_CONSOLE_META_POLICY_HDR_CONFLICT = 69,
    IDS_CONSOLE_META_POLICY_HDR_PREV = 70,
    IDS_CONSOLE_POLICY_FILE_NONE_THIS_RSP = 71,
    IDS_CONSOLE_POLICY_FILE_SITE_NONMASTER = 72,
    IDS_CONSOLE_META_POLICY_BAD_BY_TYPE = 73,
    IDS_CONSOLE_META_POLICY_BAD_BY_FTP = 74,
    IDS_CONSOLE_META_POLICY_BAD_THIS_RESPONSE = 75,
    IDS_CONSOLE_META_POLICY_FILE_UNKNOWN = 76,
    IDS_CONSOLE_META_POLICY_FILE_PREV = 77,
    IDS_CONSOLE_META_POLICY_DEFAULT = 78,
    IDS_CONSOLE_POLICY_FILE_SOCK_TIMEOUT = 80,
    IDS_CONSOLE_META_POLICY_IMPLICIT = 81,
    IDS_CONSOLE_META_POLICY_REJECT = 82,
    IDS_CONSOLE_POLICY_FILE_TOO_BIG = 83,
    IDS_CONSOLE_MASTER_SELF_INVALIDATED = 84,
    IDS_CONSOLE_POLICY_FILE_BAD_PORT_SPEC = 85,
    IDS_CONSOLE_POLICY_FILE_BAD_ALLOW = 86,
    IDS_CONSOLE_REQUEST_ALLOWED_BY_POLICY = 87,
    IDS_CONSOLE_REQUEST_DENIED_NO_POLICY = 88,
    IDS_CONSOLE_SOCKET_UNAVAILABLE = 89,
    IDS_CONSOLE_POLICY_BAD_SECURE_ATTR = 91,
    IDS_CONSOLE_POLICY_SOCK_SECURE_ATTR = 92,
    IDS_CONSOLE_POLICY_REASON_DATA = 93,
    IDS_CONSOLE_POLICY_REASON_HEADERS = 94,
    // Identifiers without a name of their own.
    kSocketToOwnHostRefused = 79,
    kFinalUrlNotAscii = 103,
    kTargetUrlNotAscii = 104,
};

// One message for the policy log: its level, identifier and the texts in place of "%1", "%2" ...
struct PolicyLogEntry {
    PolicyLogLevel level;
    PolicyMessage message;
    std::vector<std::string> arguments;

    bool operator==(const PolicyLogEntry&) const = default;
};

}  // namespace lumio
