#include "player/legacy/LegacyLocalConnectionListener.h"

#include "net/security/SandboxTypes.h"
#include "net/security/SecurityContext.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LocalConnectionMessage.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectHandle.h"
#include "player/legacy/SecurityContextScope.h"
#include "player/legacy/amf/Amf0Writer.h"

namespace lumio {

namespace {

// The sandbox of the object's context; an object without one is trusted as little as remote content.
int32_t sandboxTypeOf(const ScriptObject& object) {
    const SecurityContext* context = object.getSecurityContext();
    return context != nullptr ? context->sandboxType() : kSandboxRemote;
}

}  // namespace

LegacyLocalConnectionListener::LegacyLocalConnectionListener(ScriptObject& connection, const char* fullName)
    : LocalConnectionListener(sandboxTypeOf(connection)), name_(fullName) {
    targetHandle_ = connection.getHandle();
}

LegacyLocalConnectionListener::~LegacyLocalConnectionListener() {
    name_.clear();
    targetHandle_ = nullptr;
}

bool LegacyLocalConnectionListener::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    targetHandle_.trace(gc);
    return false;
}

ScriptObject* LegacyLocalConnectionListener::targetObject() const {
    const ScriptObjectHandle* handle = targetHandle_.get();
    return handle != nullptr ? handle->resolve(ScriptObjectHandle::kSkipAccessRule) : nullptr;
}

SecurityContext* LegacyLocalConnectionListener::inheritedSecurityContext() const {
    const ScriptObject* target = targetObject();
    return target != nullptr ? target->baseSecurityContext() : nullptr;
}

SecurityContext* LegacyLocalConnectionListener::securityContext() const {
    const ScriptObject* target = targetObject();
    return target != nullptr ? target->getSecurityContext() : nullptr;
}

void LegacyLocalConnectionListener::deliver(std::span<const uint8_t> message) {
    ScriptObject* target = targetObject();
    SecurityContext* context = securityContext();
    if (target == nullptr || context == nullptr) return;
    LegacyRuntime& runtime = target->runtime();
    // The message plays in the context the object inherits from its movie (its own when it has none);
    // the object's effective context decides whether it may.
    SecurityContext* inherited = inheritedSecurityContext();
    const SecurityContextScope scope(runtime, inherited != nullptr ? inherited : context);
    LocalConnectionMessage header;
    if (!parseLocalConnectionMessage(runtime, message, header)) return;
    if (decideLocalConnectionDelivery(runtime, *target, header, *context) != LocalConnectionVerdict::kDeliver) return;
    const std::span<const uint8_t> body = message.subspan(header.headerLength);
    invoke(header.methodName.c_str(), body.data(), static_cast<int32_t>(body.size()));
}

void LegacyLocalConnectionListener::invoke(const char* methodName, const uint8_t* body, int32_t length) {
    ScriptObject* target = targetObject();
    if (target == nullptr || methodName == nullptr || length < 0 || (body == nullptr && length != 0)) return;
    LegacyRuntime& runtime = target->runtime();
    LumioScriptStack* stack = runtime.actionStack();
    if (stack == nullptr) return;
    const uint32_t base = stack->top();
    // Every value read takes at least its marker byte, so the body's end ends the loop; a value the
    // reader cannot go on after ends it too.
    Amf0Writer reader(runtime, body, static_cast<size_t>(length), 0);
    while (reader.buffer().position() < static_cast<size_t>(length) && !reader.buffer().failed()) {
        Amf0Value value;
        (void)reader.serializeValue(value, false);
        stack->push(value.value);
    }
    // The call takes its first argument from the top, which is the value encoded last.
    const auto count = static_cast<int32_t>(stack->top() - base);
    (void)runtime.callFunctionAndFlush(target, nullptr, runtime.internName(methodName), count, false, nullptr, 0,
                                       LegacyCallKind::kPlain);
    stack->truncate(base);
}

}  // namespace lumio
