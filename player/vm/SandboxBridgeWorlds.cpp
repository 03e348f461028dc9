// The script worlds the sandbox bridge copies values between: each toplevel is one, and a world is
// named by any object of it. Copies are read back in the destination world's own Security class, so
// that what arrives is made of that world's classes and prototypes.
#include "api_glue.h"
#include "player/core/ApiClassTable.h"
#include "player/core/EngineHost.h"
#include "player/vm/PlayerCodeContext.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/DomainEnv.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

// The Security class of the toplevel that owns world, or null when world is no object.
Atom Security_static__worldSecurity(MethodEnv* env, ClassClosure* /*cls*/, Atom world) {
    if (!isObjectAtom(world)) return kNullObjectAtom;
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    // Every toplevel of a player core is a Toplevel.
    const auto* owner = static_cast<const Toplevel*>(&atomObject(world)->toplevel());
    ClassClosure* security = core.engineHost().apiClassesOf(owner).get(lumio::ApiClass::Security);
    return security != nullptr ? security->toAtom() : kNullObjectAtom;
}

// An object naming the world of the movie code that called in (the running code's when no movie
// code runs): its toplevel's global object.
Atom LoaderInfo_static__callerWorld(MethodEnv* env, ClassClosure* /*cls*/) {
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    const lumio::PlayerCodeContext* caller = core.callingMovieCodeContext();
    Toplevel* toplevel = caller != nullptr && caller->domainEnv() != nullptr ? caller->domainEnv()->toplevel() : nullptr;
    if (toplevel == nullptr) toplevel = &core.runningToplevel();
    ScriptObject* global = toplevel->global();
    return global != nullptr ? global->toAtom() : kNullObjectAtom;
}

}  // namespace vexcore
