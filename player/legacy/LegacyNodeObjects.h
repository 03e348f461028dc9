#pragma once

namespace lumio {

class LegacyRuntime;
class ScriptObject;
class SObject;

// The legacy objects of the display nodes that have no timeline of their own but an object of their
// own: buttons and videos. The node holds its object as its script object; a native finds the node
// again from the object by walking the display list, so a node removed meanwhile (teardown drops its
// script object) is not found.

// Whether the node is of a kind that has such an object.
[[nodiscard]] bool hasOwnNodeObject(const SObject& node);
// The node's object, made (a plain object) on first use; null for other nodes and for a node of a
// script movie, whose object belongs to the newer machine.
[[nodiscard]] ScriptObject* nodeObjectOf(LegacyRuntime& runtime, SObject& node);
// The node on the runtime's display list whose object this is; null when none is.
[[nodiscard]] SObject* nodeOfObject(LegacyRuntime& runtime, const ScriptObject& object);

}  // namespace lumio
