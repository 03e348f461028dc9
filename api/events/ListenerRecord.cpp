#include "api/events/ListenerRecord.h"

#include "platform/gc/GC.h"
#include "platform/gc/GCWeakRef.h"
#include "vm/builtins/MethodClosure.h"
#include "vm/runtime/AotBridge.h"

namespace lumio {

using vexcore::AotBridge;
using vexcore::MethodClosure;

ListenerRecord::ListenerRecord(vexcore::ScriptObject* function, bool methodClosure, bool weak, pelgc::GCWeakRef* weakFunction,
                               vexcore::OneArgumentEntry directEntry, SecurityContext* securityContext,
                               ScriptPlayer* movie)
    : function_(function),
      methodClosure_(methodClosure),
      weak_(weak),
      directEntry_(directEntry),
      weakFunction_(weakFunction),
      securityContext_(securityContext),
      movie_(movie) {}

ListenerRecord* ListenerRecord::create(pelgc::GC* gc, vexcore::ScriptObject* listener, bool weak,
                                       SecurityContext* securityContext, ScriptPlayer* movie) {
    vexcore::MethodEnv* env = listener->functionCallEnv();
    const vexcore::OneArgumentEntry entry =
        env != nullptr ? AotBridge::oneArgumentEntry(env) : vexcore::OneArgumentEntry();
    if (MethodClosure* closure = listener->asMethodClosure()) {
        MethodClosure* held = weak ? closure->weaken() : closure;
        return new (gc) ListenerRecord(held, true, held->isWeak(), nullptr, entry, securityContext, movie);
    }
    if (weak) {
        return new (gc) ListenerRecord(nullptr, false, true, gc->getWeakRef(listener), entry, securityContext, movie);
    }
    return new (gc) ListenerRecord(listener, false, false, nullptr, entry, securityContext, movie);
}

bool ListenerRecord::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    function_.trace(gc);
    gc->traceObject(weakFunction_);
    return false;
}

vexcore::ScriptObject* ListenerRecord::weakLiveFunction() const {
    if (weakFunction_ != nullptr) return weakFunction_->get<vexcore::ScriptObject>();
    return static_cast<MethodClosure*>(function_.get())->isReceiverAlive() ? function_.get() : nullptr;
}

void ListenerRecord::callOtherwise(vexcore::ScriptObject& function, vexcore::Atom receiver, vexcore::ScriptObject& event) const {
    // Reached with a direct entry that accepts the event only for a method closure.
    if (methodClosure_ && directEntry_.exists() && directEntry_.accepts(event)) {
        directEntry_.callTimed(static_cast<MethodClosure&>(function).savedReceiver(), event);
        return;
    }
    vexcore::Atom argv[2] = {receiver, event.toAtom()};
    (void)function.callTimed(1, argv);
}

bool ListenerRecord::matches(vexcore::ScriptObject* listener) const {
    vexcore::ScriptObject* live = liveFunction();
    if (live == nullptr) return false;
    MethodClosure* liveClosure = live->asMethodClosure();
    MethodClosure* listenerClosure = listener->asMethodClosure();
    if (liveClosure != nullptr && listenerClosure != nullptr) return MethodClosure::equals(liveClosure, listenerClosure);
    return live == listener;
}

uint64_t ListenerRecord::identityHash() const {
    vexcore::ScriptObject* live = liveFunction();
    return live != nullptr ? identityHashOf(live) : 0;
}

uint64_t ListenerRecord::identityHashOf(vexcore::ScriptObject* listener) {
    if (MethodClosure* closure = listener->asMethodClosure()) return MethodClosure::hashCode(closure);
    return reinterpret_cast<uintptr_t>(listener);
}

}  // namespace lumio
