#pragma once

#include <functional>

namespace lumio {

class SObject;

// The first node, in tree order, of those whose content a draw of root into a bitmap reads, for which
// refused answers true; null when it answers false for them all. They are the subtree itself and, for
// each masked node below the root, its mask's subtree wherever the mask lives (the mask's shapes clip
// what is drawn), walked through the children only, never following a mask of its own: so the walk
// ends where a node is masked by its ancestor. The root's own mask is not drawn.
[[nodiscard]] SObject* firstRefusedDrawnNode(SObject& root, const std::function<bool(SObject&)>& refused);

}  // namespace lumio
