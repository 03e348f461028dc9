// The legacy BitmapData class: construction, the size properties, single pixels and the methods that
// change or search the whole bitmap. The region methods are in LegacyBitmapRegionMethods.cpp.
#include "player/legacy/natives/LegacyBitmapDataNatives.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/geom/SaturatingConversion.h"
#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyMemberLookup.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectKind.h"
#include "player/legacy/natives/LegacyNativeArgumentReaders.h"
#include "player/legacy/natives/LegacyBitmapHold.h"
#include "player/legacy/natives/LegacyColorTransform.h"
#include "player/legacy/natives/LegacyDisplayUtilities.h"
#include "player/legacy/natives/LegacyFilterObjects.h"
#include "player/legacy/natives/LegacyGeometryObjects.h"
#include "player/movie/CharacterDictionary.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"
#include "player/movie/display/CharacterBitmaps.h"
#include "render/bitmap/BitmapPixelAccess.h"
#include "render/bitmap/ChannelOps.h"
#include "render/bitmap/CopyRect.h"
#include "render/bitmap/NativeBitmapData.h"
#include "render/bitmap/SurfaceNoise.h"
#include "render/bitmap/SurfaceSearch.h"
#include "render/filters/NativeBitmapFilter.h"
#include "render/gpu/BitmapSurface.h"

