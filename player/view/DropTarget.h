#pragma once

#include <string>

#include "base/geom/SPOINT.h"

namespace lumio {

class PointerStage;
class SObject;

// Stores in a dragged node's auxiliary data what lies under the pointer (device pixels) with the node
// itself left out of the stage's hit test: the slash-syntax path of the named timeline there (empty
// when none) and the script object of the node there (none over nothing).
void updateDropTarget(PointerStage& stage, SObject& dragged, const SPOINT& pointer);

// The slash-syntax target path of a node below stageRoot: the names from the level's root clip down,
// each after a '/', preceded by "_level" and the level's depth for levels other than 0; "/" for a
// level's root clip itself.
[[nodiscard]] std::string slashTargetPath(const SObject& node, const SObject* stageRoot);

}  // namespace lumio
