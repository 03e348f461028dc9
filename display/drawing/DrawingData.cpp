/*
 * Keeps fill records owned in a vector and linked in a chain; both must change together.
 */
#include "display/drawing/DrawingData.h"

#include <algorithm>

namespace lumio {

RColor& DrawingData::pushFill() {
    RColor& fill = *fills_.emplace_back(std::make_unique<RColor>());
    fill.chainNext = fillHead_;
    fillHead_ = &fill;
    return fill;
}

void DrawingData::adoptFills(RColor* chain) {
    if (chain == nullptr) return;
    RColor* last = chain;
    for (RColor* r = chain; r != nullptr; r = r->chainNext) {
        fills_.emplace_back(r);
        last = r;
    }
    // The loop left last at the chain's tail, where the present records are hooked on behind the
    // new ones.
    last->chainNext = fillHead_;
    fillHead_ = chain;
}

void DrawingData::clear() {
    edges_.clear();
    fills_.clear();
    fillHead_ = nullptr;
    hitTestOnly = false;
}

}  // namespace lumio
