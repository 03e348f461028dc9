#pragma once

namespace lumio {

class ScriptThread;

// Told when a timeline ends, once, while its root clip still holds its script object: the layer that
// made objects for the clip lets them go before the clip's node forgets them. Every way a clip leaves
// (removal by depth, a parent's removal, a seek that drops it, an unloaded level) ends its timeline.
class TimelineEndSink {
public:
    virtual void timelineEnding(ScriptThread& timeline) = 0;

protected:
    ~TimelineEndSink() = default;
};

}  // namespace lumio
