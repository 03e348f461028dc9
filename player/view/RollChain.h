#pragma once

#include <vector>

namespace lumio {

class PointerStage;
class SObject;

// The ancestor chain the roll events run over: the node first, then each parent while it has a
// script object, up to the stage root. Empty for a missing node or one without a script object.
void buildRollChain(PointerStage& stage, SObject* node, std::vector<SObject*>& chain);

// Drops the entries two chains share at their root end. When exactly one of them was empty, the
// other loses its last entry (the root): the stage root never receives a roll event.
void dropCommonTail(std::vector<SObject*>& newChain, std::vector<SObject*>& oldChain);

}  // namespace lumio
