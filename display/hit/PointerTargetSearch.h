#pragma once

#include <cstdint>

#include "base/geom/SPOINT.h"
#include "base/geom/SRECT.h"
#include "display/hit/PointerHitTest.h"

namespace lumio {

class SObject;

// The stage's pointer-target search: the pointer walk from the stage root with a touch-proximity
// search of 2 pixels, the weighing of an exact hit against a near candidate, and the stage's hit
// cache (the same point and mode give the cached node until the stage invalidates it).
class PointerTargetSearch {
public:
    struct Stage {
        SObject* root = nullptr;
        ClipContext base;
        // The supersampling factor of the render state: device units per unit of a stage point.
        int32_t renderScale = 1;
        // Twips in one unit of a stage point: 1 when points come in twips (device space is then in
        // supersampled twips), 20 when they come in pixels (device space in supersampled pixels). The
        // search's distances are fixed in twips and scaled by it.
        int32_t pointTwips = 1;
        // The main render target's bounds in device units.
        SRECT targetBounds;
        int32_t contentVersion = 44;
    };

    explicit PointerTargetSearch(HitTestHost& host) : host_(host) {}

    // The node that receives the pointer at a stage point (in the stage's point units), or null.
    [[nodiscard]] SObject* find(const Stage& stage, const SPOINT& stagePoint, int32_t mode);
    // The tree changed: the next search walks it again.
    void invalidate() { invalidated_ = true; valid_ = false; }
    // The proximity record of the last walk, for inspection.
    [[nodiscard]] const TouchProximity& lastProximity() const { return proximity_; }

private:
    // Whether the near candidate should take the pointer from the exact hit.
    [[nodiscard]] bool candidateWins(const Stage& stage, SObject& hit, SObject& candidate) const;

    HitTestHost& host_;
    bool invalidated_ = false;
    bool valid_ = false;
    int32_t mode_ = 0;
    SPOINT point_;
    SObject* cached_ = nullptr;
    TouchProximity proximity_;
};

}  // namespace lumio
