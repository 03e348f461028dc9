#pragma once

#include <string_view>

namespace ios {

// Whether a space-separated device list names the machine: an entry with a comma names exactly one
// machine identifier ("iPhone4,1"), an entry without one every identifier it starts ("iPad3" names
// "iPad3,4"). Empty entries (several spaces) are skipped.
[[nodiscard]] bool deviceListNames(std::string_view list, std::string_view machine);

}  // namespace ios
