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
