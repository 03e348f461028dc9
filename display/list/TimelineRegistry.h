#pragma once

#include <array>
#include <cstdint>

#include "display/list/ActionContext.h"
#include "display/list/ActionList.h"
#include "display/list/FrameTimelineList.h"
#include "display/list/TimelineList.h"
#include "platform/gc/GCRoot.h"

namespace lumio {

// The player's registries that point at timelines without owning them: the timelines the frame loop
// advances, those playing a stream sound, those whose load is being completed, the four action
// queues and the stack of running action contexts. A timeline registers when it is made and is
// purged from all of them when it is torn down, so that no registry hands out a dead timeline.
class TimelineRegistry {
public:
    static constexpr std::size_t kActionListCount = 4;
    // The action queues by index: deferred clip constructions (and clips' initialize actions), the
    // actions of frames, button transitions and clip events, the initialisation actions of sprites,
    // and the clip event actions sent as secondary.
    static constexpr std::size_t kConstructionActions = 0;
    static constexpr std::size_t kFrameActions = 1;
    static constexpr std::size_t kInitActions = 2;
    static constexpr std::size_t kSecondaryActions = 3;

    explicit TimelineRegistry(pelgc::GC& gc);
    ~TimelineRegistry();
    TimelineRegistry(const TimelineRegistry&) = delete;
    TimelineRegistry& operator=(const TimelineRegistry&) = delete;

    void addNewThread(NodeTimeline& timeline) { newThreads.add(timeline); }
    // Purges the timeline from every registry; with keepValid its queued actions that it still judges
    // valid stay queued.
    void forgetThread(NodeTimeline& timeline, bool keepValid = false);
    // Neutralises the timeline's queued actions (with keepValid, those it no longer judges valid) and
    // clears it from the running contexts.
    void removeThreadActions(const NodeTimeline& timeline, bool keepValid);
    // Neutralises the queued actions whose code lies in the length bytes at data, whichever timeline
    // queued them: a movie's data is going.
    void removeActionsIn(const uint8_t* data, int32_t length);
    // Every queue drops what is queued on it from now on: the timelines are torn down for good.
    void disableActionQueues();

    void pushActionContext(ActionContext& context);
    void popActionContext();
    [[nodiscard]] ActionContext* currentActionContext() const { return contextRoot_.top; }
    [[nodiscard]] uint16_t actionDepth() const { return actionDepth_; }

    [[nodiscard]] ActionList& actionList(std::size_t which) const { return *contextRoot_.lists[which]; }

    FrameTimelineList newThreads;
    TimelineList streamSoundThreads;
    TimelineList loadingThreads;

private:
    // The collected objects the registry holds, kept alive as a root.
    struct Held {
        std::array<ActionList*, kActionListCount> lists{};
        ActionContext* top = nullptr;
    };
    Held contextRoot_;
    pelgc::GCRoot root_;
    uint16_t actionDepth_ = 0;
};

}  // namespace lumio
