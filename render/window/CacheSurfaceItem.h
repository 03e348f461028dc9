#pragma once

#include "render/software/SurfaceBudget.h"

namespace lumio {

class BitmapSurface;
class CacheTarget;

// The budget record of a cache target's cache or filter surface. It refuses purging while the
// target is being redrawn, for the node kinds that must keep their caches (4, 9 and 14), and while
// its surface is locked.
class CacheSurfaceItem final : public SurfaceBudgetItem {
public:
    CacheSurfaceItem(int32_t kind, CacheTarget& target, const BitmapSurface& surface, int32_t characterKind);

    [[nodiscard]] size_t byteSize() const override;
    [[nodiscard]] bool canPurge() const override;
    void purge() override;
    [[nodiscard]] const BitmapSurface* surface() const { return surface_; }

private:
    CacheTarget& target_;
    const BitmapSurface* surface_;
    int32_t characterKind_;
};

}  // namespace lumio
