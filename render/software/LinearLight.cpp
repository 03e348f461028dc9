/*
 * Each direction is a straight line near black and a power curve above it.
 */
#include "render/software/LinearLight.h"

#include <cmath>

namespace lumio {

double srgbToLinear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

double linearToSrgb(double v) { return v <= 0.003130805 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055; }

}  // namespace lumio
