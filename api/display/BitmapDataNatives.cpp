// The natives of lumio.display::BitmapData that make, read and write pixels: construction and size,
// single pixels, the byte and vector transfers, the histogram, fillRect, scroll, lock and dispose.
// Rectangles from scripts are rounded with the saturating conversion, then clipped to the bitmap.
#include <array>
#include <span>
#include <vector>

#include "api_glue.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/display/CharacterBitmaps.h"
#include "api/display/BitmapDataArguments.h"
#include "api/display/BitmapDataObject.h"
#include "api/display/BitmapDataTelemetry.h"
#include "api/display/LoaderObject.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "api/geom/ScriptGeometryValues.h"
#include "render/bitmap/BitmapPixelAccess.h"
#include "render/bitmap/BitmapTransfers.h"
#include "render/bitmap/CopyRect.h"
#include "render/bitmap/NativeBitmapData.h"
#include "vm/builtins/TypedVectorClass.h"
#include "vm/builtins/TypedVectorObject.h"
#include "vm/builtins/VectorClass.h"
#include "vm/bytearray/ByteArrayClass.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

using lumio::NativeBitmapData;
using lumio::SRECT;

// The native with pixels for the single-pixel natives: ArgumentError 2015 without a native, or when
// none can be had.
NativeBitmapData& pixelNative(MethodEnv* env, BitmapDataObject* self) {
    return self->checkValid(*env->toplevel(), true);
}

// copyPixelsToByteArray's steps after the argument checks: the clipped pixels at the position, the
// array lengthened as needed, the position after them.
void copyPixelsInto(Toplevel& toplevel, const NativeBitmapData& bitmap, const SRECT& rect, ByteArray& data) {
    const SRECT clip = lumio::clipToBitmap(rect, bitmap.width(), bitmap.height());
    // A pixel takes four bytes, so a clip of 10 by 10 needs 400. The count is kept in 64 bits so
    // that the limit test below sees the true size.
    const uint64_t byteCount = lumio::pixelCount(clip) * 4;
    // Position and length of a ByteArray are 32-bit. At position 4294967290 even two pixels, 8
    // bytes, would end past the limit, and are refused before the array is changed.
    if (uint64_t{data.position()} + byteCount > UINT32_MAX) toplevel.throwMemoryError(ErrorId::OutOfMemory);
    // A rectangle wholly outside the bitmap leaves the array's length and position as they were.
    if (byteCount == 0) return;
    const uint32_t end = data.position() + static_cast<uint32_t>(byteCount);
    // The array only grows: one already longer than end keeps its length and the bytes after the
    // pixels. This has to come before dataForWrite, because lengthening may move the storage and
    // leave an earlier pointer dangling.
    if (data.length() < end) data.setLength(end);
    lumio::readPixelBytes(bitmap, clip, data.isLittleEndian(), data.dataForWrite() + data.position());
    data.setPosition(end);
}

// The name goes into the null check, so the script is told which argument was refused.
ByteArrayObject* byteArrayArgument(MethodEnv* env, Atom value, const char* name) {
    ByteArrayObject* bytes = ByteArrayObject::fromAtom(value);
    lumio::native::checkNull(*env->toplevel(), bytes, name);
    return bytes;
}

// A bitmap made by script, told to a listening telemetry session: its id, and its size with detailed
// metrics.
void noteNewBitmap(lumio::PlayerVmCore& core, BitmapDataObject& bitmap) {
    lumio::BitmapDataTelemetry* telemetry = core.bitmapTelemetry();
    // Without an active session the bitmap gets no id from here.
    if (telemetry == nullptr || !telemetry->isActive()) return;
    // The id is set before the metric is written, since the metric carries it. It is given even
    // when detailed metrics are off.
    bitmap.setTelemetryId(telemetry->newObjectId());
    if (!telemetry->recordsDetailedMetrics()) return;
    telemetry->writeAreaMetric(".player.bitmapdata", SRECT{0, bitmap.width(), 0, bitmap.height()}, bitmap.telemetryId());
}

}  // namespace

// ---- Construction and size ------------------------------------------------------------------------------

