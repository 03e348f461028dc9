/*
 * Works out which ancestors a pointer leaves and enters: buildRollChain lists a node and its
 * parents, and dropCommonTail strips what two such lists share.
 */
#include "player/view/RollChain.h"

#include "display/list/SObject.h"
#include "player/view/PointerStage.h"

namespace lumio {

void buildRollChain(PointerStage& stage, SObject* node, std::vector<SObject*>& chain) {
    chain.clear();
    for (SObject* entry = node; entry != nullptr && stage.hasScriptObject(*entry); entry = entry->parent()) {
        chain.push_back(entry);
    }
}

void dropCommonTail(std::vector<SObject*>& newChain, std::vector<SObject*>& oldChain) {
    // Recorded before the loop, which can empty a chain itself. {A, P, R} against {P, R} leaves
    // {A} and must keep it, while {A, P, R} against an empty chain loses R and leaves {A, P}.
    const bool newWasEmpty = newChain.empty();
    const bool oldWasEmpty = oldChain.empty();
    while (!newChain.empty() && !oldChain.empty() && newChain.back() == oldChain.back()) {
        newChain.pop_back();
        oldChain.pop_back();
    }
    if (newWasEmpty && !oldChain.empty()) oldChain.pop_back();
    if (oldWasEmpty && !newChain.empty()) newChain.pop_back();
}

}  // namespace lumio
