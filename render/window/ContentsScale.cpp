#include "render/window/ContentsScale.h"

#include "base/geom/SaturatingConversion.h"

namespace lumio {

bool ContentsScale::set(int32_t index, float value) {
    if (index != 0 && index != 1) return false;
    float& slot = index == 0 ? x : y;
    if (!(value > 0.0f) || value == slot) return false;
    slot = value;
    product = x * y;
    return true;
}

float ContentsScale::get(int32_t index) const {
    switch (index) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return product;
        default:
            return 0.0f;
    }
}

int32_t ContentsScale::toDevice(double v) const { return saturatingRound(static_cast<double>(product) * v); }

int32_t ContentsScale::fromDevice(float v) const { return saturatingRound(v / product); }

SRECT ContentsScale::rectFromDevice(const SRECT& r) const {
    if (r.isEmpty()) return r;
    const auto back = [this](int32_t c) { return saturatingRound(static_cast<float>(c) / product); };
    return SRECT{back(r.xmin), back(r.xmax), back(r.ymin), back(r.ymax)};
}

}  // namespace lumio
