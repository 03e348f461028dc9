#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lumio {

// Which policy files of a host count, from the least to the most restrictive.
enum class MetaPolicy : int32_t {
    kAll = 1,
    kByContentType = 2,
    kByFtpFilename = 3,
    kMasterOnly = 4,
    kNone = 5,
};

// Where a host's known meta-policy came from.
enum class MetaPolicySource : int32_t {
    kNone = 0,
    kAssumed = 1,  // response headers were unavailable
    kDefault = 2,
    kContentType = 3,
    kHeader = 4,
    kMasterFile = 5,
};

// What is known of one host's meta-policy, for its URL policy files or for its socket ones.
struct HostMetaPolicy {
    std::optional<MetaPolicy> value;
    MetaPolicySource source = MetaPolicySource::kNone;
};

// The text of a meta-policy as documents and headers write it.
[[nodiscard]] const char* metaPolicyText(MetaPolicy policy);

// What a response's meta-policy header ("X-Permitted-Cross-Domain-Policies", else
// "Permitted-Cross-Domain-Policies") says: its comma-separated tokens, spaces skipped.
struct MetaPolicyHeader {
    std::optional<MetaPolicy> value;  // the most restrictive value it gives
    bool notThisResponse = false;     // "none-this-response": this response is no policy file
    bool conflict = false;            // it gave different values
    bool ftpValue = false;            // it gave "by-ftp-filename", which only an ftp document may
    bool unknownToken = false;        // it gave a token that is none of these
};
[[nodiscard]] MetaPolicyHeader readMetaPolicyHeader(std::string_view value);

}  // namespace lumio
