// The native object of lumio.display::BitmapData: its reference to the pixels and the heap's charge
// for them, the validity test every native makes, and the PNG images the Loader hands to scripts.
#include "player/vm/BitmapDataObject.h"

#include <algorithm>

#include "player/core/PlayerErrorTable.h"
#include "player/vm/PlayerVmCore.h"
#include "render/bitmap/BitmapCache.h"
#include "render/bitmap/BitmapPixelAccess.h"
#include "render/bitmap/ImageDecodeHost.h"
#include "render/bitmap/NativeBitmapData.h"
#include "render/bitmap/SBitmapCore.h"
#include "render/bitmap/decode/ImageDecodeContext.h"
#include "vm/core/ClassClosure.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// What the PNG decoder asks of the player: the BitmapData size limits of the content version and its
// gamma handling. Nothing is cached or done in the background.
class BitmapDataDecodeHost final : public lumio::ImageDecodeHost {
public:
    // The content version is kept because the size limits in acceptsImageSize depend on it.
    explicit BitmapDataDecodeHost(int32_t contentVersion) : contentVersion_(contentVersion) {}
    lumio::BitmapCache& bitmapCache() override { return cache_; }
    bool acceptsImageSize(int32_t width, int32_t height) override {
        return width > 0 && height > 0 && lumio::isValidBitmapSize(contentVersion_, width, height);
    }
    int32_t contentVersion() override { return contentVersion_; }
    void requestShutdown() override {}
    lumio::BackgroundThreadManager* backgroundWorkers() override { return nullptr; }
    bool rendersOnGpu() override { return false; }

private:
    int32_t contentVersion_;
    lumio::BitmapCache cache_{1};
};

}  // namespace

BitmapDataObject::BitmapDataObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}

// The pixels are shared and may outlive this object, so they are unbound here rather than left
// tied to it.
BitmapDataObject::~BitmapDataObject() {
    if (native_ != nullptr) native_->unbind();
}

ScriptObject* BitmapDataObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) BitmapDataObject(instances, classObject->prototypePtr());
}

// Returns null when the core has no BitmapData class. The pixels are set after construction,
// through setNative, so that they are bound to the new object's heap.
BitmapDataObject* BitmapDataObject::createWithNative(lumio::PlayerVmCore& core,
                                                     std::shared_ptr<lumio::NativeBitmapData> native) {
    ClassClosure* bitmapDataClass = core.apiClasses().get(lumio::ApiClass::BitmapData);
    if (bitmapDataClass == nullptr) return nullptr;
    auto* object = fromObject(createInstance(bitmapDataClass));
    object->setNative(std::move(native));
    return object;
}

// The old pixels are unbound before the reference is replaced, as the assignment may free them.
// Every non-null store held here has been bound once, which the destructor relies on; null leaves
// the object without pixels.
void BitmapDataObject::setNative(std::shared_ptr<lumio::NativeBitmapData> native) {
    if (native_ != nullptr) native_->unbind();
    native_ = std::move(native);
    if (native_ != nullptr) native_->bind(*gc());
}

// The host lives on the stack, so the decode has to be finished when decodeOnDemand returns; it
// offers no background workers. Success is judged by whether the store received a buffer. On
// failure setNative is not reached and the object keeps the pixels it had.
bool BitmapDataObject::decodeImageRecord(const lumio::ImageRecord& record, int32_t contentVersion) {
    BitmapDataDecodeHost host(contentVersion);
    auto store = std::make_shared<lumio::SBitmapCore>(record);
    lumio::decodeOnDemand(*store, host, nullptr, false);
    if (store->buffer() == nullptr) return false;
    setNative(std::make_shared<lumio::NativeBitmapData>(std::move(store)));
    return true;
}

// With refresh the pixels are brought up to date and the outcome decides; without it, holding a
// surface or a shared image is enough, which suits callers that need only the size. The throw must
// not return, since native may be null. The reference lasts only while something still holds the
// pixels, so it should not be kept across a setNative.
lumio::NativeBitmapData& BitmapDataObject::checkValid(Toplevel& toplevel, bool refresh) {
    lumio::NativeBitmapData* native = native_.get();
    const bool usable =
        native != nullptr && (refresh ? native->refresh() : (native->hasSurface() || native->hasSharedImage()));
    if (!usable) toplevel.throwArgumentError(lumio::playerError(lumio::PlayerError::InvalidBitmapData));
    return *native;
}

// Without pixels the size reads as 0 and no error is raised, unlike checkValid.
int32_t BitmapDataObject::width() const { return native_ != nullptr ? native_->width() : 0; }

int32_t BitmapDataObject::height() const { return native_ != nullptr ? native_->height() : 0; }

}  // namespace vexcore
