/*
 * Drops the counted this value when a call context dies and reports the context's references to
 * the collector.
 */
#include "player/legacy/LegacyActivation.h"

#include "display/list/ActionList.h"
#include "display/list/NodeTimeline.h"
#include "platform/gc/GC.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptScopeNode.h"

namespace lumio {

LegacyActivation::~LegacyActivation() {
    // During heap teardown the value is left unreleased, since its object may already be gone.
    if (gc()->isDestroying()) return;
    thisValue.clearInObject(gc());
}

bool LegacyActivation::trace(pelgc::GC* gc, std::size_t) {
    previous.trace(gc);
    actions.trace(gc);
    activationObject.trace(gc);
    callee.trace(gc);
    scopeChain.trace(gc);
    target.trace(gc);
    thisValue.trace(gc);
    return false;
}

}  // namespace lumio
