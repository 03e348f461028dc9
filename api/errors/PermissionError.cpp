/*
 * Lets a call go on when the permission status is exactly "granted" and otherwise throws a script
 * error.
 */
#include "api/errors/PermissionError.h"

#include "player/core/ApiClassTable.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"

namespace vexcore {

void requirePermission(MethodEnv* env, const std::string& status, const char* feature) {
    // The match is exact and case-sensitive: "Granted" or an empty status throws too.
    if (status == "granted") return;
    auto& vm = static_cast<lumio::PlayerVmCore&>(*env->core());
    const String* const arguments[] = {env->core()->newStringLatin1(feature)};
    vm.throwFormattedError(*vm.apiClasses().get(lumio::ApiClass::PermissionError),
                           static_cast<int32_t>(lumio::PlayerError::CallRequiresPermission), arguments);
}

}  // namespace vexcore
