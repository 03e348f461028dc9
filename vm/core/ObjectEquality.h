#pragma once

#include "vm/core/Atom.h"
#include "vm/core/BuiltinType.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/Traits.h"

namespace vexcore {

// Whether an object (an object atom) is one of the final classes XML, XMLList and QName, the only
// objects that compare equal by their contents: its own traits say so, no subclass having traits of
// its own. Every other object is equal (==) to itself alone.
[[nodiscard]] inline bool comparesByContents(Atom object) {
    const BuiltinType type = atomObject(object)->traits()->builtinType();
    return type == BuiltinType::kXML || type == BuiltinType::kXMLList || type == BuiltinType::kQName;
}

}  // namespace vexcore
