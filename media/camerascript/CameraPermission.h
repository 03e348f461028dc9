#pragma once

namespace vexcore {

class MethodEnv;

// Throws PermissionError 3800 naming the camera unless the camera permission is granted: every use of
// a camera's pixels (its members, a Video showing it) asks this first.
void requireCameraPermission(MethodEnv* env);

}  // namespace vexcore
