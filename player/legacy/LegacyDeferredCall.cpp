/*
 * Parks one legacy call between its request and a later run. The constructor pops the arguments
 * off the script stack into an array in system memory with a collector root of its own, run pushes
 * them back and repeats the call with the same parameters, and the destructor returns the held
 * counts and the memory. The runtime can be gone before either, so both ask LegacyRuntime::isLive
 * first.
 */
#include "player/legacy/LegacyDeferredCall.h"

#include <algorithm>
#include <new>

#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LumioScriptStack.h"
#include "player/legacy/ScriptObject.h"

namespace lumio {

namespace {

ScriptObject* objectOf(ScriptAtom value) { return value.hasPayload() ? value.objectValue() : nullptr; }

}  // namespace

LegacyDeferredCall::LegacyDeferredCall(LegacyRuntime& runtime, ScriptObject* thisObject, ScriptThread* targetClip,
                                       ScriptAtom name, int32_t argumentCount, bool construct,
                                       ScriptObject* functionObject, uint32_t lookupFlags, LumioScriptStack& stack)
    : DeferredCall(Kind::LegacyFunction),
      pelgc::GCRoot(&runtime.gc()),
      runtime_(&runtime),
      targetClip_(targetClip),
      argumentCount_(std::clamp<int32_t>(argumentCount, 0, static_cast<int32_t>(stack.top()))),
      construct_(construct),
      lookupFlags_(lookupFlags) {
    thisObject_.assign(objectAtom(thisObject));
    functionObject_.assign(objectAtom(functionObject));
    name_.assign(name);
    // Both array pointers stay null here, which the destructor takes as nothing to free.
    if (argumentCount_ == 0) return;
    const std::size_t bytes = sizeof(RCScriptAtom) * static_cast<std::size_t>(argumentCount_);
    arguments_ = static_cast<RCScriptAtom*>(pelgc::systemAlloc(bytes));
    // The elements are constructed before the root covers their memory, so the collector finds
    // valid values in it.
    for (int32_t i = 0; i < argumentCount_; ++i) new (&arguments_[i]) RCScriptAtom();
    argumentsRoot_ = new pelgc::GCRoot(&runtime.gc(), arguments_, bytes);
    for (int32_t i = 0; i < argumentCount_; ++i) arguments_[i].assign(stack.pop());
}

LegacyDeferredCall::~LegacyDeferredCall() {
    // Without the runtime its objects are gone or going with their heap: only the memory is given back.
    const bool live = LegacyRuntime::isLive(runtime_);
    if (arguments_ != nullptr) {
        // The root goes before the memory it covers is freed.
        delete argumentsRoot_;
        for (int32_t i = 0; live && i < argumentCount_; ++i) arguments_[i].release();
        pelgc::systemFree(arguments_);
    }
    if (live) {
        thisObject_.release();
        functionObject_.release();
        name_.release();
    }
    targetClip_ = nullptr;
}

void LegacyDeferredCall::run(int32_t) {
    LumioScriptStack* stack = LegacyRuntime::isLive(runtime_) ? runtime_->actionStack() : nullptr;
    if (stack == nullptr) return;
    // Taken below the arguments, so that the truncate drops the result as well as arguments an
    // aborted call leaves behind.
    const uint32_t base = stack->top();
    pushArguments(*stack);
    (void)runtime_->callFunctionAndFlush(thisObject(), targetClip_, name_, argumentCount_, construct_,
                                         functionObject(), lookupFlags_, LegacyCallKind::kPlain);
    stack->truncate(base);
}

void LegacyDeferredCall::pushArguments(LumioScriptStack& stack) const {
    // With arguments a, b, c the pushes are c, b, a, so a is popped first.
    for (int32_t i = argumentCount_ - 1; i >= 0; --i) stack.push(arguments_[i]);
}

ScriptObject* LegacyDeferredCall::thisObject() const { return objectOf(thisObject_); }

ScriptObject* LegacyDeferredCall::functionObject() const { return objectOf(functionObject_); }

}  // namespace lumio
