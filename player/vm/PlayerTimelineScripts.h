#pragma once

#include "player/movie/PlaceTags.h"
#include "player/movie/TimelineScriptHost.h"

namespace lumio {

class PlayerVmCore;

// The player's VM as the timelines of script movies see it: a movie's code goes to its MovieScripts,
// placed nodes and shown frames to the core's frame queues, and place tags find the characters of
// the classes they name.
class PlayerTimelineScripts final : public TimelineScriptHost, public SymbolClassLookup {
public:
    explicit PlayerTimelineScripts(PlayerVmCore& core) : core_(core) {}

    [[nodiscard]] int32_t admitMovie(ScriptPlayer& movie, const SecurityContext* requester) override;
    [[nodiscard]] CodeBlockSink& codeSinkFor(ScriptPlayer& movie) override;
    [[nodiscard]] pelgc::GCObject* codeHolder(ScriptPlayer& movie) override;
    void queueForConstruction(SObject& node) override;
    void queueForFrameScript(SObject& node) override;
    [[nodiscard]] bool hasFrameScript(const SObject& node, int32_t frame) override;
    [[nodiscard]] const CharacterRecord* characterForClass(ScriptPlayer& movie, std::string_view className) override;

private:
    PlayerVmCore& core_;
};

}  // namespace lumio
