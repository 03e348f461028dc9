#pragma once

namespace platform {

// The runtime host object of the process globals: the holder of the platform's process-wide services.
// The services themselves are added by the areas that provide them.
class VirtualGlobals {
public:
    VirtualGlobals() = default;
    virtual ~VirtualGlobals() = default;
    VirtualGlobals(const VirtualGlobals&) = delete;
    VirtualGlobals& operator=(const VirtualGlobals&) = delete;
};

}  // namespace platform
