#pragma once

namespace vexcore {

class MethodEnv;

// PermissionError 3800 naming the feature unless the device grants the camera permission.
void requireCameraPermission(MethodEnv* env, const char* feature = "Camera");

}  // namespace vexcore
