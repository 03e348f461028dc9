// The native objects of lumio.display::BitmapData and Bitmap, and the natives Loader's image content
// needs of them: a store made or decoded from a PNG file, its size and its pixels, and the Bitmap that
// shows it.
#include <algorithm>

#include "api_glue.h"
#include "player/core/PlayerErrorTable.h"
#include "player/vm/BitmapObject.h"
#include "render/bitmap/BitmapCache.h"
#include "render/bitmap/ImageDecodeHost.h"
#include "render/bitmap/SBitmapCore.h"
#include "render/bitmap/decode/PngDecoder.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// Shared by the constructor path and the PNG host, so both obey the same limits. Widening to 64
// bits before multiplying keeps the area from overflowing 32 bits.
bool bitmapSizeAccepted(int32_t width, int32_t height) {
    return width > 0 && height > 0 && width <= BitmapDataObject::kMaxSide && height <= BitmapDataObject::kMaxSide &&
           int64_t{width} * height <= BitmapDataObject::kMaxPixels;
}

// What the PNG decoder asks of the player: the BitmapData size limits and the newest content version's
// gamma handling. Nothing is cached or done in the background.
class BitmapDataDecodeHost final : public lumio::ImageDecodeHost {
public:
    lumio::BitmapCache& bitmapCache() override { return cache_; }
    bool acceptsImageSize(int32_t width, int32_t height) override { return bitmapSizeAccepted(width, height); }
    int32_t contentVersion() override { return 13; }
    void requestShutdown() override {}
    lumio::BackgroundThreadManager* backgroundWorkers() override { return nullptr; }
    bool rendersOnGpu() override { return false; }

private:
    lumio::BitmapCache cache_{1};
};

// The premultiplied word of an unpremultiplied colour.
uint32_t premultipliedWord(uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (a == 255) return argb;
    // Adding 127 before the division rounds to the nearest value. For 0x80FF0000 the alpha is 128
    // and red gives (255 * 128 + 127) / 255 = 128, so the word is 0x80800000.
    const auto scale = [a](uint32_t channel) { return (channel * a + 127) / 255; };
    return (a << 24) | (scale((argb >> 16) & 0xff) << 16) | (scale((argb >> 8) & 0xff) << 8) | scale(argb & 0xff);
}

// The unpremultiplied colour of a premultiplied word.
uint32_t unpremultipliedWord(uint32_t word) {
    const uint32_t a = word >> 24;
    // Zero alpha must be caught here, because the scaling below divides by it; any colour bits
    // left in such a word are dropped.
    if (a == 255 || a == 0) return a == 0 ? 0 : word;
    // The cap matters when a channel exceeds its alpha: the quotient would pass 255 and spill into
    // the neighbouring channel. The round trip loses precision at low alpha: 0x01C80000 is stored
    // as 0x01010000 and reads back as 0x01FF0000.
    const auto scale = [a](uint32_t channel) { return std::min<uint32_t>(255, (channel * 255 + a / 2) / a); };
    return (a << 24) | (scale((word >> 16) & 0xff) << 16) | (scale((word >> 8) & 0xff) << 8) | scale(word & 0xff);
}

// The script-facing getters pass through this gate, so an object that is not usable raises an
// ArgumentError instead of answering with the zeros that the methods below return without a store.
BitmapDataObject& usableBitmapData(MethodEnv* env, BitmapDataObject* self) {
    if (!self->usable()) env->toplevel()->throwArgumentError(lumio::playerError(lumio::PlayerError::InvalidBitmapData));
    return *self;
}

}  // namespace

BitmapDataObject::BitmapDataObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}

BitmapDataObject::~BitmapDataObject() = default;

// Handed to the class closure as its instance factory. The object starts without pixels;
// initialize or decodePng gives it a store later.
ScriptObject* BitmapDataObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) BitmapDataObject(instances, classObject->prototypePtr());
}

// The new store is built in a local and moved in only at the end, so a false return leaves the
// previous store and transparency as they were.
bool BitmapDataObject::initialize(int32_t width, int32_t height, bool transparent, uint32_t fillColor) {
    if (!bitmapSizeAccepted(width, height)) return false;
    auto store = std::make_unique<lumio::SBitmapCore>();
    if (!store->initialize(lumio::SBitmapFormat::Argb32, width, height, nullptr, false, false)) return false;
    // An opaque bitmap has its alpha forced to 255 before premultiplying, which then leaves the
    // colour unchanged: 0x00123456 fills as 0xFF123456.
    const uint32_t fill = premultipliedWord(transparent ? fillColor : (fillColor | 0xff000000u));
    store->lockBits(true);
    for (int32_t y = 0; y < height; ++y) {
        // rowBytes counts bytes, so the row offset is added to the byte pointer before the cast to
        // 32-bit words. The offset is computed in pointer width to avoid overflow.
        auto* row = reinterpret_cast<uint32_t*>(store->bits() + static_cast<std::ptrdiff_t>(y) * store->rowBytes());
        std::fill(row, row + width, fill);
    }
    store->unlockBits();
    store->flags.transparent = transparent;
    store_ = std::move(store);
    transparent_ = transparent;
    return true;
}

