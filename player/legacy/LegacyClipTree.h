#pragma once

#include <cstdint>

namespace lumio {

class LegacyRuntime;
class ScriptObject;
class ScriptThread;
class SecurityContext;
class SObject;

// The display tree as legacy lookups walk it: the clips' nodes and timelines, the root a security
// context sees, levels, parents and children by instance name. Names are compared by the current
// movie's case rule.

// The node a timeline drives, and the timeline of a node (null when it has none or it is not a clip's).
[[nodiscard]] SObject* clipNode(ScriptThread& timeline);
[[nodiscard]] ScriptThread* nodeTimeline(const SObject& node);

// The root display node of a security context (null: the current one) and the node that contains
// it: the root's parent, else the display list's root node.
struct SecurityRoot {
    SObject* root = nullptr;
    SObject* container = nullptr;
};
[[nodiscard]] SecurityRoot securityRootAndContainer(LegacyRuntime& runtime, SecurityContext* context);

// Where "_root" leads from a node: up the parents until the parent is the security root's container,
// stopping at a lock-root clip of an LMV 7 or later movie unless the player overrides lock roots.
[[nodiscard]] SObject* rootClipOf(LegacyRuntime& runtime, SObject& node, SecurityContext* context);
// The parent clip of a node; null at the security root or when the parent has no timeline.
[[nodiscard]] SObject* parentClipOf(LegacyRuntime& runtime, SObject& node, SecurityContext* context);
// The child of that instance name among the children a path may name (buttons, sprites, text fields
// and loaded movies), leaving out clips parked for their unload; null when none.
[[nodiscard]] SObject* childClipNamed(LegacyRuntime& runtime, SObject& node, const char* name);
// The root node of the movie loaded at a level; null when none or out of the current context's reach.
[[nodiscard]] SObject* levelMovieNode(LegacyRuntime& runtime, int32_t level);
// The LMV version of the node's movie; -1 when it has no timeline.
[[nodiscard]] int32_t nodeMovieVersion(const SObject& node);
// The top of the display list a node sits in; null for none.
[[nodiscard]] const SObject* displayListOf(const SObject* node);

// The legacy object of the timeline's clip lets go of it (the timeline is ending).
void detachClipObject(ScriptThread& timeline);

// Whether the node is a loaded movie's that no timeline of its own drives: a load into a clip failed
// and its parent's timeline drives the node. Paths name it as no clip (it has no object of its own).
[[nodiscard]] bool isFailedMovieNode(const SObject& node);

// The legacy object of a clip's node (made when missing), or null for a node without one.
[[nodiscard]] ScriptObject* clipObjectOfNode(LegacyRuntime& runtime, SObject& node);

}  // namespace lumio
