// The native methods of MessageChannel.
#include "api_glue.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"
#include "api/system/MessageChannelObject.h"
#include "api/system/MessageItems.h"
#include "vm/workers/PlayerErrorIds.h"
#include "vm/workers/WorkerContext.h"

namespace vexcore {

namespace {

// IOError 3738 for the use of a closed channel, except in a background worker that is being stopped
// (its script is about to end anyway).
void raiseIfChannelClosed(MethodEnv* env) {
    // The status is not tested here; callers do that first. This can return without raising, so
    // the code after a call must cope with a channel that is not open. The primordial worker, or a
    // core without a worker context, gets the error regardless.
    WorkerContext* caller = env->core()->workerContext();
    if (caller != nullptr && !caller->isPrimordial() && caller->isTerminateRequested()) return;
    env->toplevel()->throwIOError(playerError(PlayerErrorId::ChannelClosed));
}

// The channel of an object made by script code: one that is closed and has no ends.
ChannelState* boundChannelOf(MethodEnv* env, MessageChannelObject* self) {
    // Callers dereference the result at once and rely on this throw to end the call.
    if (self->channel() == nullptr) env->toplevel()->throwIOError(playerError(PlayerErrorId::ChannelClosed));
    return self->channel();
}

}  // namespace

void MessageChannel_send(MethodEnv* env, MessageChannelObject* self, Atom value, int32_t queueLimit) {
    Toplevel& toplevel = *env->toplevel();
    // The direction is tested before the channel, so using the wrong end reports an argument error
    // and not a closed channel.
    if (!self->isSender()) toplevel.throwArgumentError(playerError(PlayerErrorId::ChannelNotSender));
    ChannelState& channel = *boundChannelOf(env, self);
    // A closing channel already refuses sends, whereas receive refuses only a closed one.
    if (channel.status() != ChannelStatus::kOpen) raiseIfChannelClosed(env);
    // The item is built through a callback, which leaves it to the channel when to convert the
    // value.
    const ChannelState::SendResult result = channel.send(env->core()->workerContext(), queueLimit, [&] {
        return MessageItems::makeItem(toplevel, value);
    });
    // The status is read again because the channel may have stopped being open during the send. A
    // message not delivered on a channel that is still open ends without an error.
    if (result == ChannelState::SendResult::kNotDelivered && channel.status() != ChannelStatus::kOpen) {
        raiseIfChannelClosed(env);
    }
}

Atom MessageChannel_receive(MethodEnv* env, MessageChannelObject* self, bool blockUntilReceived) {
    Toplevel& toplevel = *env->toplevel();
    if (!self->isReceiver()) toplevel.throwArgumentError(playerError(PlayerErrorId::ChannelNotReceiver));
    ChannelState& channel = *boundChannelOf(env, self);
    if (channel.status() == ChannelStatus::kClosed) raiseIfChannelClosed(env);
    std::unique_ptr<SharedItem> item = channel.receive(env->core()->workerContext(), blockUntilReceived);
    if (item != nullptr) return item->toAtom(toplevel);
    // A blocking wait can end empty because the channel closed meanwhile, and that raises. An
    // empty non-blocking call returns undefined.
    if (blockUntilReceived && channel.status() == ChannelStatus::kClosed) raiseIfChannelClosed(env);
    return kUndefinedAtom;
}

bool MessageChannel_get_messageAvailable(MethodEnv* /*env*/, MessageChannelObject* self) {
    return self->channel() != nullptr && self->channel()->messageAvailable();
}

String* MessageChannel_get_state(MethodEnv* env, MessageChannelObject* self) {
    // An object without a channel reads as closed, matching the error boundChannelOf raises for
    // it.
    const ChannelStatus status = self->channel() != nullptr ? self->channel()->status() : ChannelStatus::kClosed;
    switch (status) {
        case ChannelStatus::kOpen:
            return env->core()->internConstantStringLatin1("open");
        case ChannelStatus::kClosing:
            return env->core()->internConstantStringLatin1("closing");
        case ChannelStatus::kClosed:
            break;
    }
    return env->core()->internConstantStringLatin1("closed");
}

void MessageChannel_close(MethodEnv* /*env*/, MessageChannelObject* self) {
    // Closing an object without a channel does nothing and, unlike send and receive, raises no
    // error.
    if (self->channel() != nullptr) self->channel()->close();
}

}  // namespace vexcore
