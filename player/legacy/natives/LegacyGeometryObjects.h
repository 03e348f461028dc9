#pragma once

#include <cstdint>
#include <memory>

#include "base/geom/ColorTransform.h"
#include "base/geom/MATRIX.h"
#include "base/geom/SPOINT.h"
#include "base/geom/SRECT.h"
#include "player/legacy/ScriptAtom.h"

namespace lumio {

class LegacyRuntime;
class NativeBitmapData;
class SObject;
class ScriptObject;
struct NativeCallRecord;

// Engine geometry as legacy script objects and back. Points, rectangles, matrices and colour
// transforms are made by calling the script-side classes by their global paths
// ("lumio.geom.Rectangle", ...), so that scripts see what those classes compute from their
// constructor arguments. Every maker stores into the call's result, which stays undefined when the
// class is missing.

inline constexpr const char* kRectangleClassPath = "lumio.geom.Rectangle";
inline constexpr const char* kMatrixClassPath = "lumio.geom.Matrix";
inline constexpr const char* kColorTransformClassPath = "lumio.geom.ColorTransform";
inline constexpr const char* kPointClassPath = "lumio.geom.Point";
inline constexpr const char* kTransformClassPath = "lumio.geom.Transform";

// The native-backed class at "lumio." package "." className in the global object of the current
// security context (made when missing), and its "prototype"; false, nothing stored, when a step of the
// path or the prototype is no object.
[[nodiscard]] bool findLumioClass(LegacyRuntime& runtime, const char* package, const char* className,
                                  ScriptObject** classOut, ScriptAtom* prototypeOut);
// Makes the object an instance of the class findLumioClass found: "constructor" the class (hidden,
// permanent), the prototype link the class's prototype.
void makeInstanceOfClass(LegacyRuntime& runtime, ScriptObject& object, ScriptObject& classObject, ScriptAtom prototype);

// The class at the global path, resolved from the calling timeline, constructed with the numbers as
// its arguments (the first first); a body it queues is handled as an abort.
void constructGeometryObject(NativeCallRecord& call, const char* classPath, const double* arguments, int32_t count);
// The same with one value as the argument.
void constructGlobalObject(NativeCallRecord& call, const char* classPath, ScriptAtom argument);
void makeRectangleObject(NativeCallRecord& call, int32_t x, int32_t y, int32_t width, int32_t height);
// (a, b, c, d, tx, ty) with the translation in pixels.
void makeMatrixObject(NativeCallRecord& call, const MATRIX& matrix);
// (redMultiplier, greenMultiplier, blueMultiplier, alphaMultiplier, redOffset, greenOffset,
// blueOffset, alphaOffset) with the multipliers as fractions of 1.
void makeColorTransformObject(NativeCallRecord& call, const ColorTransform& transform);
// A BitmapData object holding the bitmap: an instance of the global "lumio.display.BitmapData"
// ("constructor" hidden and permanent, its "prototype" as prototype); undefined when any part of that
// path or the prototype is missing, or without a bitmap.
void makeBitmapDataObject(NativeCallRecord& call, std::shared_ptr<NativeBitmapData> bitmap);
// A new Array of the numbers.
void numberArrayFromFloats(NativeCallRecord& call, const float* values, int32_t count);

// The matrix an object's "a", "b", "c", "d", "tx", "ty" give (the translation in pixels, truncated to
// twips; the float form for content of LMV 8 and later). False, out untouched, when the value is no
// object or a property is missing.
[[nodiscard]] bool readMatrixValue(LegacyRuntime& runtime, ScriptAtom value, MATRIX* out);

// The pixel rectangle of an object's "x", "y", "width", "height" and the pixel point of its "x", "y"
// (truncated toward zero, saturating). False, out untouched, when the value is no object or a property
// is missing.
[[nodiscard]] bool readRectangleValue(LegacyRuntime& runtime, ScriptAtom value, SRECT* out);
[[nodiscard]] bool readPointValue(LegacyRuntime& runtime, ScriptAtom value, SPOINT* out);

// What readBitmapRegionArguments answers.
enum class BitmapRegionStatus : int32_t { kOk = 0, kNoBitmap = -2, kNoContent = -3, kNoRectangle = -4 };
// The (bitmap, rectangle, point) arguments of the bitmap natives, in pixels: the bitmap as
// resolveBitmapArg finds it, the rectangle from an object's "x", "y", "width", "height", the point
// from "x", "y" ((0, 0) when it is missing). The bitmap is shared with the caller, which keeps it while
// it works, and must still have pixels once the rectangle's and point's getters ran.
[[nodiscard]] BitmapRegionStatus readBitmapRegionArguments(NativeCallRecord& call,
                                                           std::shared_ptr<NativeBitmapData>* bitmap, SRECT* rectangle,
                                                           SPOINT* point);

// The node's scaling grid from the one rectangle argument (pixels, stored in twips); another count of
// arguments, a non-rectangle or a negative width or height gives the empty grid. Answers whether the
// node has a grid now; the node is marked changed.
bool setScaleGridFromArgument(SObject& node, NativeCallRecord& call);
// The node's scaling grid as a new rectangle object in whole pixels, each part (the width and height
// taken in 64 bits) truncated toward zero on its own; the result stays undefined without a grid.
void getScaleGridAsRectangle(NativeCallRecord& call, const SObject& node);

// A node a script changed: it redraws and, in content after LMV 8, the timeline stops driving it.
void markScriptChanged(SObject& node);

}  // namespace lumio
