#pragma once

#include <memory>

#include "display/drawing/GraphicsCommandList.h"

namespace lumio {

class SObject;

// The drawing scripts record into a node through its Graphics object: the command list and the
// owner side it reports to, which answers the node's content version and marks the node for a
// redraw on every change.
class NodeDrawing final : private GraphicsOwner {
public:
    explicit NodeDrawing(SObject& node) : node_(node), list_(std::make_unique<GraphicsCommandList>(static_cast<GraphicsOwner*>(this))) {}
    NodeDrawing(const NodeDrawing&) = delete;
    NodeDrawing& operator=(const NodeDrawing&) = delete;

    [[nodiscard]] GraphicsCommandList& commands() { return *list_; }
    // Replaces the node's drawing by a copy of source's (copyFrom).
    void copyFrom(const GraphicsCommandList& source);

private:
    [[nodiscard]] int32_t contentVersion() const override;
    void drawingChanged() override;

    SObject& node_;
    std::unique_ptr<GraphicsCommandList> list_;
};

}  // namespace lumio
