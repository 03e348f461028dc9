#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"

namespace lumio {

class ActionList;
class NodeTimeline;

// A running legacy action context, as the player's registries see it: the timelines it targets and
// its own action queue. Contexts form a stack through previous.
class ActionContext : public pelgc::GCObject {
public:
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    pelgc::GCMember<ActionContext> previous;
    pelgc::GCMember<NodeTimeline> target;
    uint8_t targetFlag = 0;
    pelgc::GCMember<NodeTimeline> secondTimeline;
    pelgc::GCMember<ActionList> actions;
};

}  // namespace lumio
