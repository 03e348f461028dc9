// The native interface's direct memory access (BitmapData pixels, ByteArray bytes) and status posts.
#include <cstddef>

#include "api/display/BitmapDataObject.h"
#include "render/bitmap/NativeBitmapData.h"
#include "services/extensions/ExtensionContextHandle.h"
#include "services/extensions/LumioExtension.h"
#include "services/extensions/NativeCallScope.h"
#include "vm/bytearray/ByteArrayObject.h"

using vexcore::Atom;
using vexcore::ExtensionContextObject;

namespace {

// The view's layout is shared with extensions compiled apart.
static_assert(offsetof(LREBitmapView, pixelWidth) == 0 && offsetof(LREBitmapView, pixelHeight) == 4 &&
              offsetof(LREBitmapView, transparent) == 8 && offsetof(LREBitmapView, alphaMultiplied) == 12 &&
              offsetof(LREBitmapView, rowPitch) == 16 && offsetof(LREBitmapView, bottomUp) == 20 &&
              offsetof(LREBitmapView, pixels) == 24);
static_assert(sizeof(LREResult) == 4);

// The object of a handle when it is of type T: its code when it is not.
template <typename T>
LREResult objectOfType(const ExtensionContextObject& context, LREObject handle, T** out) {
    Atom value = 0;
    if (!context.handleToAtom(handle, &value)) return LREResultInvalidObject;
    if (!vexcore::isObjectAtom(value)) return LREResultTypeMismatch;
    T* object = dynamic_cast<T*>(vexcore::atomObject(value));
    if (object == nullptr) return LREResultTypeMismatch;
    *out = object;
    return LREResultOk;
}

}  // namespace

LREResult LRELockBitmapData(LREObject object, LREBitmapView* view) {
    ExtensionContextObject* context = ExtensionContextObject::current();
    if (context == nullptr) return LREResultWrongThread;
    if (view == nullptr) return LREResultInvalidArgument;
    vexcore::BitmapDataObject* bitmap = nullptr;
    if (const LREResult refused = objectOfType(*context, object, &bitmap); refused != LREResultOk) return refused;
    // A bitmap without pixels of its own (disposed, or a shared image that cannot become its own) is
    // refused before it is held.
    lumio::NativeBitmapData* native = bitmap->native().get();
    if (native == nullptr || !native->refresh() || native->surface() == nullptr) return LREResultIllegalState;
    if (!context->acquire(bitmap)) return LREResultIllegalState;
    const lumio::BitmapPixels pixels = native->lockedPixels();
    view->pixelWidth = static_cast<uint32_t>(pixels.width);
    view->pixelHeight = static_cast<uint32_t>(pixels.height);
    view->transparent = pixels.transparent ? 1 : 0;
    view->alphaMultiplied = 1;
    // Rows run top-down in the surface; a negative stride would point at the bottom row.
    const int32_t stride = pixels.strideBytes / static_cast<int32_t>(sizeof(uint32_t));
    auto* first = const_cast<uint32_t*>(pixels.pixels);
    if (stride < 0) {
        view->bottomUp = 1;
        view->rowPitch = static_cast<uint32_t>(-stride);
        view->pixels = first + static_cast<std::ptrdiff_t>(stride) * (pixels.height - 1);
    } else {
        view->bottomUp = 0;
        view->rowPitch = static_cast<uint32_t>(stride);
        view->pixels = first;
    }
    return LREResultOk;
}

LREResult LREUnlockBitmapData(LREObject object) {
    ExtensionContextObject* context = ExtensionContextObject::current();
    if (context == nullptr) return LREResultWrongThread;
    vexcore::BitmapDataObject* bitmap = nullptr;
    if (const LREResult refused = objectOfType(*context, object, &bitmap); refused != LREResultOk) return refused;
    return context->release(bitmap) ? LREResultOk : LREResultIllegalState;
}

LREResult LREAcquireByteArray(LREObject object, LREByteArrayView* view) {
    ExtensionContextObject* context = ExtensionContextObject::current();
    if (context == nullptr) return LREResultWrongThread;
    if (view == nullptr) return LREResultInvalidArgument;
    vexcore::ByteArrayObject* bytes = nullptr;
    if (const LREResult refused = objectOfType(*context, object, &bytes); refused != LREResultOk) return refused;
    if (!context->acquire(bytes)) return LREResultIllegalState;
    // The bytes become the array's own (a shared copy is split off) before native code may write them.
    view->length = bytes->array().length();
    view->bytes = view->length != 0 ? bytes->array().dataForWrite() : nullptr;
    return LREResultOk;
}

LREResult LREReleaseByteArray(LREObject object) {
    ExtensionContextObject* context = ExtensionContextObject::current();
    if (context == nullptr) return LREResultWrongThread;
    vexcore::ByteArrayObject* bytes = nullptr;
    if (const LREResult refused = objectOfType(*context, object, &bytes); refused != LREResultOk) return refused;
    return context->release(bytes) ? LREResultOk : LREResultIllegalState;
}

LREResult LREPostStatusEvent(LREContext context, const uint8_t* code, const uint8_t* level) {
    if (context == nullptr || code == nullptr || level == nullptr) return LREResultInvalidArgument;
    const bool posted = lumio::ExtensionContextHandle::postStatusEvent(context, reinterpret_cast<const char*>(code),
                                                                       reinterpret_cast<const char*>(level));
    return posted ? LREResultOk : LREResultInvalidArgument;
}
