// The natives of lsrun's own block.

#include <cstdio>

#include "lsrun_glue.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"

namespace vexcore {

// Arguments a, b and c come out as "a b c" and a line end, no arguments as an empty line. Nothing
// is flushed here; runBlocks and the error printers do that.
void Global_trace(MethodEnv* env, ScriptObject* /*global*/, Atom* rest, int32_t restCount) {
    VmCore& core = *env->core();
    for (int32_t i = 0; i < restCount; ++i) {
        if (i > 0) std::fputc(' ', stdout);
        StringUtf8Buffer text(core.atomToString(rest[i]));
        std::fwrite(text.data(), 1, static_cast<std::size_t>(text.length()), stdout);
    }
    std::fputc('\n', stdout);
}

}  // namespace vexcore
