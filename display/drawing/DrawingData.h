#pragma once

#include <memory>
#include <vector>

#include "display/drawing/EdgeBuilder.h"
#include "render/software/RColor.h"

namespace lumio {

// A node's software drawing data: its edges and the fill records they bound. Fill records are
// linked newest first through chainNext, the chain the rasteriser takes with the edges.
class DrawingData {
public:
    [[nodiscard]] EdgeStore& edges() { return edges_; }
    [[nodiscard]] const EdgeStore& edges() const { return edges_; }
    [[nodiscard]] RColor* fillHead() const { return fillHead_; }
    [[nodiscard]] size_t fillCount() const { return fills_.size(); }
    // A new fill record at the front of the chain.
    [[nodiscard]] RColor& pushFill();
    // Takes over a chain of records made elsewhere (linked through chainNext, allocated with new),
    // keeping their order, in front of the present ones.
    void adoptFills(RColor* chain);
    [[nodiscard]] bool empty() const { return edges_.size() == 0 && fills_.empty(); }
    // Set when the data was built for hit testing only (fills not prepared for painting).
    bool hitTestOnly = false;
    void clear();

private:
    EdgeStore edges_;
    std::vector<std::unique_ptr<RColor>> fills_;
    RColor* fillHead_ = nullptr;
};

}  // namespace lumio
