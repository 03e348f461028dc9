#include "player/legacy/LegacyVersionVariable.h"

#include <string>

#include "display/list/SObject.h"
#include "player/core/CorePlayer.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/SecurityContextScope.h"
#include "player/movie/ScriptThread.h"

namespace lumio {

bool isLevelTimeline(LegacyRuntime& runtime, ScriptThread& timeline) {
    if (!timeline.isMovieTimeline() || !timeline.has(ScriptThread::kOwnsRootObject)) return false;
    const SObject* node = clipNode(timeline);
    return node != nullptr && node->parent() != nullptr && node->parent() == runtime.displayListRoot();
}

void setVersionVariable(LegacyRuntime& runtime, ScriptObject& levelObject) {
    const SecurityContextClearScope noContext(runtime);
    const std::string text(CorePlayer::kVersionText);
    (void)levelObject.setStringVariable("$version", text.c_str());
}

}  // namespace lumio
