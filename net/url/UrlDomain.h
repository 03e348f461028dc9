#pragma once

#include <string>
#include <string_view>

namespace lumio {

// The domain of a URL that the sandbox rules compare: its comparable host in lower case, an IP
// literal in its canonical text. The super-domain (exact false) of a name is the name without its first
// label when it holds at least two dots (trailing dots not counted) and no '%': three labels give the
// last two, four the last three. IP literals, names of one or two labels and names with a '%' are their
// own super-domain.
[[nodiscard]] std::string domainFromURL(std::string_view url, bool exact);

}  // namespace lumio
