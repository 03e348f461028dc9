#pragma once

#include <cstddef>

#include "platform/gc/GCRoot.h"
#include "platform/gc/GCWeakMember.h"
#include "render/bitmap/NativeBitmapData.h"

namespace lumio {

class SObject;

// A node registered as a user of the bitmap its character shows: each change of the bitmap's pixels
// marks the node for redrawing. It knows the node weakly, so a node removed and collected is marked no
// more; it lives as long as the character record that holds it beside the bitmap's reference.
class BitmapNodeUser final : public BitmapListener, public pelgc::GCRoot {
public:
    explicit BitmapNodeUser(pelgc::GC& gc);
    BitmapNodeUser(const BitmapNodeUser&) = delete;
    BitmapNodeUser& operator=(const BitmapNodeUser&) = delete;

    // The node to mark from now on (null: none).
    void setNode(SObject* node);
    [[nodiscard]] SObject* node() const { return node_.get(); }

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    void bitmapChanged(const SRECT& rect) override;

    pelgc::GCWeakMember<SObject> node_;
};

}  // namespace lumio
