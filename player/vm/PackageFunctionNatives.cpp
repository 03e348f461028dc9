// The natives of the API block's package-level functions: trace, getTimer and the class-alias read
// of describeType.

#include "api_glue.h"
#include "platform/os/Clocks.h"
#include "platform/os/TimingJitter.h"
#include "player/vm/PlayerToplevel.h"
#include "vm/bytearray/ObjectEncodingClass.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/TextWriter.h"
#include "vm/core/VmCore.h"

namespace vexcore {

void Global_trace(MethodEnv* env, ScriptObject* /*global*/, Atom* rest, int32_t restCount) {
    VmCore& core = *env->core();
    TextWriter& console = core.console();
    for (int32_t i = 0; i < restCount; ++i) {
        if (i > 0) console.writeCString(" ");
        // UTF-8 of the whole string, so that surrogate pairs become one character.
        const StringUtf8Buffer text(core.atomToString(rest[i]));
        console.writeBytes(text.data(), static_cast<std::size_t>(text.length()));
    }
    console.writeCString("\n");
}

int32_t Global_lumio_utils_getTimer(MethodEnv* env, ScriptObject* /*global*/) {
    // The clock reading sits at a random point of the core's timing jitter, so that scripts cannot
    // time an operation finer than the jitter.
    uint32_t before = 0;
    uint32_t after = 0;
    if (const uint32_t jitter = env->core()->timingJitterMicros(); jitter != 0) platform::randomDelaySplit(jitter, before, after);
    platform::spinWaitTicks(before);
    // A player's toplevel counts from its creation; other hosts' toplevels from the interval clock's origin.
    const auto* toplevel = dynamic_cast<const lumio::PlayerToplevel*>(env->toplevel());
    const int32_t millis = toplevel != nullptr ? toplevel->millisSinceCreation() : platform::getTimerMillis();
    platform::spinWaitTicks(after);
    return millis;
}

String* Global_getAliasName(MethodEnv* env, ScriptObject* /*global*/, Atom value) {
    if (!isObjectAtom(value)) return nullptr;
    ScriptObject* object = atomObject(value);
    // A class answers for its instances.
    ClassClosure* cls = object->asClassClosure();
    const Traits* traits = cls != nullptr ? cls->instanceTable()->traits() : object->traits();
    return ObjectEncodingClass::of(*env->toplevel()).aliases().aliasOf(traits);
}

}  // namespace vexcore
