#pragma once

#include <cstdint>
#include <string_view>

namespace vexcore {

class MethodEnv;

// The URL permission check of a script load (requestType as the sandbox rules number them) against the
// player's security context, before anything opens: a refusal with an error throws its SecurityError
// (the load's method named by method); a silent one answers false, and the load does not happen.
bool checkLoadPermission(MethodEnv* env, std::string_view url, int32_t requestType, const char* method);

}  // namespace vexcore
