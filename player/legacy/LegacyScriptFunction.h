#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "player/legacy/ScriptObject.h"

namespace lumio {

class NodeTimeline;
class RefCountedBlock;
class ScriptPlayer;
class ScriptScopeNode;

// A function defined by legacy action code: its definition record in the movie data (read again at
// each call), the scope chain it was defined in, the clip whose code defined it and whether its calls
// need an activation object. The movie is held through its counted handle: once it is gone, the code
// is gone and the function can no longer be called.
class LegacyScriptFunction final : public ScriptObject {
public:
    // A new function, an instance of the global "Function". code is the definition's action code;
    // available counts the bytes from there to the end of the data. movie may be null for code the
    // caller keeps alive itself.
    [[nodiscard]] static LegacyScriptFunction* create(LegacyRuntime& runtime, ScriptPlayer* movie, const uint8_t* code,
                                                      std::size_t available, ScriptScopeNode* definingScope,
                                                      NodeTimeline* definingClip, bool needsActivationObject);
    ~LegacyScriptFunction() override;
    bool trace(pelgc::GC* gc, std::size_t cursor) override;
    [[nodiscard]] bool isFunction() const override { return true; }

    // The definition record, or null once its movie has gone.
    [[nodiscard]] const uint8_t* code() const;
    [[nodiscard]] std::size_t available() const { return available_; }
    [[nodiscard]] ScriptScopeNode* definingScope() const { return definingScope_.get(); }
    [[nodiscard]] NodeTimeline* definingClip() const { return definingClip_.get(); }
    [[nodiscard]] bool needsActivationObject() const { return needsActivationObject_; }

private:
    LegacyScriptFunction(LegacyRuntime& runtime, ScriptPlayer* movie, const uint8_t* code, std::size_t available,
                         ScriptScopeNode* definingScope, NodeTimeline* definingClip, bool needsActivationObject);

    RefCountedBlock* movie_ = nullptr;
    const uint8_t* code_;
    std::size_t available_;
    pelgc::GCMember<ScriptScopeNode> definingScope_;
    pelgc::GCMember<NodeTimeline> definingClip_;
    bool needsActivationObject_;
};

}  // namespace lumio
