#include "render/window/BitmapFilter.h"

namespace lumio {

FilterReach filterReach(const BitmapFilter& filter) {
    SRECT grown;
    if (!filter.filterRect({0, 100, 0, 100}, grown, 1, 1.0)) return {};
    return {-grown.xmin, -grown.ymin};
}

}  // namespace lumio
