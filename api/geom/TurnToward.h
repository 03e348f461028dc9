#pragma once

#include "base/geom/Matrix3DMath.h"

namespace lumio {

// The local forward and up directions of a turn when the caller gives none.
inline constexpr Float4 kDefaultLocalForward{0.0f, 1.0f, 0.0f, 0.0f};
inline constexpr Float4 kDefaultLocalUp{0.0f, 0.0f, 1.0f, 0.0f};

// The turn of Matrix3D.pointAt and Utils3D.pointTowards: m is turned so that its forward axis points
// from its position at target (with the world's up (0, -1, 0)), then the local frame in which at is
// forward and up is up is undone (its transpose prepended), so that the local at direction ends up
// pointing at the target. False, with m unchanged, when either look-at fails (target at the
// position, or up parallel to the direction).
[[nodiscard]] bool matrix3DTurnToward(Matrix3DRef m, const Float4& target, const Float4& at, const Float4& up);

}  // namespace lumio
