/*
 * Answers hit-test questions from the script objects behind the nodes and falls back to the
 * wrapped host when a node has no script object of the needed class. The cached-surface questions
 * go straight to the stage's caches. pointerTarget is a separate static step that turns a hit node
 * into the node that receives the pointer.
 */
#include "player/view/ScriptNodeHitHost.h"

#include "display/list/SObject.h"
#include "player/core/ApiClassTable.h"
#include "player/movie/display/MovieNodeCaches.h"
#include "api/display/DisplayObjectObject.h"
#include "player/vm/PlayerVmCore.h"
#include "api/display/SimpleButtonObject.h"
#include "api/display/SpriteObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/Traits.h"

namespace lumio {

// The display object's flag bits are the hit test's.
static_assert(vexcore::DisplayObjectObject::kMouseEnabled == kMouseEnabled);
// interactiveFlags masks the display object's flags with the hit test's constants, so the bits
// must agree; a mismatch stops the build.
static_assert(vexcore::DisplayObjectObject::kMouseChildren == kMouseChildren);
static_assert(vexcore::DisplayObjectObject::kButtonMode == kButtonMode);

std::optional<uint32_t> ScriptNodeHitHost::interactiveFlags(SObject& node) {
    const vexcore::DisplayObjectObject* object = vexcore::DisplayObjectObject::ofNode(&node);
    if (object == nullptr) return inner().interactiveFlags(node);
    return object->displayFlags() & (kMouseEnabled | kMouseChildren | kButtonMode);
}

SObject* ScriptNodeHitHost::buttonHitState(SObject& node) {
    const auto* button = dynamic_cast<const vexcore::SimpleButtonObject*>(vexcore::DisplayObjectObject::ofNode(&node));
    if (button == nullptr) return inner().buttonHitState(node);
    const vexcore::DisplayObjectObject* state = vexcore::DisplayObjectObject::fromObject(button->hitTestState());
    // A script button without a hit-test state answers null here and does not fall back to the
    // wrapped host. hitArea treats a sprite without a hit area the same way.
    return state != nullptr ? state->node() : nullptr;
}

SObject* ScriptNodeHitHost::hitArea(SObject& node) {
    const auto* sprite = dynamic_cast<const vexcore::SpriteObject*>(vexcore::DisplayObjectObject::ofNode(&node));
    if (sprite == nullptr) return inner().hitArea(node);
    const vexcore::DisplayObjectObject* area = vexcore::DisplayObjectObject::fromObject(sprite->hitArea());
    return area != nullptr ? area->node() : nullptr;
}

std::optional<CachedSurfaceHit> ScriptNodeHitHost::cachedSurfaceAt(SObject& node, const SPOINT& point,
                                                                   bool ignoreBounds) {
    return caches_.surfaceAt(node, point, ignoreBounds);
}

std::optional<SPOINT> ScriptNodeHitHost::cachedScrollOffset(SObject& node) { return caches_.scrollOffset(node); }

SObject* ScriptNodeHitHost::pointerTarget(SObject* hit) {
    // Example: a hit shape inside a sprite is not an InteractiveObject, so the walk moves on to
    // the sprite, which is returned if its mouseEnabled bit is set; if not, the result is null and
    // no higher parent is tried.
    for (SObject* node = hit; node != nullptr; node = node->parent()) {
        const vexcore::DisplayObjectObject* object = vexcore::DisplayObjectObject::ofNode(node);
        if (object == nullptr) return node == hit ? hit : nullptr;
        auto* core = dynamic_cast<PlayerVmCore*>(object->core());
        // The class test below needs the player's class table; under another kind of core the node
        // is taken as it is.
        if (core == nullptr) return node;
        vexcore::ClassClosure* interactive = core->apiClasses().get(ApiClass::InteractiveObject);
        if (interactive == nullptr || object->traits()->isSubtypeOf(interactive->instanceTraits())) {
            // A parent that takes no pointer events lets the hit of its drawing through.
            const bool enabled = (object->displayFlags() & kMouseEnabled) != 0;
            // The hit node itself is returned whatever its own mouseEnabled bit says; the bit is
            // tested only on a parent reached by the walk.
            return node == hit || enabled ? node : nullptr;
        }
    }
    return nullptr;
}

}  // namespace lumio
