#pragma once

namespace lumio {

class ScriptThread;

// Told as a legacy movie's timeline places a clip, once the clip's own timeline exists and holds the
// placement's clip actions: the layer that makes the clips' script objects gives the clip its class.
class LegacyPlacementSink {
public:
    virtual void legacyClipPlaced(ScriptThread& clip) = 0;

protected:
    ~LegacyPlacementSink() = default;
};

}  // namespace lumio
