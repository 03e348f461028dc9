#pragma once

#include <cstddef>
#include <memory>

#include "platform/gc/GCMember.h"
#include "api/display/BitmapDataObject.h"
#include "api/display/DisplayObjectObject.h"
#include "render/bitmap/NativeBitmapData.h"

namespace lumio {
class BitmapRef;
struct CharacterRecord;
}  // namespace lumio

namespace vexcore {

// The native object behind lumio.display::Bitmap: the BitmapData last assigned, and the bitmap
// character its node shows (kind 12), whose reference to the pixels is replaced on each assignment.
// A change of the pixels marks the node for a redraw.
class BitmapObject final : public DisplayObjectObject, private lumio::BitmapListener {
public:
    BitmapObject(DispatchTable* vtable, ScriptObject* delegate);
    ~BitmapObject() override;
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] BitmapDataObject* bitmapData() const { return bitmapData_.get(); }
    // Stores the value, then shows its pixels (none for null); ArgumentError 2015 for a BitmapData
    // without a native.
    void assignBitmapData(Toplevel& toplevel, BitmapDataObject* bitmapData);
    // What the node shows; null before the first assignment.
    [[nodiscard]] lumio::BitmapRef* shown() const;

private:
    void bitmapChanged(const lumio::SRECT& rect) override;

    pelgc::GCMember<BitmapDataObject> bitmapData_;
    std::unique_ptr<lumio::CharacterRecord> character_;
};

}  // namespace vexcore