// A class bound to a movie's bitmap character (or derived from one) shows the character's pixels,
// whatever size and colour are asked for; a class bound to another kind of character is refused
// (InvalidLMVError 2136, the movie shut down).
void BitmapData_ctor(MethodEnv* env, BitmapDataObject* self, int32_t width, int32_t height, bool transparent,
                     uint32_t fillColor) {
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    auto* toplevel = &lumio::native::playerToplevel(*env->toplevel());
    // The lookup goes by the traits of the object being built, not by BitmapData itself, which is
    // how a derived class finds its character.
    const lumio::CharacterRecord* character =
        toplevel->findCharacterForClass(self->traits(), static_cast<int32_t>(lumio::CharacterKind::Bitmap));
    std::shared_ptr<NativeBitmapData> native =
        character != nullptr ? lumio::characterBitmapCopy(*character)
                             : std::make_shared<NativeBitmapData>(LoaderObject::playerContentVersion(core), width,
                                                                  height, transparent, fillColor);
    // Covers both ways of making the native: no copy of the character's pixels, or a native that
    // is not valid, for instance from the width and height asked for. The throw comes before
    // setNative, so the object never holds such a native.
    if (native == nullptr || !native->isValid()) {
        env->toplevel()->throwArgumentError(lumio::playerError(lumio::PlayerError::InvalidBitmapData));
    }
    self->setNative(std::move(native));
    // Follows setNative so that the size reported is that of the bitmap just installed.
    noteNewBitmap(core, *self);
}

// The copy is a native of its own wrapped in a new script object, and it is announced to telemetry
// as a new bitmap with its own id. The validity test comes first, so no script object is made
// around a failed copy.
Atom BitmapData_clone(MethodEnv* env, BitmapDataObject* self) {
    NativeBitmapData& source = self->checkValid(*env->toplevel(), true);
    std::shared_ptr<NativeBitmapData> copy = source.clone(NativeBitmapData::CopiedPixels::Clone);
    if (!copy->isValid())
        env->toplevel()->throwArgumentError(lumio::playerError(lumio::PlayerError::InvalidBitmapData));
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    BitmapDataObject* object = BitmapDataObject::createWithNative(core, std::move(copy));
    if (object == nullptr) return kNullObjectAtom;
    noteNewBitmap(core, *object);
    return object->toAtom();
}

// Size and transparency are read without asking for pixels, hence the false here and in the two
// getters below.
int32_t BitmapData_get_width(MethodEnv* env, BitmapDataObject* self) {
    return self->checkValid(*env->toplevel(), false).width();
}

int32_t BitmapData_get_height(MethodEnv* env, BitmapDataObject* self) {
    return self->checkValid(*env->toplevel(), false).height();
}

bool BitmapData_get_transparent(MethodEnv* env, BitmapDataObject* self) {
    return self->checkValid(*env->toplevel(), false).isTransparent();
}

// ---- Single pixels ---------------------------------------------------------------------------------------

uint32_t BitmapData_getPixel32(MethodEnv* env, BitmapDataObject* self, int32_t x, int32_t y) {
    return pixelNative(env, self).getPixel32(x, y);
}

uint32_t BitmapData_getPixel(MethodEnv* env, BitmapDataObject* self, int32_t x, int32_t y) {
    // The alpha byte is cut off: 0x80ff0000 comes back as 0x00ff0000.
    return pixelNative(env, self).getPixel32(x, y) & 0x00ffffffu;
}

void BitmapData_setPixel32(MethodEnv* env, BitmapDataObject* self, int32_t x, int32_t y, uint32_t color) {
    pixelNative(env, self).setPixel32(x, y, color);
}

void BitmapData_setPixel(MethodEnv* env, BitmapDataObject* self, int32_t x, int32_t y, uint32_t color) {
    pixelNative(env, self).setPixel(x, y, color);
}

// ---- Byte and vector transfers ---------------------------------------------------------------------------

Atom BitmapData_getPixels(MethodEnv* env, BitmapDataObject* self, Atom rect) {
    NativeBitmapData& bitmap = self->checkValid(*env->toplevel(), true);
    const SRECT area = lumio::bitmap_arguments::rectangle(env, rect, "rect");
    // The position stays after the last pixel: a 2 by 2 area gives 16 bytes with the position at
    // 16, so a script has to set it back to read them. A rectangle outside the bitmap gives an
    // array with no bytes.
    ByteArrayObject* bytes = ByteArrayClass::newByteArray(*env->toplevel());
    copyPixelsInto(*env->toplevel(), bitmap, area, bytes->array());
    return bytes->toAtom();
}

// Unlike getPixels this writes into the script's own array, starting at its current position and
// in its own byte order.
void BitmapData_copyPixelsToByteArray(MethodEnv* env, BitmapDataObject* self, Atom rect, Atom data) {
    NativeBitmapData& bitmap = self->checkValid(*env->toplevel(), true);
    const SRECT area = lumio::bitmap_arguments::rectangle(env, rect, "rect");
    ByteArrayObject* bytes = byteArrayArgument(env, data, "data");
    copyPixelsInto(*env->toplevel(), bitmap, area, bytes->array());
}

