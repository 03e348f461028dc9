#pragma once

#include <cstdint>

#include "player/legacy/ScriptObjectKind.h"
#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

class LegacyRuntime;
class ScriptObject;
class SObject;

// The legacy objects of the display nodes that have no timeline of their own but an object of their
// own: buttons and videos. The node holds its object as its script object and the object knows its
// node weakly; a native finds the node again from the object only while the node still holds it
// (teardown drops its script object) on the runtime's display list.

// Whether the node is of a kind that has such an object.
[[nodiscard]] bool hasOwnNodeObject(const SObject& node);
// The node's object, made on first use: an instance of the global "Button" or "Video" class of that
// kind with the class's native properties; null for other nodes and for a node of a script movie,
// whose object belongs to the newer machine.
[[nodiscard]] ScriptObject* nodeObjectOf(LegacyRuntime& runtime, SObject& node);
// The node on the runtime's display list whose object this is; null when none is.
[[nodiscard]] SObject* nodeOfObject(LegacyRuntime& runtime, const ScriptObject& object);

// The node whose built-in properties ("_x", "_alpha", "_name", ...) the object answers: a clip's
// node, or a button's own node while it holds the object; null for other objects.
[[nodiscard]] SObject* builtinPropertyNode(LegacyRuntime& runtime, ScriptObject& object);

// The constructor of such a class (a button's or a video's kind): when constructing on a plain
// object, it becomes of the kind with the class's native properties.
void constructNodeObject(NativeCallRecord& call, ScriptObjectKind kind);
// The node of the call's this once its arguments are converted: the calling timeline still there,
// this an object of the kind, its node still on the display list; null otherwise.
[[nodiscard]] SObject* liveNodeOfCall(NativeCallRecord& call, ScriptObjectKind kind);

}  // namespace lumio
