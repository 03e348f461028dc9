#pragma once

namespace lumio {

class LegacyRuntime;
class ScriptObject;
class ScriptThread;

// The "$version" variable of the movies at the player's levels: legacy content reads the player's
// version text ("IOS 33,1,1,86") from its level's root clip.

// Whether the timeline plays a movie at one of the player's levels: it is its movie's root timeline
// and placed its own root clip on the display list's root (a movie loaded into a clip or a newer
// Loader is not at a level).
[[nodiscard]] bool isLevelTimeline(LegacyRuntime& runtime, ScriptThread& timeline);

// Sets "$version" on the legacy object of a level's movie to the player's version text, with no
// security context current meanwhile, so the variable belongs to no content's context.
void setVersionVariable(LegacyRuntime& runtime, ScriptObject& levelObject);

}  // namespace lumio
