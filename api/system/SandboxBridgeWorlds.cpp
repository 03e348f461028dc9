// The script worlds the sandbox bridge copies values between: each toplevel is one, and a world is
// named by any object of it. Copies are read back in the destination world's own Security class, so
// that what arrives is made of that world's classes and prototypes.
#include "api/system/SandboxBridgeWorlds.h"

#include "api_glue.h"
#include "net/security/SecurityContext.h"
#include "player/core/ApiClassTable.h"
#include "player/core/EngineHost.h"
#include "player/vm/PlayerCodeContext.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/core/CallFrame.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/DomainEnv.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/MethodFrameInfo.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

Toplevel& callerToplevel(lumio::PlayerVmCore& core) {
    const lumio::PlayerCodeContext* caller = core.callingMovieCodeContext();
    Toplevel* toplevel = caller != nullptr && caller->domainEnv() != nullptr ? caller->domainEnv()->toplevel() : nullptr;
    return toplevel != nullptr ? *toplevel : core.runningToplevel();
}

namespace {

// The security context whose code a toplevel runs: its own code context's, the application's without
// one.
const lumio::SecurityContext& toplevelSecurity(lumio::PlayerVmCore& core, const Toplevel& toplevel) {
    // Every toplevel of a player core is a PlayerToplevel.
    const lumio::PlayerCodeContext* code = static_cast<const lumio::PlayerToplevel&>(toplevel).codeContext();
    return code != nullptr && code->securityContext() != nullptr ? *code->securityContext() : core.securityContext();
}

}  // namespace

bool askingFunctionCalledByEngineCode(VmCore& core) {
    MethodFrameInfo& methods = core.callStack().methodFrames();
    bool askingPassed = false;
    for (const CallFrame* frame = core.innermostFrame(); frame != nullptr; frame = frame->previous()) {
        const MethodEnv* method = frame->methodEnv();
        if (!askingPassed) {
            askingPassed = method != nullptr;
            continue;
        }
        const CodeContext* context = frame->codeContext();
        if (context == nullptr) {
            if (method == nullptr || methods.isBuiltin(method)) continue;
            context = methods.codeContext(method);
        }
        // Every code context of a player's core is a PlayerCodeContext.
        return context == nullptr || !static_cast<const lumio::PlayerCodeContext*>(context)->isMovieCode();
    }
    return false;
}

// The Security class of the toplevel that owns world, or null when world is no object.
Atom Security_static__worldSecurity(MethodEnv* env, ClassClosure* /*cls*/, Atom world) {
    if (!isObjectAtom(world)) return kNullObjectAtom;
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    // Every toplevel of a player core is a Toplevel.
    const auto* owner = static_cast<const Toplevel*>(&atomObject(world)->toplevel());
    ClassClosure* security = core.engineHost().apiClassesOf(owner).get(lumio::ApiClass::Security);
    return security != nullptr ? security->toAtom() : kNullObjectAtom;
}

// Whether world belongs to the calling movie code's own toplevel, or to one whose code its security
// context may script: only then may that code have values copied there.
bool Security_static__callerMayReach(MethodEnv* env, ClassClosure* /*cls*/, Atom world) {
    if (!isObjectAtom(world)) return false;
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    const auto& target = static_cast<const Toplevel&>(atomObject(world)->toplevel());
    if (&target == &callerToplevel(core)) return true;
    return lumio::SecurityContext::canAccess(core.callerSecurityContext(), &toplevelSecurity(core, target), false);
}

bool Security_static__calledByEngineCode(MethodEnv* env, ClassClosure* /*cls*/) {
    return askingFunctionCalledByEngineCode(*env->core());
}

}  // namespace vexcore
