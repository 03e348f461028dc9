// The native methods of Worker and WorkerDomain.
#include "api_glue.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"
#include "vm/workers/Aggregate.h"
#include "vm/workers/ChannelState.h"
#include "api/system/MessageChannelObject.h"
#include "api/system/MessageItems.h"
#include "vm/workers/PlayerErrorIds.h"
#include "api/system/WorkerObject.h"

#include <string_view>

namespace vexcore {

namespace {

// The worker the calling script runs in; null outside every worker group.
WorkerContext* callingWorkerOf(MethodEnv* env) { return env->core()->workerContext(); }

std::string_view sharedPropertyKeyBytes(const StringUtf8Buffer& key) {
    return {key.data(), static_cast<std::size_t>(key.length())};
}

// What scripts see of a worker's state: the states before running read "new", the ones while running
// (termination requested included) "running", every end "terminated"; a Worker without a worker "aborted".
const char* workerStateName(const WorkerContext* context, WorkerState state) {
    if (context == nullptr) return "aborted";
    switch (state) {
        case WorkerState::kCreated:
        case WorkerState::kStarted:
        case WorkerState::kBooting:
            return "new";
        case WorkerState::kRunning:
        case WorkerState::kTerminationRequested:
            return "running";
        default:
            return "terminated";
    }
}

}  // namespace

// ---- Worker ------------------------------------------------------------------------------------------------

bool Worker_static_get_isSupported(MethodEnv* env, ClassClosure* /*cls*/) { return callingWorkerOf(env) != nullptr; }

Atom Worker_static_get_current(MethodEnv* env, ClassClosure* /*cls*/) {
    WorkerContext* context = callingWorkerOf(env);
    WorkerObject* object = context != nullptr ? WorkerObject::objectFor(*env->toplevel(), *context) : nullptr;
    return object != nullptr ? object->toAtom() : kNullObjectAtom;
}

bool Worker_get_isPrimordial(MethodEnv* /*env*/, WorkerObject* self) {
    return self->context() != nullptr && self->context()->isPrimordial();
}

String* Worker_internalGetState(MethodEnv* env, WorkerObject* self) {
    WorkerContext* context = self->context();
    const WorkerState state = context != nullptr ? context->group().stateOf(*context) : WorkerState::kCreated;
    return env->core()->internConstantStringLatin1(workerStateName(context, state));
}

void Worker_start(MethodEnv* env, WorkerObject* self) {
    WorkerContext* context = self->context();
    if (context == nullptr) return;
    Toplevel* toplevel = env->toplevel();
    Aggregate& group = context->group();
    if (context->hasFailed()) toplevel->throwIllegalOperationError(ErrorId::WorkerFailedAndCannotBeStarted);
    if (group.stateOf(*context) != WorkerState::kCreated) {
        toplevel->throwIllegalOperationError(ErrorId::WorkerAlreadyStarted);
    }
    WorkerContext* caller = callingWorkerOf(env);
    if (caller == nullptr || context->parentId() != caller->id()) {
        toplevel->throwIllegalOperationError(ErrorId::WorkerIllegalCallToStart);
    }
    // The worker gets its own copy of the code; the object lets the bytes go.
    if (ByteArrayObject* bytes = self->byteCode()) context->setCode(bytes->array().data(), bytes->array().length());
    self->setByteCode(nullptr);
    // A thread that cannot be started leaves the worker failed (a later start raises 1512).
    (void)group.startWorker(*context);
}

bool Worker_terminate(MethodEnv* env, WorkerObject* self) {
    WorkerContext* context = self->context();
    Toplevel* toplevel = env->toplevel();
    if (context != nullptr && context->isPrimordial()) {
        toplevel->throwIllegalOperationError(playerError(PlayerErrorId::WorkerTerminateOnlyBackground));
    }
    if (context == nullptr) return false;
    switch (context->group().terminate(context->id(), env->core())) {
        case Aggregate::TerminateResult::kSelfTerminated:
            // A worker that terminates itself ends its script at once.
            toplevel->throwError(ErrorId::WorkerTerminated);
        case Aggregate::TerminateResult::kTerminated:
            return true;
        case Aggregate::TerminateResult::kNotTerminated:
            break;
    }
    return false;
}

void Worker_internalSetSharedProperty(MethodEnv* env, WorkerObject* self, String* key, Atom value) {
    WorkerContext* context = self->context();
    if (context == nullptr) return;
    std::unique_ptr<SharedItem> item = MessageItems::makeItem(*env->toplevel(), value);
    StringUtf8Buffer keyText(key);
    context->setSharedProperty(sharedPropertyKeyBytes(keyText), std::move(item));
}

Atom Worker_internalGetSharedProperty(MethodEnv* env, WorkerObject* self, String* key) {
    WorkerContext* context = self->context();
    if (context == nullptr) return kUndefinedAtom;
    StringUtf8Buffer keyText(key);
    Toplevel& toplevel = *env->toplevel();
    // Every read makes a new value in the calling worker (the store stays locked meanwhile).
    return context->visitSharedProperty(sharedPropertyKeyBytes(keyText), [&](SharedItem* item) {
        return item != nullptr ? item->toAtom(toplevel) : kUndefinedAtom;
    });
}

Atom Worker_createMessageChannel(MethodEnv* env, WorkerObject* self, Atom receiver) {
    Toplevel& toplevel = *env->toplevel();
    // The argument arrives coerced to Worker: an object of that class, or null.
    if (!isObjectAtom(receiver)) toplevel.throwArgumentError(ErrorId::ParameterNull, "receiver");
    const WorkerContext* receiverContext = static_cast<WorkerObject*>(atomObject(receiver))->context();
    const int32_t senderId = self->context() != nullptr ? self->context()->id() : 0;
    const int32_t receiverId = receiverContext != nullptr ? receiverContext->id() : 0;
    FixedHeapRef<ChannelState> channel(new ChannelState(senderId, receiverId));
    MessageChannelObject* object = MessageChannelObject::objectFor(toplevel, *channel);
    return object != nullptr ? object->toAtom() : kNullObjectAtom;
}

// ---- WorkerDomain ------------------------------------------------------------------------------------------

bool WorkerDomain_static_get_isSupported(MethodEnv* env, ClassClosure* /*cls*/) { return callingWorkerOf(env) != nullptr; }

Atom WorkerDomain_createWorker(MethodEnv* env, ScriptObject* /*self*/, Atom code, bool /*giveAppPrivileges*/) {
    Toplevel& toplevel = *env->toplevel();
    WorkerContext* caller = callingWorkerOf(env);
    if (caller == nullptr) return kNullObjectAtom;
    ByteArrayObject* bytes = ByteArrayObject::fromAtom(code);
    if (bytes == nullptr) toplevel.throwArgumentError(ErrorId::ParameterNull, "lmv");
    // Null while the group shuts down.
    FixedHeapRef<WorkerContext> context = caller->group().newWorker(caller);
    if (!context) return kNullObjectAtom;
    WorkerObject* object = WorkerObject::objectFor(toplevel, *context);
    if (object == nullptr) return kNullObjectAtom;
    object->setByteCode(bytes);
    return object->toAtom();
}

Atom WorkerDomain_internalListWorkers(MethodEnv* env, ScriptObject* /*self*/) {
    Toplevel& toplevel = *env->toplevel();
    // Each object goes into the (collected) array as soon as it is made.
    ScriptObject* workers = toplevel.newArray(nullptr, 0);
    if (WorkerContext* caller = callingWorkerOf(env)) {
        uint32_t count = 0;
        for (FixedHeapRef<WorkerContext>& context : caller->group().runningWorkers()) {
            if (WorkerObject* object = WorkerObject::objectFor(toplevel, *context)) {
                workers->setUintProperty(count++, object->toAtom());
            }
        }
    }
    return workers->toAtom();
}

}  // namespace vexcore
