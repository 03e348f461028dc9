/*
 * Registers itself as listener on a bitmap for its whole life, gathers the changed area and passes
 * each change on to the owner. A null bitmap is replaced by a default one, so bitmap_ is never
 * null.
 */
#include "render/bitmap/BitmapRef.h"

#include "base/geom/RectOps.h"

namespace lumio {

BitmapRef::BitmapRef(std::shared_ptr<NativeBitmapData> bitmap, BitmapListener* owner)
    : bitmap_(bitmap != nullptr ? std::move(bitmap) : std::make_shared<NativeBitmapData>()), owner_(owner) {
    bitmap_->addListener(this);
}

BitmapRef::~BitmapRef() { bitmap_->removeListener(this); }

void BitmapRef::bitmapChanged(const SRECT& rect) {
    // An empty change leaves the area alone but still reaches the owner.
    if (!rect.isEmpty()) {
        changedArea_ = rectUnion(changedArea_, SRECT{rect.xmin - 1, rect.xmax + 1, rect.ymin - 1, rect.ymax + 1});
    }
    if (owner_ != nullptr) owner_->bitmapChanged(rect);
}

}  // namespace lumio
