#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gc/GCRoot.h"

namespace vexcore {
class ScriptEnv;
}

namespace lumio {

class PlayerCodeContext;
class SObject;

// The script work a player's frame queues for later: the nodes whose script objects are to be
// constructed, the nodes whose frame scripts are to run, the node being constructed, and the script
// initialisations that wait for the frame's class bindings. An exact root: queued nodes may have
// left the tree before their turn comes.
class FrameConstruction final : public pelgc::GCRoot {
public:
    struct DeferredInit {
        PlayerCodeContext* codeContext = nullptr;
        vexcore::ScriptEnv* script = nullptr;
    };

    explicit FrameConstruction(pelgc::GC* gc) : GCRoot(gc, this, sizeof(*this), true) {}
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // The nodes whose script objects are to be constructed.
    std::vector<SObject*> frameScriptQueue;
    // The nodes whose frame scripts are to run.
    std::vector<SObject*> exitFrameQueue;
    // The subtrees a queue is reordered by, while it is.
    std::vector<SObject*> orderRoots;
    SObject* constructingNode = nullptr;
    std::vector<DeferredInit> deferredInits;
    // The initialisations being run (taken from deferredInits, which may grow meanwhile); a nested run
    // appends its own after those of the run around it.
    std::vector<DeferredInit> runningInits;
    // Counts the content resets that dropped the queued work: a run of initialisations stops when it
    // changes.
    uint32_t resetCount = 0;
};

}  // namespace lumio
