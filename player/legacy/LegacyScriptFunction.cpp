/*
 * Creates script function objects and ties them to the movie that holds their code. create()
 * allocates on the runtime's collected heap, sets both security contexts and then registers the
 * object and its class. The scope and clip are kept alive by tracing, the movie's handle by a
 * reference count, and code() checks that handle on each call.
 */
#include "player/legacy/LegacyScriptFunction.h"

#include "display/list/NodeTimeline.h"
#include "platform/gc/GC.h"
#include "base/containers/RefCountedBlock.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptScopeNode.h"
#include "player/movie/ScriptPlayer.h"

namespace lumio {

LegacyScriptFunction* LegacyScriptFunction::create(LegacyRuntime& runtime, ScriptPlayer* movie, const uint8_t* code,
                                                   std::size_t available, ScriptScopeNode* definingScope,
                                                   NodeTimeline* definingClip, bool needsActivationObject) {
    auto* function = new (&runtime.gc())
        LegacyScriptFunction(runtime, movie, code, available, definingScope, definingClip, needsActivationObject);
    function->setBaseSecurityContext(runtime.currentSecurityContext());
    function->setOwnSecurityContext(runtime.effectiveSecurityContext());
    runtime.objectCreated(*function);
    (void)runtime.setClassByName(*function, "Function", kFromVersion6);
    return function;
}

LegacyScriptFunction::LegacyScriptFunction(LegacyRuntime& runtime, ScriptPlayer* movie, const uint8_t* code,
                                           std::size_t available, ScriptScopeNode* definingScope,
                                           NodeTimeline* definingClip, bool needsActivationObject)
    : ScriptObject(runtime, kMinCapacity),
      code_(code),
      available_(available),
      definingScope_(definingScope),
      definingClip_(definingClip),
      needsActivationObject_(needsActivationObject) {
    if (movie != nullptr) {
        movie_ = movie->getHandle();
        movie_->addRef();
    }
}

LegacyScriptFunction::~LegacyScriptFunction() {
    // The count is dropped before the early return, because the collector doesn't manage the
    // handle and it would leak when the whole heap is destroyed.
    if (movie_ != nullptr) movie_->release();
    if (gc()->isDestroying()) return;
    definingScope_ = nullptr;
    definingClip_ = nullptr;
}

bool LegacyScriptFunction::trace(pelgc::GC* gc, std::size_t cursor) {
    (void)ScriptObject::trace(gc, cursor);
    // Both members must be reported here, or the collector could free a scope or clip still in
    // use.
    definingScope_.trace(gc);
    definingClip_.trace(gc);
    return false;
}

const uint8_t* LegacyScriptFunction::code() const {
    // The handle outlives its player, so a null target means code_ may dangle. Without a movie the
    // pointer is returned untested. available() keeps its old count, so test this result first.
    if (movie_ != nullptr && movie_->target() == nullptr) return nullptr;
    return code_;
}

}  // namespace lumio
