#include "player/movie/sound/TimelineSoundTransform.h"

namespace lumio {

namespace {

// |value| in 64 bits, so that the most negative mix has one too.
int64_t magnitude(int32_t value) { return value < 0 ? -int64_t{value} : int64_t{value}; }

}  // namespace

int32_t TimelineSoundTransform::pan() const {
    // Wrapped to 32 bits as the mixes' integers are.
    if (ll == 100) return rr == 100 ? 0 : static_cast<int32_t>(static_cast<uint32_t>(magnitude(rr) - 100));
    return static_cast<int32_t>(static_cast<uint32_t>(100 - magnitude(ll)));
}

void TimelineSoundTransform::setPan(std::optional<int32_t> pan) {
    ll = 100;
    lr = 0;
    rl = 0;
    rr = 100;
    if (!pan) return;
    if (*pan > 0) ll = 100 - *pan;
    if (*pan < 0) rr = *pan + 100;
}

}  // namespace lumio
