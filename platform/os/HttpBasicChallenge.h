#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/os/HttpResponseReader.h"

namespace platform {

// The realm of the first Basic challenge among an answer's WWW-Authenticate fields ("" when it names
// none); nothing when the answer offers no Basic challenge.
[[nodiscard]] std::optional<std::string> basicChallengeRealm(const HttpResponseReader::Response& head);

// The request field ("Authorization: Basic ..." and a line end) that answers a Basic challenge with
// user and password; nothing when they cannot be sent: a user holding a colon, or either holding a
// control byte other than tab (which would break the request's framing).
[[nodiscard]] std::optional<std::string> basicAuthorizationField(std::string_view user, std::string_view password);

}  // namespace platform
