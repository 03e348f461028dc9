// The native object of lumio.display::BitmapData: its reference to the pixels and the heap's charge
// for them, the validity test every native makes, and the images the Loader hands to scripts.
#include "api/display/BitmapDataObject.h"

#include "base/errors/PlayerErrorTable.h"
#include "player/vm/PlayerVmCore.h"
#include "render/bitmap/ImageRecordPixels.h"
#include "render/bitmap/NativeBitmapData.h"
#include "render/stage3d/zud/ZudImage.h"
#include "vm/core/ClassClosure.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

BitmapDataObject::BitmapDataObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}

// The pixels may outlive this object through other holders of the shared pointer, so dropping the
// reference is not enough: unbind() takes back the heap charge made in this object's name.
BitmapDataObject::~BitmapDataObject() {
    if (native_ != nullptr) native_->unbind();
}

ScriptObject* BitmapDataObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) BitmapDataObject(instances, classObject->prototypePtr());
}

BitmapDataObject* BitmapDataObject::createWithNative(lumio::PlayerVmCore& core,
                                                     std::shared_ptr<lumio::NativeBitmapData> native) {
    ClassClosure* bitmapDataClass = core.apiClasses().get(lumio::ApiClass::BitmapData);
    if (bitmapDataClass == nullptr) return nullptr;
    auto* object = fromObject(createInstance(bitmapDataClass));
    object->setNative(std::move(native));
    return object;
}

void BitmapDataObject::setNative(std::shared_ptr<lumio::NativeBitmapData> native) {
    // The old native is detached before the pointer moves on, since another holder may keep it
    // alive with its charge still standing. Setting the same native again is balanced: one unbind,
    // then one bind.
    if (native_ != nullptr) native_->unbind();
    native_ = std::move(native);
    if (native_ == nullptr) return;
    // On a core that is not a PlayerVmCore the cast gives null, and the native is bound to the
    // heap without a bitmap cache.
    auto* playerCore = dynamic_cast<lumio::PlayerVmCore*>(core());
    native_->bind(*gc(), playerCore != nullptr ? playerCore->bitmapCache() : nullptr);
}

bool BitmapDataObject::decodeImageRecord(const lumio::ImageRecord& record, int32_t contentVersion, bool inBackground) {
    const lumio::ImageFileDecoder* zud = &lumio::zudImageFileDecoder();
    std::shared_ptr<lumio::NativeBitmapData> pixels =
        inBackground ? lumio::decodeImageRecordInBackground(record, contentVersion, zud)
                     : lumio::decodeImageRecordPixels(record, contentVersion, zud);
    // The present native is replaced only after a successful decode; on false the object still
    // shows its earlier pixels.
    if (pixels == nullptr) return false;
    setNative(std::move(pixels));
    return true;
}

lumio::NativeBitmapData& BitmapDataObject::checkValid(Toplevel& toplevel, bool refresh) {
    lumio::NativeBitmapData* native = native_.get();
    // A native with only a shared image passes as it is when refresh is false; with true,
    // refresh() must succeed. Operations on the bitmap's own pixels therefore need true.
    const bool usable =
        native != nullptr && (refresh ? native->refresh() : (native->hasSurface() || native->hasSharedImage()));
    if (!usable) toplevel.throwArgumentError(lumio::playerError(lumio::PlayerError::InvalidBitmapData));
    // Relies on the throw above not returning, as native may be null there.
    return *native;
}

// Without a native the size is 0 and nothing is thrown, unlike checkValid().
int32_t BitmapDataObject::width() const { return native_ != nullptr ? native_->width() : 0; }

int32_t BitmapDataObject::height() const { return native_ != nullptr ? native_->height() : 0; }

}  // namespace vexcore
