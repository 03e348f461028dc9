#include "display/hit/PointerTargetSearch.h"

#include <algorithm>

#include "base/geom/RectOps.h"
#include "display/list/SObject.h"

namespace lumio {

namespace {

// In double: the sides of bounds spanning most of the coordinate range multiply past 64 bits.
double areaOf(const SRECT& r) {
    if (r.isEmpty()) return 0;
    return (static_cast<double>(r.xmax) - r.xmin) * (static_cast<double>(r.ymax) - r.ymin);
}

// The child of root whose subtree holds node (node itself when it is a child of root).
const SObject* branchOf(const SObject& node, const SObject& root) {
    const SObject* branch = &node;
    while (branch->parent() != nullptr && branch->parent() != &root) branch = branch->parent();
    return branch->parent() == &root ? branch : nullptr;
}

// A distance given in device twips (twips at the supersampling factor), in the stage's device units.
int32_t deviceDistance(const PointerTargetSearch::Stage& stage, int32_t deviceTwips) {
    return deviceTwips / std::max(stage.pointTwips, 1);
}

}  // namespace

bool PointerTargetSearch::candidateWins(const Stage& stage, SObject& hit, SObject& candidate) const {
    const SRECT& hitBounds = hit.drawnBounds;
    const SRECT& candidateBounds = candidate.drawnBounds;
    if (!rectContainsRect(hitBounds, candidateBounds)) return false;
    if (areaOf(hitBounds) <= 20 * areaOf(candidateBounds)) return false;
    // A candidate 20 device twips away or more leaves the hit its target.
    if (proximity_.bestDistance >= deviceDistance(stage, 20)) return false;
    if (stage.contentVersion > 16 && hit.parent() != nullptr) {
        SObject& hitParent = *hit.parent();
        if (&hitParent != stage.root && candidate.parent() != nullptr &&
            isSelfOrAncestor(hitParent, *candidate.parent())) {
            return false;
        }
        if (&hitParent == stage.root) {
            // A candidate in a branch of the root that comes before the hit lies below it.
            const SObject* candidateBranch = branchOf(candidate, *stage.root);
            for (const SObject* c = stage.root->firstChild(); c != nullptr && candidateBranch != nullptr; c = c->nextSibling()) {
                if (c == &hit) break;
                if (c == candidateBranch) return false;
            }
        }
    }
    return true;
}

SObject* PointerTargetSearch::find(const Stage& stage, const SPOINT& stagePoint, int32_t mode) {
    if (stage.root == nullptr) return nullptr;
    const SPOINT point{static_cast<int32_t>(static_cast<int64_t>(stagePoint.x) * stage.renderScale),
                       static_cast<int32_t>(static_cast<int64_t>(stagePoint.y) * stage.renderScale)};
    if (!rectContains(stage.targetBounds, point.x, point.y)) return nullptr;
    if (valid_ && mode_ == mode && point_ == point) return cached_;
    point_ = point;
    mode_ = mode;
    valid_ = !invalidated_;
    invalidated_ = false;
    // A touch finds the nearest interactive object within two pixels.
    const int32_t radius = deviceDistance(stage, 40 * stage.renderScale);
    proximity_.init(point, radius, radius, stage.targetBounds);
    PointerHitTest walk(host_, *stage.root, stage.base);
    SObject* hit = nullptr;
    walk.hitTest(*stage.root, hit, stage.base, point, &proximity_, false);
    SObject* candidate = proximity_.proximityTarget;
    if (hit == nullptr) {
        hit = candidate;
    } else if (candidate != nullptr && candidate != hit && candidateWins(stage, *hit, *candidate)) {
        hit = candidate;
    }
    cached_ = hit;
    return hit;
}

}  // namespace lumio
