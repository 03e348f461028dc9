/*
 * Reports the context's four managed references, the previous context among them, to the garbage
 * collector.
 */
#include "display/list/ActionContext.h"

#include "display/list/ActionList.h"
#include "display/list/NodeTimeline.h"

namespace lumio {

bool ActionContext::trace(pelgc::GC* gc, std::size_t) {
    previous.trace(gc);
    target.trace(gc);
    secondTimeline.trace(gc);
    actions.trace(gc);
    return false;
}

}  // namespace lumio
