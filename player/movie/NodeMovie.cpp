/*
 * Climbs from a node through its parents and returns the movie of the first character that has
 * one.
 */
#include "player/movie/NodeMovie.h"

#include "display/list/SObject.h"
#include "player/movie/CharacterRecord.h"

namespace lumio {

ScriptPlayer* movieOfNode(const SObject& node) {
    for (const SObject* at = &node; at != nullptr; at = at->parent()) {
        if (at->character() != nullptr && at->character()->movie != nullptr) return at->character()->movie;
    }
    return nullptr;
}

}  // namespace lumio
