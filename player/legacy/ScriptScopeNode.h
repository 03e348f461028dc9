#pragma once

#include <cstdint>

#include "platform/gc/GCMember.h"
#include "platform/gc/RCObject.h"

namespace lumio {

class ScriptObject;
class ScriptObjectHandle;
class ScriptThread;

// One link of a legacy function's scope chain. It keeps its scope object alive by one count for as long
// as the node lives (given back even when the object was torn down meanwhile), and resolves the scope
// through the object's handle, which finds a replaced timeline by its path.
class ScriptScopeNode : public pelgc::RCObject {
public:
    // Chains stop growing at this many nodes.
    static constexpr uint32_t kMaxChain = 16;

    // A node for the scope in front of next; a chain of kMaxChain nodes or more is answered unchanged.
    [[nodiscard]] static ScriptScopeNode* create(ScriptObject& scope, ScriptScopeNode* next);
    // The first timeline along the chain, other than the global pseudo-movie; null when none.
    [[nodiscard]] static ScriptThread* firstTimeline(const ScriptScopeNode* node);

    ~ScriptScopeNode() override;
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] ScriptObjectHandle* handle() const { return handle_.get(); }
    [[nodiscard]] ScriptScopeNode* next() const { return next_.get(); }

private:
    ScriptScopeNode(ScriptObject& scope, ScriptScopeNode* next);

    pelgc::GCMember<ScriptObject> scope_;
    pelgc::GCMember<ScriptObjectHandle, pelgc::MemberCounting::kNever> handle_;
    pelgc::GCMember<ScriptScopeNode> next_;
};

}  // namespace lumio
