/*
 * Holds the BitmapData reference of a Bitmap in a traced GC member. The constructor and setter
 * natives store it through setBitmapData, null meaning none, and trace reports it to the
 * collector, so the link does not own the pixels.
 */
#pragma once

#include <cstddef>

#include "platform/gc/GCMember.h"
#include "player/vm/BitmapDataObject.h"
#include "player/vm/DisplayObjectObject.h"

namespace vexcore {

// The native object behind lumio.display::Bitmap: the BitmapData it shows.
class BitmapObject final : public DisplayObjectObject {
public:
    BitmapObject(DispatchTable* vtable, ScriptObject* delegate) : DisplayObjectObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] BitmapDataObject* bitmapData() const { return bitmapData_.get(); }
    void setBitmapData(BitmapDataObject* bitmapData) { bitmapData_ = bitmapData; }

private:
    pelgc::GCMember<BitmapDataObject> bitmapData_;
};

}  // namespace vexcore
