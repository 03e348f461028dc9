/*
 * Sets the frame's stamp, then purges both caches by age.
 */
#include "text/classic/GlyphCaches.h"

#include <algorithm>

namespace lumio::classic {

void GlyphCaches::expire(int32_t nowMilliseconds) {
    stamp = nowMilliseconds;
    // Until 30000 ms this is 0, so entries stamped 0 can go.
    const int32_t oldest = std::max(0, nowMilliseconds - kExpiryMilliseconds);
    if (outlines) outlines->purgeOlderThan(oldest);
    if (bitmaps) bitmaps->purgeOlderThan(oldest);
}

}  // namespace lumio::classic
