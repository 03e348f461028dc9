#include "player/vm/PlayerTimelineScripts.h"

#include "display/list/SObject.h"
#include "player/vm/DisplayObjectObject.h"
#include "player/vm/MovieScripts.h"
#include "player/vm/PlayerVmCore.h"

namespace lumio {

CodeBlockSink& PlayerTimelineScripts::codeSinkFor(ScriptPlayer& movie) { return MovieScripts::of(core_, movie); }

void PlayerTimelineScripts::queueForConstruction(SObject& node) { core_.queueForConstruction(node); }

void PlayerTimelineScripts::queueForFrameScript(SObject& node) { core_.queueForFrameScript(node); }

bool PlayerTimelineScripts::hasFrameScript(const SObject& node, int32_t frame) {
    auto* object = vexcore::DisplayObjectObject::fromObject(static_cast<vexcore::ScriptObject*>(node.scriptObject()));
    return object != nullptr && object->hasFrameScript(frame);
}

}  // namespace lumio
