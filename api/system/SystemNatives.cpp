// The native half of lumio.system::System: memory figures from the heap and the process, exits,
// collection requests and the clipboard shortcut.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "api_glue.h"
#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContext.h"
#include "net/security/SecurityDomain.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/os/VirtualMemory.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/core/ProcessGlobals.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerCodeContext.h"
#include "player/vm/PlayerVmCore.h"
#include "api/system/CallingPlayer.h"
#include "platform/host/HostClipboard.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/runtime/Toplevel.h"
#include "vm/workers/Aggregate.h"
#include "vm/workers/WorkerContext.h"
#include "vm/xml/XMLNode.h"
#include "vm/xml/XMLObject.h"

namespace vexcore {

namespace {

constexpr double kSystemPageBytes = 4096;

// Whether the calling code's sandbox is trusted or the application's; SecurityError 2000 when no
// script code runs.
bool systemCallerPrivileged(MethodEnv* env) {
    const lumio::SecurityContext& context = lumio::native::securityContext(*env->toplevel());
    const lumio::SecurityDomain* realm = context.getRealm(lumio::SecurityContext::Realm::kActive);
    return realm != nullptr && (realm->isTrusted() || realm->isApplicationSandbox());
}

// Whether the movie code on the call stack is the application's content (its privileged context, or
// the application or runtime sandbox) or trusted. Engine code that no movie's code called (a timer
// running a function it was handed) acts for no one.
bool systemCallerIsApplication(MethodEnv* env) {
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    const lumio::PlayerCodeContext* caller = core != nullptr ? core->callingMovieCodeContext() : nullptr;
    const lumio::SecurityContext* context = caller != nullptr ? caller->securityContext() : nullptr;
    if (context == nullptr) return false;
    const lumio::SecurityDomain* realm = context->getRealm(lumio::SecurityContext::Realm::kActive);
    return lumio::native::isApplicationContext(*context) || (realm != nullptr && realm->isTrusted());
}

}  // namespace

double System_static_get_totalMemoryNumber(MethodEnv* env, ClassClosure* /*cls*/) {
    return static_cast<double>(env->core()->gc()->heap().handedOutPages()) * kSystemPageBytes;
}

double System_static_get_freeMemory(MethodEnv* env, ClassClosure* /*cls*/) {
    const pelgc::GCHeap& heap = env->core()->gc()->heap();
    const size_t committed = heap.heapPages();
    const size_t inUse = heap.handedOutPages();
    return committed > inUse ? static_cast<double>(committed - inUse) * kSystemPageBytes : 0;
}

double System_static_get_privateMemory(MethodEnv* /*env*/, ClassClosure* /*cls*/) {
    return static_cast<double>(platform::processPrivatePages()) * static_cast<double>(platform::systemPageSize());
}

bool System_static_get_useCodePage(MethodEnv* env, ClassClosure* /*cls*/) {
    const lumio::CorePlayer* player = lumio::system_services::callingPlayer(env);
    return player != nullptr && player->useCodePage;
}

void System_static_set_useCodePage(MethodEnv* env, ClassClosure* /*cls*/, bool value) {
    if (lumio::CorePlayer* player = lumio::system_services::callingPlayer(env)) player->useCodePage = value;
}

// The master player's exit ends the calling script and asks the host to end the run with the code: the
// process ends once the host has closed the player and its VM, in the order of any run's end, never from
// inside the script with the player, the VM and the thread's collector state still in use.
void System_static_exit(MethodEnv* env, ClassClosure* /*cls*/, uint32_t code) {
    lumio::CorePlayer* player = lumio::system_services::callingPlayer(env);
    WorkerContext* worker = env->core()->workerContext();
    if (player != nullptr && !player->isMaster() && worker != nullptr) {
        // A worker's exit ends the worker and, with it, the calling script for good.
        (void)worker->group().terminate(worker->id(), env->core());
        static_cast<lumio::PlayerVmCore*>(env->core())->terminateScript();
    }
    if (std::getenv("LUMIO_ENABLE_EXIT") == nullptr) {
        env->toplevel()
            ->errorClassById(BuiltinClassId::SecurityError)
            .throwError(lumio::playerError(lumio::PlayerError::SystemExitAvailableStandalone));
    }
    std::fflush(nullptr);
    // Only the master player's status reaches the host: without one the process ends here.
    if (player == nullptr || !player->isMaster()) std::exit(static_cast<int>(code));
    player->requestExit(static_cast<int32_t>(code));
    static_cast<lumio::PlayerVmCore*>(env->core())->terminateScriptsForExit();
}

// Trusted code and the application's content may ask for a collection, and any code while the runtime
// permits debugging; others are ignored.
void System_static_gc(MethodEnv* env, ClassClosure* /*cls*/) {
    const lumio::CorePlayer* player = lumio::system_services::callingPlayer(env);
    const bool debugging = player != nullptr && player->globals().debuggingPermitted;
    if (debugging || systemCallerIsApplication(env)) {
        env->core()->gc()->requestCollection();
    }
}

void System_static_pauseForGCIfCollectionImminent(MethodEnv* env, ClassClosure* /*cls*/, double imminence) {
    constexpr double kDefaultImminence = 0.75;
    const double clamped = std::isnan(imminence) ? kDefaultImminence : std::fmin(std::fmax(imminence, 0.25), 1.0);
    env->core()->gc()->collectIfImminent(clamped);
}

void System_static_disposeXML(MethodEnv* /*env*/, ClassClosure* /*cls*/, Atom node) {
    if (XMLObject* xml = XMLObject::fromAtom(node)) xml->node()->dispose();
}

// Only the master player acts. Code of an untrusted sandbox may set the clipboard only while a user's
// input is handled (IllegalOperationError 2176 otherwise). The text goes to the host's clipboard.
void System_static_setClipboard(MethodEnv* env, ClassClosure* /*cls*/, String* text) {
    const lumio::CorePlayer* player = lumio::system_services::callingPlayer(env);
    if (player == nullptr || !player->isMaster()) return;
    if (text == nullptr) env->toplevel()->throwTypeErrorNullParameter("text");
    if (!player->isUserInitiatedContext(systemCallerPrivileged(env))) {
        env->toplevel()->throwIllegalOperationError(lumio::playerError(lumio::PlayerError::CertainActionsSuchThose));
    }
    const StringUtf8Buffer utf8(text);
    host::hostClipboard().setText(std::string(utf8.data(), static_cast<size_t>(utf8.length())));
}

}  // namespace vexcore
