/*
 * Supplies the default size limit, multiplied in 64 bits against overflow, and one shared default
 * host.
 */
#include "render/filters/FilterHost.h"

namespace lumio {

bool FilterHost::isValidBitmapSize(int32_t width, int32_t height) const {
    return width > 0 && height > 0 && static_cast<int64_t>(width) * height <= 0xffffff;
}

const FilterHost& defaultFilterHost() {
    static const FilterHost host;
    return host;
}

}  // namespace lumio
