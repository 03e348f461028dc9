/*
 * Builds and searches chains of scope objects, with new nodes put in front. A node refers to its
 * scope twice: the counted field keeps the object alive, while the handle is what the search
 * resolves, so that a replaced timeline is still found.
 */
#include "player/legacy/ScriptScopeNode.h"

#include "platform/gc/GC.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectHandle.h"

namespace lumio {

ScriptScopeNode* ScriptScopeNode::create(ScriptObject& scope, ScriptScopeNode* next) {
    uint32_t length = 0;
    for (const ScriptScopeNode* node = next; node != nullptr; node = node->next()) {
        // A chain of 15 nodes grows to 16; at 16 the new scope is left out and the caller gets
        // next back.
        if (++length >= kMaxChain) return next;
    }
    return new (scope.gc()) ScriptScopeNode(scope, next);
}

ScriptScopeNode::ScriptScopeNode(ScriptObject& scope, ScriptScopeNode* next)
    : scope_(&scope), handle_(scope.getHandle()), next_(next) {}

ScriptThread* ScriptScopeNode::firstTimeline(const ScriptScopeNode* node) {
    for (; node != nullptr; node = node->next()) {
        // Flag 0 applies the access rule, so a scope the running script may not access is passed
        // over.
        ScriptObject* object = node->handle()->resolve(0);
        ScriptThread* timeline = object != nullptr ? object->getClip() : nullptr;
        if (timeline != nullptr && !object->runtime().isGlobalPseudoMovie(*timeline)) return timeline;
    }
    return nullptr;
}

// Defined here, where the scope field knows its object is counted: its destructor gives the count back.
ScriptScopeNode::~ScriptScopeNode() = default;

bool ScriptScopeNode::trace(pelgc::GC* gc, std::size_t) {
    scope_.trace(gc);
    handle_.trace(gc);
    next_.trace(gc);
    return false;
}

}  // namespace lumio