void BitmapData_setPixels(MethodEnv* env, BitmapDataObject* self, Atom rect, Atom inputByteArray) {
    NativeBitmapData& bitmap = self->checkValid(*env->toplevel(), true);
    const SRECT area = lumio::bitmap_arguments::rectangle(env, rect, "rect");
    ByteArray& data = byteArrayArgument(env, inputByteArray, "inputByteArray")->array();
    const SRECT clip = lumio::clipToBitmap(area, bitmap.width(), bitmap.height());
    // Reading starts at the array's position, not at its beginning, and the span ends with the
    // bytes available from there.
    const uint32_t position = data.position();
    const std::span<const uint8_t> bytes(data.data() + position, data.available());
    const uint64_t stored = lumio::writePixelBytes(bitmap, clip, bytes, data.isLittleEndian());
    // The position moves by whole pixels actually stored, and it does so before the end-of-data
    // error below. If a clip of 100 pixels gets only 12, the position has advanced by 48 when the
    // script catches the error.
    data.setPosition(position + static_cast<uint32_t>(stored * 4));
    // The bytes ran out inside the rectangle: the pixels stored stay, the change is not reported.
    if (stored < lumio::pixelCount(clip)) data.throwEOFError();
    bitmap.invalidateRect(clip, true);
}

Atom BitmapData_getVector(MethodEnv* env, BitmapDataObject* self, Atom rect) {
    Toplevel& toplevel = *env->toplevel();
    NativeBitmapData& bitmap = self->checkValid(toplevel, true);
    // The vector covers the clipped area, so it can be shorter than the rectangle asked for
    // suggests.
    const SRECT clip =
        lumio::clipToBitmap(lumio::bitmap_arguments::rectangle(env, rect, "rect"), bitmap.width(), bitmap.height());
    const uint64_t count = lumio::pixelCount(clip);
    // A vector's length is 32-bit, so a larger count must be refused before the cast below would
    // cut it short.
    if (count > UINT32_MAX) toplevel.throwMemoryError(ErrorId::OutOfMemory);
    auto* vectors = static_cast<VectorClass*>(toplevel.builtinClass(BuiltinClassId::Vector));
    // The cast relies on newVectorOf being given the uint class, so the two must be changed
    // together.
    auto* vector = static_cast<UIntVectorObject*>(
        vectors->newVectorOf(toplevel.builtinClass(BuiltinClassId::Uint), static_cast<uint32_t>(count)));
    const bool transparent = bitmap.isTransparent();
    uint32_t index = 0;
    // Entries run row by row from the top. For x 2 to 5 and y 1 to 3 a row has 3 pixels, so pixel
    // (4, 2) lands at index 3 + 2 = 5. The count test keeps row() from being called when the clip
    // has no pixels.
    for (int32_t y = clip.ymin; count > 0 && y < clip.ymax; ++y) {
        // The row pointer starts at column 0 of the bitmap, so it is indexed with the bitmap's x
        // and not with an offset into the clip.
        const uint32_t* row = bitmap.row(y);
        for (int32_t x = clip.xmin; x < clip.xmax; ++x)
            vector->setNumericEntry(index++, lumio::straightColorOf(row[x], transparent));
    }
    return vector->toAtom();
}

void BitmapData_setVector(MethodEnv* env, BitmapDataObject* self, Atom rect, Atom inputVector) {
    Toplevel& toplevel = *env->toplevel();
    NativeBitmapData& bitmap = self->checkValid(toplevel, true);
    const SRECT area = lumio::bitmap_arguments::rectangle(env, rect, "rect");
    // Only a vector of uint passes. A vector of another element type fails the cast and is refused
    // like a missing argument.
    auto* vector = isObjectAtom(inputVector) ? dynamic_cast<UIntVectorObject*>(atomObject(inputVector)) : nullptr;
    lumio::native::checkNull(toplevel, vector, "imputVector");
    const SRECT clip = lumio::clipToBitmap(area, bitmap.width(), bitmap.height());
    const uint64_t count = lumio::pixelCount(clip);
    // The length is compared with the clipped count, so a rectangle hanging over the edge needs
    // entries only for its visible part. A short vector is refused before any pixel changes, where
    // setPixels stores what it has. Surplus entries are ignored.
    if (vector->getLength() < count) toplevel.throwRangeError(ErrorId::IndexOutOfBounds);
    std::vector<uint32_t> words(static_cast<size_t>(count));
    // The entries are taken in the same row by row order in which getVector produces them, so its
    // result can be written back to the same rectangle.
    for (uint32_t index = 0; index < count; ++index) words[index] = vector->entryAt(index);
    (void)lumio::writePixelWords(bitmap, clip, words);
    bitmap.invalidateRect(clip, true);
}

