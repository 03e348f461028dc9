#pragma once

#include <cstdint>
#include <optional>

#include "platform/gc/GCObject.h"

namespace lumio {

class SObject;

// What the display tree and the player's timeline registries ask of a timeline. The timeline lives
// with the movie code, above the tree, and implements this.
class NodeTimeline : public pelgc::GCObject {
public:
    // The LMV version of the timeline's movie, 0 when it has none.
    [[nodiscard]] virtual int32_t lmvVersion() const = 0;
    // Whether the timeline's movie runs script (new VM) code.
    [[nodiscard]] virtual bool isScriptMovie() const = 0;
    // The timeline drops its root node (the node is being torn down) and ends itself.
    virtual void detachRoot(SObject& root) = 0;
    // The security context the timeline's code runs under, null when it has none yet.
    [[nodiscard]] virtual const void* securityContext() const { return nullptr; }

    // Whether queued work of this timeline is still valid, as its movie judges it: action code, or the
    // call of the handler of the clip event eventIndex (ActionEntry::kNoEvent for code); no answer when
    // the timeline has no movie of its own.
    [[nodiscard]] virtual std::optional<bool> actionCodeStillValid(const uint8_t* code, int32_t eventIndex) const {
        (void)code;
        (void)eventIndex;
        return std::nullopt;
    }

    // The timeline's position in the player's frame-processing list; 0 also means not registered.
    uint32_t frameListIndex = 0;
};

}  // namespace lumio
