#pragma once

#include "api/errors/PermissionError.h"

namespace vexcore {

class MethodEnv;

// PermissionError 3800 naming the feature unless the device grants the camera permission: every use of
// a camera's pixels (its members, a Video showing it) asks this first.
void requireCameraPermission(MethodEnv* env, const char* feature = "Camera");

}  // namespace vexcore