Atom BitmapData_histogram(MethodEnv* env, BitmapDataObject* self, Atom hRect) {
    Toplevel& toplevel = *env->toplevel();
    NativeBitmapData& bitmap = self->checkValid(toplevel, true);
    const SRECT whole{0, bitmap.width(), 0, bitmap.height()};
    // An argument that is no object selects the whole bitmap. A rectangle is clipped first, so
    // pixels outside the bitmap are not counted.
    const SRECT clip = isObjectAtom(hRect)
                           ? lumio::clipToBitmap(lumio::script_geometry::rectangleToPixelRect(atomObject(hRect)),
                                                 bitmap.width(), bitmap.height())
                           : whole;
    // The braces set all counts to zero, so values that do not occur are reported as 0. Doubles
    // match the Number vectors filled below and hold whole counts exactly up to 2 to the power 53.
    std::array<std::array<double, 256>, 4> counts{};
    const bool transparent = bitmap.isTransparent();
    for (int32_t y = clip.ymin; lumio::pixelCount(clip) > 0 && y < clip.ymax; ++y) {
        const uint32_t* row = bitmap.row(y);
        for (int32_t x = clip.xmin; x < clip.xmax; ++x) {
            const uint32_t color = lumio::straightColorOf(row[x], transparent);
            // The order of the four tables is what the script sees: red, green, blue, alpha. The
            // colour 0xff336699 adds one to entry 51 of the first, 102 of the second, 153 of the
            // third and 255 of the fourth.
            counts[0][(color >> 16) & 0xff] += 1;
            counts[1][(color >> 8) & 0xff] += 1;
            counts[2][color & 0xff] += 1;
            counts[3][color >> 24] += 1;
        }
    }
    auto* vectors = static_cast<VectorClass*>(toplevel.builtinClass(BuiltinClassId::Vector));
    ClassClosure* numberClass = toplevel.builtinClass(BuiltinClassId::Number);
    // The outer vector's element type is itself the vector-of-Number class, so it is looked up
    // first. The result has 4 vectors of 256 entries, whatever the size of the area.
    ScriptObject* channels = vectors->newVectorOf(vectors->getTypedVectorClass(numberClass), 4);
    for (uint32_t channel = 0; channel < 4; ++channel) {
        auto* entries = static_cast<DoubleVectorObject*>(vectors->newVectorOf(numberClass, 256));
        for (uint32_t value = 0; value < 256; ++value) entries->setNumericEntry(value, counts[channel][value]);
        channels->setUintProperty(channel, entries->toAtom());
    }
    return channels->toAtom();
}

// ---- Whole-bitmap changes --------------------------------------------------------------------------------

void BitmapData_fillRect(MethodEnv* env, BitmapDataObject* self, Atom rect, uint32_t color) {
    NativeBitmapData& bitmap = self->checkValid(*env->toplevel(), true);
    const SRECT area = lumio::bitmap_arguments::rectangle(env, rect, "rect");
    // The colour is converted once to the stored form and then written as is, replacing the old
    // pixels and not blending with them.
    lumio::fillSurfaceRect(bitmap.surface(), area, lumio::storedWordOf(color, bitmap.isTransparent()));
    bitmap.invalidateRect(area, true);
}

void BitmapData_scroll(MethodEnv* env, BitmapDataObject* self, int32_t x, int32_t y) {
    NativeBitmapData& bitmap = self->checkValid(*env->toplevel(), true);
    bitmap.scroll(x, y);
    // The whole bitmap is reported as changed, whatever the distance, even for a scroll by 0, 0.
    bitmap.invalidateAll(true);
}

void BitmapData_lock(MethodEnv* env, BitmapDataObject* self) {
    // Only a flag is set, so pixels are not asked for. Locks are not counted: one unlock ends any
    // number of them.
    self->checkValid(*env->toplevel(), false).setNotificationsSuspended(true);
}

void BitmapData_unlock(MethodEnv* env, BitmapDataObject* self, Atom changeRect) {
    NativeBitmapData& bitmap = self->checkValid(*env->toplevel(), false);
    // Notifications have to be switched on again before the invalidation below, which would
    // otherwise still fall under the suspension.
    bitmap.setNotificationsSuspended(false);
    if (isObjectAtom(changeRect)) {
        // The second argument is false here and in the other branch, where no pixel is changed.
        // The natives in this class that write pixels pass true.
        bitmap.invalidateRect(lumio::script_geometry::rectangleToPixelRect(atomObject(changeRect)), false);
    } else {
        // Without a rectangle the whole bitmap is reported, since what changed during the lock is
        // not known here.
        bitmap.invalidateAll(false);
    }
}

void BitmapData_dispose(MethodEnv* env, BitmapDataObject* self) {
    // The native is taken directly and not through checkValid, so only a missing one is refused.
    // The object keeps its pointer afterwards, and a second dispose therefore passes this test and
    // runs both steps again.
    const std::shared_ptr<NativeBitmapData>& native = self->native();
    if (native == nullptr)
        env->toplevel()->throwArgumentError(lumio::playerError(lumio::PlayerError::InvalidBitmapData));
    // The change is reported while the bitmap still has its pixels and size, so this must stay
    // ahead of dispose.
    native->invalidateAll(true);
    native->dispose();
}

}  // namespace vexcore
