#pragma once

namespace lumio {

class LegacyRuntime;
class ScriptThread;
class SObject;

// The timeline a focusable node drives as its clip: null for a node that only sits in a timeline (a
// text field, a button, a shape).
[[nodiscard]] ScriptThread* focusClipTimeline(const SObject& node);

// Tells legacy scripts that the keyboard focus of a display list moved from oldFocus to newFocus
// (either may be null; nothing happens when they are the same): the old clip's "onKillFocus" with the
// new clip, the new clip's "onSetFocus" with the old one, then "onSetFocus" with both broadcast by the
// global "Selection" objects. Only clips of movies without version 3 script take part (a clip of such
// a movie, or no clip, is null as an argument). Runs with no current security context; each handler
// runs inside its clip's. Answers the new focus, or null when a handler destroyed it meanwhile.
SObject* announceLegacyFocusChange(LegacyRuntime& runtime, SObject* oldFocus, SObject* newFocus);

}  // namespace lumio
