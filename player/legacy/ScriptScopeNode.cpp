#include "player/legacy/ScriptScopeNode.h"

#include "platform/gc/GC.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectHandle.h"

namespace lumio {

ScriptScopeNode* ScriptScopeNode::create(ScriptObject& scope, ScriptScopeNode* next) {
    uint32_t length = 0;
    for (const ScriptScopeNode* node = next; node != nullptr; node = node->next()) {
        if (++length >= kMaxChain) return next;
    }
    scope.incrementRef();
    return new (scope.gc()) ScriptScopeNode(scope.getHandle(), next);
}

ScriptThread* ScriptScopeNode::firstTimeline(const ScriptScopeNode* node) {
    for (; node != nullptr; node = node->next()) {
        ScriptObject* object = node->handle()->resolve(0);
        ScriptThread* timeline = object != nullptr ? object->getClip() : nullptr;
        if (timeline != nullptr && !object->runtime().isGlobalPseudoMovie(*timeline)) return timeline;
    }
    return nullptr;
}

ScriptScopeNode::~ScriptScopeNode() {
    if (gc()->isDestroying()) return;
    // The scope object's count goes with the node (a torn-down object no longer has one to lose).
    if (ScriptObjectHandle* handle = handle_.get(); handle != nullptr && !gc()->diesInSweep(handle)) {
        if (ScriptObject* scope = handle->object()) pelgc::RCObject::decrementRef(scope);
    }
}

bool ScriptScopeNode::trace(pelgc::GC* gc, std::size_t) {
    handle_.trace(gc);
    next_.trace(gc);
    return false;
}

}  // namespace lumio
