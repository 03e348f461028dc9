#pragma once

#include <cstdint>

#include "base/geom/ContentQueries.h"

namespace vexcore {
class VmCore;
}

namespace lumio {

// The compatibility switches of the code running on a VM core, as the geometry natives ask them.
class RunningContentCompatibility final : public ContentCompatibility {
public:
    explicit RunningContentCompatibility(const vexcore::VmCore& core);

    [[nodiscard]] uint32_t compatibilityFlags() const override { return flags_; }

private:
    uint32_t flags_;
};

}  // namespace lumio
