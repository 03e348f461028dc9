#pragma once

namespace lumio {

class LegacyRuntime;
class SObject;

// Tells legacy scripts that the keyboard focus of a display list moved to newFocus (null: none) from
// the object they last heard of (nothing happens when that is newFocus): the old clip's "onKillFocus"
// with the new clip, the new clip's "onSetFocus" with the old one, then "onSetFocus" with both
// broadcast by the global "Selection" objects. Only clips of movies without version 3 script take
// part (a clip of such a movie, or no clip, is null as an argument). Runs with no current security
// context; each handler runs as an event call inside its clip's. The stage has taken newFocus as its
// focus already: when the old clip's handler destroys newFocus or moves the focus on, newFocus is
// null from then on. Answers the new focus, or null when it was dropped so.
SObject* announceLegacyFocusChange(LegacyRuntime& runtime, SObject* newFocus);

}  // namespace lumio
