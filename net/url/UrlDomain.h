#pragma once

#include <string>
#include <string_view>

namespace lumio {

// The domain of a URL that the sandbox rules compare: its comparable host in lower case, an IP
// literal in its canonical text. The super-domain (exact false) of a name of three or more labels is
// its last two labels; IP literals and shorter names are their own super-domain.
[[nodiscard]] std::string domainFromURL(std::string_view url, bool exact);

}  // namespace lumio
