/*
 * Steps the frame clock along an evenly spaced grid of times.
 */
#include "player/core/FrameGrid.h"

#include <cmath>

namespace lumio {

double gridInterval(double movieFrameInterval) {
    // NaN and anything below the floor take the floor.
    return movieFrameInterval >= kMinFrameInterval ? movieFrameInterval : kMinFrameInterval;
}

double nextFrameBase(double base, double movieFrameInterval, int32_t framesAdvanced, double now) {
    const double interval = gridInterval(movieFrameInterval);
    base += interval * framesAdvanced;
    if (base + 2 * interval < now || now < base - 2 * interval) {
        // At interval 40, base 1040 and now 1130, fmod gives -10, so the new base is 1130 + 30 =
        // 1160, three whole intervals on.
        const double phase = std::fmod(base - now, interval);
        base = now + (phase < 0 ? phase + interval : phase);
    }
    return base;
}

}  // namespace lumio
