#pragma once

namespace vexcore {

// What a host layer above the VM attaches to a core or a toplevel for its own natives to find (the
// player's engine services, a toplevel's API classes). The VM never looks inside; the layer that
// attaches it is the only one that casts it back.
class HostExtension {
public:
    virtual ~HostExtension() = default;

protected:
    HostExtension() = default;
    HostExtension(const HostExtension&) = default;
    HostExtension& operator=(const HostExtension&) = default;
};

}  // namespace vexcore
