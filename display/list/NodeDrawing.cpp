/*
 * Swaps a node's drawing for a copy owned here, and forwards the command list's version queries
 * and change notices to the node.
 */
#include "display/list/NodeDrawing.h"

#include "display/list/SObject.h"

namespace lumio {

void NodeDrawing::copyFrom(const GraphicsCommandList& source) {
    if (&source == list_.get()) return;
    list_ = source.copyFor(static_cast<GraphicsOwner*>(this));
    drawingChanged();
}

int32_t NodeDrawing::contentVersion() const { return node_.lmvVersion(); }

void NodeDrawing::drawingChanged() { node_.invalidate(bits(SObjectFlag::Dirty)); }

}  // namespace lumio
