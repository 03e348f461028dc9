// The package-level fix query of the engine API.
#include "api_glue.h"
#include "api/geom/RunningContentCompatibility.h"
#include "vm/core/MethodEnv.h"

namespace vexcore {

bool Global_lumio_utils_isContentFixActive(MethodEnv* env, ScriptObject* /*global*/, int32_t fix) {
    return fix >= 0 && lumio::RunningContentCompatibility(*env->core()).hasFix(static_cast<uint32_t>(fix));
}

}  // namespace vexcore