// The host and the store are declared before the decoder that points to them, so they outlive it.
// As in initialize, the members change only after everything has succeeded.
bool BitmapDataObject::decodePng(std::span<const uint8_t> file) {
    BitmapDataDecodeHost host;
    auto store = std::make_unique<lumio::SBitmapCore>();
    // The decoder takes a signed 32-bit length, so a larger file is cut to INT32_MAX rather than
    // wrapping to a wrong or negative size.
    lumio::PngDecoder decoder(file.data(), static_cast<int32_t>(std::min<std::size_t>(file.size(), INT32_MAX)),
                              store.get(), &host);
    // The header has to be read before decoding, and the short-circuit keeps that order. A decode
    // that ends without a pixel buffer also counts as a failure.
    if (!decoder.readHeader() || !decoder.decode() || store->buffer() == nullptr) return false;
    transparent_ = decoder.hasTransparency();
    store_ = std::move(store);
    return true;
}

// Repeating this is harmless. Afterwards width, height and pixel32 give 0, while transparent_
// keeps its last value.
void BitmapDataObject::dispose() { store_.reset(); }

int32_t BitmapDataObject::width() const { return store_ != nullptr ? store_->width() : 0; }

int32_t BitmapDataObject::height() const { return store_ != nullptr ? store_->height() : 0; }

uint32_t BitmapDataObject::pixel32(int32_t x, int32_t y) const {
    // Coordinates outside the bitmap read as 0 instead of failing, and the test comes before the
    // lock, so the early return leaves nothing locked.
    if (store_ == nullptr || x < 0 || y < 0 || x >= store_->width() || y >= store_->height()) return 0;
    store_->lockBits(false);
    const uint8_t* row = store_->bits() + static_cast<std::ptrdiff_t>(y) * store_->rowBytes();
    const uint32_t word = reinterpret_cast<const uint32_t*>(row)[x];
    store_->unlockBits();
    return unpremultipliedWord(word);
}

ScriptObject* BitmapObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) BitmapObject(instances, classObject->prototypePtr());
}

// The reference is reported on the pass with cursor 0 only, while the base class gets every cursor
// and its result decides what is returned. Without this the collector would not learn of the
// BitmapData from here.
bool BitmapObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) bitmapData_.trace(gc);
    return DisplayObjectObject::trace(gc, cursor);
}

// ---- lumio.display::BitmapData ------------------------------------------------------------------------------

ClassClosure* BitmapData_createClass(DispatchTable* classTable) {
    auto* classObject =
        new (classTable->gc(), classTable->traits()) ClassClosure(classTable, &BitmapDataObject::createInstance);
    classObject->createPlainPrototype();
    return classObject;
}

void BitmapData_ctor(MethodEnv* env, BitmapDataObject* self, int32_t width, int32_t height, bool transparent,
                     uint32_t fillColor) {
    // initialize reports a refused size and a failed store alike as false, so both reach the
    // script as the same ArgumentError.
    if (!self->initialize(width, height, transparent, fillColor)) {
        env->toplevel()->throwArgumentError(lumio::playerError(lumio::PlayerError::InvalidBitmapData));
    }
}

int32_t BitmapData_get_width(MethodEnv* env, BitmapDataObject* self) { return usableBitmapData(env, self).width(); }

int32_t BitmapData_get_height(MethodEnv* env, BitmapDataObject* self) { return usableBitmapData(env, self).height(); }

bool BitmapData_get_transparent(MethodEnv* env, BitmapDataObject* self) {
    return usableBitmapData(env, self).transparent();
}

uint32_t BitmapData_getPixel32(MethodEnv* env, BitmapDataObject* self, int32_t x, int32_t y) {
    return usableBitmapData(env, self).pixel32(x, y);
}

// The alpha is masked off after the colour has been unpremultiplied, so a half-transparent red
// stored as 0x80800000 gives 0x00FF0000 and not the darkened 0x00800000.
uint32_t BitmapData_getPixel(MethodEnv* env, BitmapDataObject* self, int32_t x, int32_t y) {
    return usableBitmapData(env, self).pixel32(x, y) & 0x00ffffffu;
}

// No usability check here, so a script may dispose the same object twice without an error.
void BitmapData_dispose(MethodEnv* /*env*/, BitmapDataObject* self) { self->dispose(); }

// ---- lumio.display::Bitmap ----------------------------------------------------------------------------------

ClassClosure* Bitmap_createClass(DispatchTable* classTable) {
    auto* classObject =
        new (classTable->gc(), classTable->traits()) ClassClosure(classTable, &BitmapObject::createInstance);
    classObject->createPlainPrototype();
    return classObject;
}

void Bitmap_ctor(MethodEnv* /*env*/, BitmapObject* self, Atom bitmapData, String* /*pixelSnapping*/,
                 bool /*smoothing*/) {
    self->setBitmapData(isObjectAtom(bitmapData) ? BitmapDataObject::fromObject(atomObject(bitmapData)) : nullptr);
}

// A missing BitmapData has to become the null object atom explicitly, since toAtom is called on
// the object itself.
Atom Bitmap_get_bitmapData(MethodEnv* /*env*/, BitmapObject* self) {
    return self->bitmapData() != nullptr ? self->bitmapData()->toAtom() : kNullObjectAtom;
}

void Bitmap_set_bitmapData(MethodEnv* /*env*/, BitmapObject* self, Atom bitmapData) {
    // Same conversion as in the constructor: a value that is not an object atom clears the
    // reference.
    self->setBitmapData(isObjectAtom(bitmapData) ? BitmapDataObject::fromObject(atomObject(bitmapData)) : nullptr);
}

}  // namespace vexcore
