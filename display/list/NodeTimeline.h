#pragma once

#include <cstdint>

#include "platform/gc/GCObject.h"

namespace lumio {

class SObject;

// What a display node asks of the timeline that drives it. The timeline lives with the movie code,
// above the tree, and implements this.
class NodeTimeline : public pelgc::GCObject {
public:
    // The LMV version of the timeline's movie, 0 when it has none.
    [[nodiscard]] virtual int32_t lmvVersion() const = 0;
    // Whether the timeline's movie runs script (new VM) code.
    [[nodiscard]] virtual bool isScriptMovie() const = 0;
    // The timeline drops its root node (the node is being torn down) and ends itself.
    virtual void detachRoot(SObject& root) = 0;
};

}  // namespace lumio
