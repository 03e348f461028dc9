#pragma once

#include <cstdint>
#include <string_view>

namespace lumio {
class PlayerVmCore;
}

namespace vexcore {

class MethodEnv;
class Toplevel;

// The URL permission check of a script load (requestType as the sandbox rules number them) against the
// player's security context, before anything opens: a refusal with an error throws its SecurityError
// (the load's method named by method); a silent one answers false, and the load does not happen.
bool checkLoadPermission(MethodEnv* env, std::string_view url, int32_t requestType, const char* method);
// The same for a load the player starts itself, the error raised in toplevel.
bool checkLoadPermission(lumio::PlayerVmCore& core, Toplevel* toplevel, std::string_view url, int32_t requestType,
                         const char* method);

}  // namespace vexcore
