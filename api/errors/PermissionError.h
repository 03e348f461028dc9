#pragma once

#include <string>

namespace vexcore {

class MethodEnv;

// PermissionError 3800 naming the feature unless status is "granted".
void requirePermission(MethodEnv* env, const std::string& status, const char* feature);

}  // namespace vexcore
