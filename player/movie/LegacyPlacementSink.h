#pragma once

#include <cstdint>

namespace lumio {

class ScriptThread;

// The layer that makes legacy clips' script objects, told of a legacy clip's placement and handed the
// clip events of its life.
class LegacyPlacementSink {
public:
    // Told as a legacy movie's timeline places a clip, once the clip's own timeline exists and holds the
    // placement's clip actions: the clip gets its class.
    virtual void legacyClipPlaced(ScriptThread& clip) = 0;
    // A clip event of the clip's life (ClipEvent: its loader's load, its unload): the clip's clip actions
    // and, from version 6, its script handler for the event are queued. False when no legacy layer took
    // the event (the clip's clip actions then answer it alone).
    virtual bool legacyClipEvent(ScriptThread& clip, uint32_t event) = 0;

protected:
    ~LegacyPlacementSink() = default;
};

}  // namespace lumio
