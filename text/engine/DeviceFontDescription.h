#pragma once

#include <cstdint>

namespace lumio::text {

// A device font asked for by family (or PostScript) name and style. The name is UTF-16, not
// terminated, and not owned by whoever receives the description.
struct DeviceFontDescription {
    const char16_t* name;
    int32_t length;
    bool bold;
    bool italic;
};

}  // namespace lumio::text