namespace lumio {

namespace {

using Method = LegacyBitmapDataMethod;
using Result = LegacyBitmapResult;
using namespace native_arguments;

constexpr int32_t kMostPerlinOctaves = 30;

// The arguments from..to (1-based, those present) converted in place.
void convertNumbersAt(NativeCallRecord& call, int32_t from, int32_t to) {
    // Indexes start at 1 while args starts at 0. The bound on argc lets callers name a range wider
    // than the call: with two arguments given, the range 1 to 4 converts just those two.
    for (int32_t i = from; i <= to && i <= call.argc; ++i) coerceObjectArgToNumber(*call.runtime, &call.args[i - 1]);
}
void convertTextAt(NativeCallRecord& call, int32_t index) {
    if (index <= call.argc) coerceObjectArgToString(*call.runtime, &call.args[index - 1]);
}
void convertClipAt(NativeCallRecord& call, int32_t index) {
    if (index <= call.argc) targetPathArgToClip(call, &call.args[index - 1]);
}

// Each method's arguments as it reads them: numbers and texts converted, clip paths replaced by the
// clips they name. Answers false when the call ends here.
void convertArguments(NativeCallRecord& call, Method method) {
    // The count tests match what the methods need to run. A setPixel call with two arguments
    // instead of three converts nothing, so no conversion code of its argument objects runs for a
    // call that will do nothing.
    const int32_t count = call.argc;
    switch (method) {
        case Method::kConstructor:
            // Width and height are converted as a pair, the fill colour when a fourth argument
            // came. The third is skipped because constructBitmapData reads it as a truth value.
            if (count >= 2) convertNumbersAt(call, 1, 2);
            if (count >= 4) convertNumbersAt(call, 4, 4);
            return;
        case Method::kGetPixel:
        case Method::kScroll:
        case Method::kGetPixel32:
            if (count >= 2) convertNumbersAt(call, 1, 2);
            return;
        case Method::kSetPixel:
        case Method::kSetPixel32:
        case Method::kFloodFill:
            if (count >= 3) convertNumbersAt(call, 1, 3);
            return;
        case Method::kGetColorBoundsRect:
            if (count >= 2) convertNumbersAt(call, 1, 2);
            return;
        case Method::kFillRect:
            if (count >= 2) convertNumbersAt(call, 2, 2);
            return;
        case Method::kCopyPixels:
            if (count >= 3) convertClipAt(call, 1);
            if (count >= 5) convertClipAt(call, 4);
            return;
        case Method::kApplyFilter:
        case Method::kPaletteMap:
            if (count >= 4) convertClipAt(call, 1);
            return;
        case Method::kThreshold:
            if (count >= 5) {
                convertClipAt(call, 1);
                convertTextAt(call, 4);
                convertNumbersAt(call, 5, 7);
            }
            return;
        case Method::kDraw:
            if (count >= 1) convertClipAt(call, 1);
            return;
        case Method::kPixelDissolve:
            if (count >= 5) {
                convertClipAt(call, 1);
                convertNumbersAt(call, 4, 6);
            }
            return;
        case Method::kPerlinNoise:
            if (count >= 6) convertNumbersAt(call, 1, 4);
            if (count >= 7) convertNumbersAt(call, 7, 7);
            return;
        case Method::kHitTest:
            // The second and fifth arguments are the two thresholds. The third may be a rectangle,
            // a point or a bitmap, so it is left as it is for hitTest to sort out.
            if (count >= 3) convertNumbersAt(call, 2, 2);
            if (count >= 5) convertNumbersAt(call, 5, 5);
            return;
        case Method::kMerge:
            if (count >= 6) {
                convertClipAt(call, 1);
                convertNumbersAt(call, 4, 7);
            }
            return;
        case Method::kNoise: convertNumbersAt(call, 1, 4); return;
        case Method::kCopyChannel:
            if (count >= 5) {
                convertClipAt(call, 1);
                convertNumbersAt(call, 4, 5);
            }
            return;
        case Method::kGenerateFilterRect:
        case Method::kCompare:
            if (count >= 1) convertClipAt(call, 1);
            return;
        case Method::kLoadBitmap: convertTextAt(call, 1); return;
        default: return;
    }
}

// SRECT takes xmin, xmax, ymin, ymax in that order, the maxima lying just outside: a 100 by 50
// bitmap gives {0, 100, 0, 50}, which is columns 0 to 99 and rows 0 to 49.
SRECT wholeOf(const NativeBitmapData& bitmap) { return SRECT{0, bitmap.width(), 0, bitmap.height()}; }

// A colour as the bitmap stores it: premultiplied by its alpha on a transparent bitmap, alpha 255 on
// an opaque one.
uint32_t storedColour(const NativeBitmapData& bitmap, int32_t argb) {
    return storedWordOf(static_cast<uint32_t>(argb), bitmap.isTransparent());
}

// A new object holding the bitmap, whose prototype is the one given; undefined (nothing made) when the
// bitmap has no pixels.
void answerNewBitmapObject(NativeCallRecord& call, std::shared_ptr<NativeBitmapData> bitmap, ScriptObject* prototype) {
    // Leaves call.result as the caller had it: for clone that is the -1 set by the dispatcher, for
    // the loader whatever the call started with.
    if (bitmap == nullptr || !bitmap->isValid()) return;
    ScriptObject* object = call.runtime->newLegacyObject(0);
    if (object == nullptr) return;
    call.result = objectAtom(object);
    if (prototype != nullptr) (void)object->setPrototype(objectAtom(prototype), 0);
    attachLegacyBitmap(*object, std::move(bitmap));
    call.runtime->nativeInstanceCreated(*object);
    call.runtime->legacyBitmapMade();
}

void constructBitmapData(NativeCallRecord& call) {
    ScriptObject* self = call.thisObject();
    // Construction works on a plain object or on one that is a BitmapData already. Another kind
    // may keep native data of its own, which attaching would overwrite, so such a call ends with
    // thisValue unchanged.
    const bool usable =
        self != nullptr && (self->isPlainGenericObject() || self->kind() == ScriptObjectKind::kBitmapData);
    if (!call.constructing || !usable) return;
    if (call.argc < 2) {
        call.thisValue = ScriptAtom::undefined();
        return;
    }
    // The defaults give a transparent bitmap filled with opaque white (-1 is 0xFFFFFFFF). The new
    // bitmap is built and checked before the earlier one is touched, so an invalid size given to
    // an existing BitmapData leaves its old bitmap attached.
    auto bitmap = std::make_shared<NativeBitmapData>(call.runtime->contentVersion(), intAt(call, 1, 0),
                                                     intAt(call, 2, 0), truthAt(call, 3, true),
                                                     static_cast<uint32_t>(intAt(call, 4, -1)));
    if (!bitmap->isValid()) {
        call.thisValue = ScriptAtom::undefined();
        return;
    }
    // Constructing over a BitmapData again lets its earlier bitmap go.
    if (legacyBitmapOf(self) != nullptr) {
        // The old holder is freed here because attachLegacyBitmap does not look at what the object
        // held. Clearing the pointer keeps the object from referring to freed memory until the new
        // holder is set.
        releaseLegacyBitmap(self, self->getNativeData());
        self->setNativeData(nullptr);
    }
    attachLegacyBitmap(*self, std::move(bitmap));
    call.runtime->nativeInstanceCreated(*self);
    call.runtime->legacyBitmapMade();
}

// The static loader: a copy of the bitmap the calling timeline's movie exports under the name, as a
// new object whose prototype is this's "prototype".
void loadLibraryBitmap(NativeCallRecord& call) {
    LegacyRuntime& runtime = *call.runtime;
    ScriptObject* self = toScriptObject(runtime, call.thisValue);
    if (call.argc < 1 || call.thread == nullptr || self == nullptr) return;
    // The name is a copy owned by this function. It is freed right after the lookup, ahead of the
    // early return, so a name that is not exported does not leak it.
    char* name = atomToString(runtime, call.args[0]);
    const CharacterRecord* character = call.thread->movie().dictionary().findExported(name);
    pelgc::systemFree(name);
    if (character == nullptr) return;
    answerNewBitmapObject(call, characterBitmapCopy(*character),
                          NativeCallRecord::objectOfValue(memberValue(runtime, *self, "prototype")));
}

// Perlin offsets: (0, 0) for every octave; a point object for all of them; an array of point objects
// one per octave (missing members stay 0).
void readPerlinOffsets(NativeCallRecord& call, int32_t octaves, std::vector<double>& xs, std::vector<double>& ys) {
    LegacyRuntime& runtime = *call.runtime;
    // arg counts from 0 where intAt and its siblings count from 1, so this is the ninth argument.
    // A value that is no object leaves the zeros the caller filled in.
    ScriptObject* offsets = NativeCallRecord::objectOfValue(call.arg(8));
    if (offsets == nullptr) return;
    bool hasX = false;
    bool hasY = false;
    const ScriptAtom x = memberValue(runtime, *offsets, "x", &hasX);
    const ScriptAtom y = memberValue(runtime, *offsets, "y", &hasY);
    // Both members are needed for the one-point form; an object with just x is read as an array
    // instead.
    if (hasX && hasY) {
        std::fill(xs.begin(), xs.end(), atomToNumber(runtime, x));
        std::fill(ys.begin(), ys.end(), atomToNumber(runtime, y));
        return;
    }
    for (int32_t i = 0; i < octaves; ++i) {
        // Members are looked up by the names "0", "1" and so on. With two octaves, [{x: 5}, {y:
        // 3}] gives xs = {5, 0, 0} and ys = {0, 3, 0}; an entry that is no object leaves its
        // octave at 0.
        ScriptObject* point = NativeCallRecord::objectOfValue(memberValue(runtime, *offsets, std::to_string(i).c_str()));
        if (point == nullptr) continue;
        bool present = false;
        const ScriptAtom px = memberValue(runtime, *point, "x", &present);
        if (present) xs[static_cast<size_t>(i)] = atomToNumber(runtime, px);
        const ScriptAtom py = memberValue(runtime, *point, "y", &present);
        if (present) ys[static_cast<size_t>(i)] = atomToNumber(runtime, py);
    }
}

void perlinNoise(NativeCallRecord& call, NativeBitmapData& bitmap) {
    if (call.argc < 6) return;
    const int32_t octaves = std::clamp(intAt(call, 3, 0), 0, kMostPerlinOctaves);
    // One entry more than there are octaves, so that data() points to real storage even when the
    // octave count is 0.
    std::vector<double> xs(static_cast<size_t>(octaves) + 1, 0.0);
    std::vector<double> ys(xs.size(), 0.0);
    readPerlinOffsets(call, octaves, xs, ys);
    PerlinNoiseParams params;
    params.baseX = numberAt(call, 1, 0);
    params.baseY = numberAt(call, 2, 0);
    params.numOctaves = octaves;
    params.seed = intAt(call, 4, 0);
    params.stitch = truthAt(call, 5, false);
    params.fractalNoise = truthAt(call, 6, false);
    params.channelOptions = static_cast<uint32_t>(intAt(call, 7, 7));
    params.grayScale = truthAt(call, 8, false);
    params.offsetsX = xs.data();
    params.offsetsY = ys.data();
    if (bitmap.surface() == nullptr) return;  // disposed by an offset's getter
    surfacePerlinNoise(*bitmap.surface(), wholeOf(bitmap), params);
    bitmap.invalidateAll(true);
    setCode(call, Result::kSuccess);
}

void noise(NativeCallRecord& call, NativeBitmapData& bitmap) {
    const uint32_t low = static_cast<uint32_t>(clampedAt(call, 2, 0, 0, 255));
    // The lower bound of this clamp is low itself, so the range cannot be inverted: noise(1, 200,
    // 100) has low 200, and high is raised from 100 to 200.
    const auto high = static_cast<uint32_t>(clampedAt(call, 3, 255, static_cast<int32_t>(low), 255));
    surfaceNoise(*bitmap.surface(), wholeOf(bitmap), intAt(call, 1, 0), low, high,
                 static_cast<uint32_t>(intAt(call, 4, 7)), truthAt(call, 5, false));
    bitmap.invalidateAll(true);
    setCode(call, Result::kSuccess);
}

void colorTransform(NativeCallRecord& call, NativeBitmapData& bitmap) {
    SRECT area;
    // Reading the rectangle can run script, so the surface is tested after it and not before. The
    // codes tell the refusals apart: -2 for no rectangle, -3 for no colour transform, -1 for a
    // surface that is gone.
    if (!readRectangleValue(*call.runtime, call.arg(0), &area)) return setCode(call, Result::kBadSource);
    const LegacyColorTransformRecord* record = colorTransformRecordOf(NativeCallRecord::objectOfValue(call.arg(1)));
    if (record == nullptr) return setCode(call, Result::kBadArgument);
    if (bitmap.surface() == nullptr) return setCode(call, Result::kNotDone);
    ColorTransform transform;
    colorTransformSurface(*bitmap.surface(), area, toEngineColorTransform(*record, transform), nullptr);
    bitmap.invalidateRect(area, true);
}

// The third argument decides whether this bitmap, placed at the first point, is tested against a
// rectangle, a point or another bitmap. The answer is a boolean or a code: -2 for a bad first
// point, -3 for a third argument that is none of the three, -4 for a bad second point.
void hitTest(NativeCallRecord& call, NativeBitmapData& bitmap) {
    LegacyRuntime& runtime = *call.runtime;
    SPOINT first;
    if (!readPointValue(runtime, call.arg(0), &first)) return setCode(call, Result::kBadSource);
    const auto threshold = static_cast<uint32_t>(clampedAt(call, 2, 0, 0, 255));
    const PixelPoint at{first.x, first.y};
    const ScriptAtom second = call.arg(2);
    SRECT area;
    SPOINT point;
    // Settled before the other readings are tried, so that a BitmapData is not taken for a
    // rectangle or a point because of its members.
    const bool isBitmap = legacyBitmapOf(NativeCallRecord::objectOfValue(second)) != nullptr;
    // Each answer is worked out once its arguments are read: their getters may dispose the bitmap.
    const auto disposed = [&bitmap] { return bitmap.surface() == nullptr; };
    // The rectangle is tried ahead of the point because a rectangle has x and y too and could
    // otherwise pass as a point.
    if (!isBitmap && readRectangleValue(runtime, second, &area)) {
        if (disposed()) return setCode(call, Result::kNotDone);
        call.result = ScriptAtom::boolean(hitTestSurfaceRect(*bitmap.surface(), threshold, at, area));
        return;
    }
    if (!isBitmap && readPointValue(runtime, second, &point)) {
        if (disposed()) return setCode(call, Result::kNotDone);
        call.result =
            ScriptAtom::boolean(hitTestSurfacePoint(*bitmap.surface(), threshold, at, PixelPoint{point.x, point.y}));
        return;
    }
    const std::shared_ptr<NativeBitmapData> other = resolveBitmapArg(call, second, true);
    if (other == nullptr || !other->isValid() || other->surface() == nullptr) return setCode(call, Result::kBadArgument);
    SPOINT otherAt{0, 0};
    if (call.argc >= 4 && !readPointValue(runtime, call.arg(3), &otherAt)) {
        return setCode(call, Result::kBadPointOrSurface);
    }
    if (disposed()) return setCode(call, Result::kNotDone);
    // Tested a second time because reading the fourth argument may have run script that disposed
    // the other bitmap. The shared_ptr keeps the NativeBitmapData alive, not its surface.
    if (other->surface() == nullptr) return setCode(call, Result::kBadArgument);
    call.result = ScriptAtom::boolean(hitTestSurfaces(*bitmap.surface(), threshold, at, *other->surface(),
                                                      static_cast<uint32_t>(clampedAt(call, 5, 1, 0, 255)), PixelPoint{otherAt.x, otherAt.y}));
}

void generateFilterRect(NativeCallRecord& call, NativeBitmapData& bitmap) {
    if (call.argc < 2) return;
    SRECT area;
    const NativeBitmapFilter* filter = legacyFilterOf(call.arg(1));
    if (filter == nullptr) return setCode(call, Result::kBadSource);
    // An unreadable rectangle is replaced by an empty SRECT, so it ends the same way as one
    // outside the bitmap: no object is made and the dispatcher's -1 stays.
    const SRECT from = readRectangleValue(*call.runtime, call.arg(0), &area)
                           ? clipToBitmap(area, bitmap.width(), bitmap.height())
                           : SRECT{};
    SRECT output;
    if (from.isEmpty() || !filter->computeBounds(wholeOf(bitmap), from, output, 1, {})) return;
    makeRectangleObject(call, output.xmin, output.ymin, output.xmax - output.xmin, output.ymax - output.ymin);
}

// Both bitmaps must have the same size: -2 means no usable bitmap, -3 a different width, -4 a
// different height. Width is tested first, so 100 by 50 against 90 by 40 gives -3. When
// compareSurfaces returns no surface the answer is 0, otherwise a new BitmapData object holding
// the difference.
void compare(NativeCallRecord& call, NativeBitmapData& bitmap) {
    const std::shared_ptr<NativeBitmapData> other = resolveBitmapArg(call, call.arg(0), true);
    if (other == nullptr || other->surface() == nullptr) return setCode(call, Result::kBadSource);
    if (other->width() != bitmap.width()) return setCode(call, Result::kBadArgument);
    if (other->height() != bitmap.height()) return setCode(call, Result::kBadPointOrSurface);
    std::shared_ptr<BitmapSurface> difference = compareSurfaces(*bitmap.surface(), *other->surface());
    if (difference == nullptr) return setCode(call, Result::kSuccess);
    makeBitmapDataObject(call, std::make_shared<NativeBitmapData>(std::move(difference)));
}

// On entry the result is -1, which stays wherever a case returns early, as with too few arguments.
// The bitmap has a surface unless readsWithoutRefresh names the method, so cases such as
// kFloodFill dereference it without a test; a helper that reads script objects first has to test
// again.
void runMethod(NativeCallRecord& call, Method method, NativeBitmapData& bitmap) {
    LegacyRuntime& runtime = *call.runtime;
    const int32_t count = call.argc;
    switch (method) {
        case Method::kGetPixel:
            // The mask drops the alpha byte: 0xFF336699 gives 0x336699, which is 3368601.
            if (count >= 2) call.result.makeNumber(runtime, bitmap.getPixel32(intAt(call, 1, 0), intAt(call, 2, 0)) & 0xFFFFFFu);
            return;
        case Method::kGetPixel32:
            if (count >= 2) {
                // The whole word is answered as a signed integer, so an opaque pixel is negative:
                // 0xFF000000 gives -16777216.
                call.result.makeInt(static_cast<int32_t>(bitmap.getPixel32(intAt(call, 1, 0), intAt(call, 2, 0))), runtime);
            }
            return;
        case Method::kSetPixel:
        case Method::kSetPixel32: {
            if (count < 3) return;
            const int32_t x = intAt(call, 1, 0);
            const int32_t y = intAt(call, 2, 0);
            const auto colour = static_cast<uint32_t>(intAt(call, 3, 0));
            if (method == Method::kSetPixel) {
                bitmap.setPixel(x, y, colour);
            } else {
                bitmap.setPixel32(x, y, colour);
            }
            // A pixel outside the bitmap marks nothing as changed but still ends with kSuccess.
            // Inside, the rectangle covers that one pixel: (3, 5) gives {3, 4, 5, 6}.
            if (x >= 0 && x < bitmap.width() && y >= 0 && y < bitmap.height()) {
                bitmap.invalidateRect(SRECT{x, x + 1, y, y + 1}, true);
            }
            setCode(call, Result::kSuccess);
            return;
        }
        case Method::kFillRect: {
            SRECT area;
            if (count < 2 || !readRectangleValue(runtime, call.arg(0), &area)) return;
            fillSurfaceRect(bitmap.surface(), area, storedColour(bitmap, intAt(call, 2, 0)));
            bitmap.invalidateRect(area, true);
            setCode(call, Result::kSuccess);
            return;
        }
        case Method::kScroll:
            if (count < 2) return;
            bitmap.scroll(intAt(call, 1, 0), intAt(call, 2, 0));
            bitmap.invalidateAll(true);
            setCode(call, Result::kSuccess);
            return;
        case Method::kFloodFill: {
            if (count < 3) return;
            // Success is set first and replaced by 1 when pixels changed, so the script gets 0 for
            // a fill that altered nothing and 1 for one that did.
            setCode(call, Result::kSuccess);
            const FloodFillResult filled = surfaceFloodFill(*bitmap.surface(), wholeOf(bitmap), intAt(call, 1, 0),
                                                            intAt(call, 2, 0), storedColour(bitmap, intAt(call, 3, 0)));
            if (filled.changed && !filled.changedRect.isEmpty()) {
                bitmap.invalidateRect(filled.changedRect, true);
                call.result.makeInt(1, runtime);
            }
            return;
        }
        case Method::kGetColorBoundsRect: {
            if (count < 2) return;
            const auto colour = static_cast<uint32_t>(intAt(call, 2, 0));
            SRECT bounds;
            // The colour is compared with stored words, so it is premultiplied for a transparent
            // bitmap; for an opaque one it goes in as given. When the search finds nothing, no
            // rectangle is made and -1 stays.
            if (surfaceColorBounds(*bitmap.surface(), wholeOf(bitmap), static_cast<uint32_t>(intAt(call, 1, 0)),
                                   bitmap.isTransparent() ? storedWordOf(colour, true) : colour,
                                   truthAt(call, 3, true), bounds)) {
                makeRectangleObject(call, bounds.xmin, bounds.ymin, bounds.xmax - bounds.xmin, bounds.ymax - bounds.ymin);
            }
            return;
        }
        case Method::kPerlinNoise: perlinNoise(call, bitmap); return;
        case Method::kColorTransform: colorTransform(call, bitmap); return;
        case Method::kHitTest: hitTest(call, bitmap); return;
        case Method::kNoise: noise(call, bitmap); return;
        case Method::kClone: {
            ScriptObject* self = call.thisObject();
            // The clone takes the prototype of this, so an instance of a subclass yields another
            // of that subclass.
            answerNewBitmapObject(call, bitmap.clone(NativeBitmapData::CopiedPixels::Clone),
                                  self != nullptr ? self->getPrototype() : nullptr);
            return;
        }
        case Method::kDispose:
            bitmap.invalidateAll(true);
            bitmap.dispose();
            return;
        case Method::kGenerateFilterRect: generateFilterRect(call, bitmap); return;
        case Method::kCompare: compare(call, bitmap); return;
        case Method::kGetWidth: call.result.makeInt(bitmap.width(), runtime); return;
        case Method::kGetHeight: call.result.makeInt(bitmap.height(), runtime); return;
        case Method::kGetRectangle: makeRectangleObject(call, 0, 0, bitmap.width(), bitmap.height()); return;
        case Method::kGetTransparent: call.result = ScriptAtom::boolean(bitmap.isTransparent()); return;
        case Method::kCopyPixels:
        case Method::kApplyFilter:
        case Method::kThreshold:
        case Method::kDraw:
        case Method::kPixelDissolve:
        case Method::kPaletteMap:
        case Method::kMerge:
        case Method::kCopyChannel: runBitmapRegionMethod(call, method, bitmap); return;
        default: return;
    }
}

// Whether the method reads the pixels as they are, without making a shared image the bitmap's own.
bool readsWithoutRefresh(Method method) {
    // These methods need just the bitmap's size or are about to drop its pixels, so a shared image
    // without a surface is enough for them. A method that dereferences surface() must not be
    // listed here, as the dispatcher would then let it run without one.
    return method == Method::kDispose || method == Method::kGenerateFilterRect || method == Method::kGetWidth ||
           method == Method::kGetHeight || method == Method::kGetRectangle;
}

}  // namespace

void bitmapDataNativeDispatch(NativeCallRecord* call) {
    const auto method = static_cast<Method>(call->methodIndex);
    convertArguments(*call, method);
    // A call from a timeline that was removed meanwhile (by a getter the conversions ran) does nothing.
    if (call->thread != nullptr && call->runtime->clipRemoved(*call->thread)) return;
    // The constructor and the loader are handled before this is looked up as a bitmap: the first
    // may have none yet, and the second is called on the class.
    if (method == Method::kConstructor) {
        constructBitmapData(*call);
        return;
    }
    if (method == Method::kSetWidth || method == Method::kSetHeight || method == Method::kSetRectangle) return;
    if (method == Method::kLoadBitmap) {
        loadLibraryBitmap(*call);
        return;
    }
    ScriptObject* self = toScriptObject(*call->runtime, call->thisValue);
    if (self == nullptr) return;
    // Set ahead of the checks, so that a disposed bitmap or a this that is no BitmapData answers
    // -1 without each exit setting it.
    setCode(*call, Result::kNotDone);
    // This shared_ptr keeps the bitmap alive through the whole method, even if a getter run
    // meanwhile disposes it or constructs over its object. Its surface can still vanish, which is
    // why methods test surface() again after reading objects.
    const std::shared_ptr<NativeBitmapData> bitmap = resolveBitmapArg(*call, objectAtom(self), !readsWithoutRefresh(method));
    if (bitmap == nullptr || (!bitmap->hasSurface() && !bitmap->hasSharedImage())) return;
    // A shared image alone passes the test above; if refreshing it gave no surface, the pixel
    // methods have nothing to work on.
    if (bitmap->surface() == nullptr && !readsWithoutRefresh(method)) return;
    runMethod(*call, method, *bitmap);
}

}  // namespace lumio
