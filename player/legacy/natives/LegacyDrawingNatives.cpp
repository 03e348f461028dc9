/*
 * Runs the script drawing methods of a movie clip: pen moves, fills, line styles, the scale-9 grid
 * and the making of empty child clips. For the drawing itself, arguments are converted in place,
 * drawingStep reads them into a closure of finished values, and the closure is applied to the
 * clip's command list at the very end. The split is needed because converting and reading
 * arguments can run script that removes the clip, so drawingNativeDispatch looks the node up anew
 * after both. Content version 8 changes which arguments count and how numbers are held.
 */
#include "player/legacy/natives/LegacyDrawingNatives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

#include "api_constants.h"
#include "display/drawing/GraphicsCommandList.h"
#include "base/geom/SaturatingConversion.h"
#include "display/list/NodeDrawing.h"
#include "display/list/SObject.h"
#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/LegacyFunctionCall.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyClipCreation.h"
#include "player/legacy/natives/LegacyDisplayUtilities.h"
#include "player/legacy/natives/LegacyGeometryObjects.h"
#include "player/legacy/natives/LegacyNativeArgumentReaders.h"
#include "player/movie/ScriptThread.h"
#include "render/bitmap/NativeBitmapData.h"

namespace lumio {

namespace {

using DrawMethod = LegacyDrawingMethod;
using namespace native_arguments;

// What a drawing method adds to the clip's drawing, every argument already read (reading them runs
// script getters, which may remove the clip and its drawing). Empty when the call adds nothing.
using DrawingStep = std::function<void(GraphicsCommandList&)>;

// Scripts give coordinates in pixels and the command list takes twips, so 10 pixels become 200.
constexpr int32_t kDrawingTwipsPerPixel = 20;
// The drawing layer's unit gradient spans this many twips.
constexpr double kGradientSquareTwips = 32768.0;
// The version picks one of these two limits; the larger also sizes the stop arrays in gradient, so
// neither limit may exceed kMostStops.
constexpr int32_t kMostStopsBefore8 = 8;
constexpr int32_t kMostStops = 16;
// Miter limits are held in 256ths: the default of 3 is stored as 768.
constexpr int32_t kDefaultMiterTimes256 = 3 * 256;

// Line style option bits.
constexpr uint16_t kPixelHinting = 0x1;
constexpr uint16_t kScaleVertical = 0x2;
constexpr uint16_t kScaleHorizontal = 0x4;
// The union of the vertical and horizontal bits, so a test of either bit alone also matches this
// mode.
constexpr uint16_t kScaleNone = 0x6;
constexpr uint16_t kCapsNone = 0x140;
constexpr uint16_t kCapsSquare = 0x280;
constexpr uint16_t kJointsBevel = 0x10;
constexpr uint16_t kJointsMiter = 0x20;

// The bit that an exact text names in a table, 0 for any other.
struct NamedBits {
    const char* name;
    uint16_t bits;
};
template <size_t N>
uint16_t bitsNamed(const std::string& text, const std::array<NamedBits, N>& table) {
    // The comparison is exact, case included. An unlisted text adds no bits, which leaves that
    // option at its default.
    for (const NamedBits& each : table)
        if (text == each.name) return each.bits;
    return 0;
}

// The index counts from 1, as it does for numberAt. Truncation follows the scaling: 1.03 pixels
// are 20.6 twips and become 20.
int32_t twipsAt(NativeCallRecord& call, int32_t index) {
    return saturatingTruncate(numberAt(call, index, 0) * kDrawingTwipsPerPixel);
}

// Converts object arguments in place before the step reads them. Positions count from 1 and the
// lambdas stop at argc, so a range may reach past the arguments passed. The count tests keep a
// call that is too short to draw from running conversions: lineTo with one argument converts
// nothing.
void convertDrawingArguments(NativeCallRecord& call, DrawMethod method, int32_t version) {
    LegacyRuntime& runtime = *call.runtime;
    const int32_t count = call.argc;
    const auto numbers = [&](int32_t from, int32_t to) {
        for (int32_t i = from; i <= to && i <= count; ++i) coerceObjectArgToNumber(runtime, &call.args[i - 1]);
    };
    const auto texts = [&](int32_t from, int32_t to) {
        for (int32_t i = from; i <= to && i <= count; ++i) coerceObjectArgToString(runtime, &call.args[i - 1]);
    };
    switch (method) {
        case DrawMethod::kCreateEmptyMovieClip:
            if (count >= 2) {
                texts(1, 1);
                numbers(2, 2);
            }
            return;
        case DrawMethod::kBeginFill: numbers(1, 2); return;
        case DrawMethod::kMoveTo:
        case DrawMethod::kLineTo:
            if (count >= 2) numbers(1, 2);
            return;
        case DrawMethod::kCurveTo:
            if (count >= 4) numbers(1, 4);
            return;
        case DrawMethod::kLineStyle:
            numbers(1, 3);
            if (version >= 8 && count >= 5) {
                // Positions 5 to 7 are the scale mode, caps and joints, and 8 is the miter limit.
                // Position 4, the pixel hinting, is left alone because lineStyle reads it as a
                // truth value.
                texts(5, 7);
                numbers(8, 8);
            }
            return;
        case DrawMethod::kBeginGradientFill:
        case DrawMethod::kLineGradientStyle: {
            // Has to agree with the count test in gradient, or arguments would be converted for a
            // call that is then dropped, or left unconverted for one that draws.
            const bool counted = version >= 8 ? count >= 5 && count <= 8 : count == 5;
            if (count == 0 || call.args[0].unwrapped().kind() == ScriptAtom::Kind::kUndefined || !counted) return;
            texts(1, 1);
            texts(6, 7);
            numbers(8, 8);
            return;
        }
        case DrawMethod::kBeginBitmapFill:
            // A path text becomes a clip value or null here, so resolveBitmapArg later meets no
            // text in this argument.
            if (count >= 1) targetPathArgToClip(call, &call.args[0]);
            return;
        default: return;
    }
}

// The alpha of a fill or line: an integer before content version 8, a number from it; 100 without.
double alphaAt(NativeCallRecord& call, int32_t index, int32_t version) {
    if (index > call.argc) return 100;
    return version >= 8 ? numberAt(call, index, 100) : intAt(call, index, 100);
}

DrawingStep beginFill(NativeCallRecord& call, int32_t version) {
    // A missing or undefined colour does not cancel the call: the fill is still recorded, marked
    // as having no colour and with white as its filler value.
    const bool noColour = call.argc == 0 || call.args[0].unwrapped().kind() == ScriptAtom::Kind::kUndefined;
    const auto rgb = noColour ? 0xFFFFFFu : static_cast<uint32_t>(intAt(call, 1, 0));
    const double alpha = alphaAt(call, 2, version);
    return [=](GraphicsCommandList& list) { (void)list.beginSolidFill(rgb, noColour, alpha); };
}

DrawingStep lineStyle(NativeCallRecord& call, int32_t version) {
    namespace names = vexcore::api_constants;
    static constexpr std::array<NamedBits, 3> kScaleModes{{{names::LineScaleMode::VERTICAL, kScaleVertical},
                                                           {names::LineScaleMode::HORIZONTAL, kScaleHorizontal},
                                                           {names::LineScaleMode::NONE, kScaleNone}}};
    static constexpr std::array<NamedBits, 2> kCaps{
        {{names::CapsStyle::NONE, kCapsNone}, {names::CapsStyle::SQUARE, kCapsSquare}}};
    static constexpr std::array<NamedBits, 2> kJoints{
        {{names::JointStyle::BEVEL, kJointsBevel}, {names::JointStyle::MITER, kJointsMiter}}};
    const bool noLine = call.argc == 0 || call.args[0].unwrapped().kind() == ScriptAtom::Kind::kUndefined;
    // The thickness is handed on without scaling to twips, unlike the pen coordinates. When it is
    // missing or undefined the style is still recorded, marked as no line and with a thickness of
    // 1.
    const int32_t thickness = noLine ? 1 : saturatingTruncate(numberAt(call, 1, 1));
    uint16_t flags = 0;
    int32_t miter = kDefaultMiterTimes256;
    // The options begin at the fourth argument and count from version 8 on; otherwise the flags
    // stay 0 and the miter limit stays 768.
    if (version >= 8 && call.argc >= 4) {
        if (truthAt(call, 4, false)) flags |= kPixelHinting;
        flags |= bitsNamed(textAt(call, 5), kScaleModes);
        flags |= bitsNamed(textAt(call, 6), kCaps);
        flags |= bitsNamed(textAt(call, 7), kJoints);
        // A limit of 2.5 becomes 640.
        if (call.argc >= 8) miter = saturatingTruncate(numberAt(call, 8, 3) * 256);
    }
    const auto rgb = static_cast<uint32_t>(intAt(call, 2, 0));
    const double alpha = alphaAt(call, 3, version);
    return [=](GraphicsCommandList& list) { (void)list.setLineStyle(thickness, rgb, noLine, flags, miter, alpha); };
}

// A linear part in the content's form: floats from content version 8, 16.16 fixed before.
MATRIX linearMatrix(bool floatForm, double a, double b, double c, double d, int32_t tx, int32_t ty) {
    MATRIX m;
    if (floatForm) {
        m.form = MATRIX::kFloatForm;
        m.real = {static_cast<float>(a), static_cast<float>(b), static_cast<float>(c), static_cast<float>(d)};
    } else {
        // 0.5 becomes 32768; a product outside the 32-bit range saturates instead of wrapping.
        const auto fixed = [](double v) { return saturatingTruncate(v * 65536.0); };
        m.fixed = {fixed(a), fixed(b), fixed(c), fixed(d)};
    }
    m.tx = tx;
    m.ty = ty;
    return m;
}

// The numbers of the named members; false when one is missing.
template <size_t N>
bool membersOf(LegacyRuntime& runtime, ScriptObject& object, const std::array<const char*, N>& names,
               std::array<double, N>& out) {
    // The first missing member ends the reading, and entries of out filled before it stay
    // overwritten, so callers must not use out after a false answer.
    for (size_t i = 0; i < N; ++i) {
        bool found = false;
        const ScriptAtom value = memberValue(runtime, object, names[i], &found);
        if (!found) return false;
        out[i] = atomToNumber(runtime, value);
    }
    return true;
}

// The gradient's matrix from a plain matrix, a "box" description or the 3 x 3 form; false when none
// of them can be read (the call does nothing).
bool gradientMatrix(NativeCallRecord& call, ScriptObject& object, int32_t version, MATRIX& out) {
    LegacyRuntime& runtime = *call.runtime;
    // A readable plain matrix is taken as it stands; the scaling by unit below applies only to the
    // other two forms.
    if (readMatrixValue(runtime, objectAtom(&object), &out)) return true;
    const bool floatForm = version >= 8;
    // Brings a size in pixels to the unit gradient's scale: a width of 100 gives 100 * 20 / 32768,
    // about 0.061, and that part of 32768 twips is 2000 twips, which is 100 pixels again.
    const double unit = kDrawingTwipsPerPixel / kGradientSquareTwips;
    char* type = atomToString(runtime, memberValue(runtime, object, "matrixType"));
    const bool box = std::strcmp(type, "box") == 0;
    // Released before the branches, which have several exits; the comparison's result is all they
    // need.
    pelgc::systemFree(type);
    if (box) {
        std::array<double, 5> v{};  // x, y, w, h, r
        if (!membersOf(runtime, object, std::array<const char*, 5>{"x", "y", "w", "h", "r"}, v)) return false;
        // The angle r is in radians. The translation adds half the width and height, so the
        // matrix's origin lands on the middle of the box and the rotation turns about it: x 10 and
        // w 100 give (10 + 50) * 20 = 1200 twips.
        const double c = std::cos(v[4]);
        const double s = std::sin(v[4]);
        const double sx = v[2] * unit;
        const double sy = v[3] * unit;
        out = linearMatrix(floatForm, sx * c, sx * s, -sy * s, sy * c,
                           saturatingTruncate((v[0] + v[2] / 2) * kDrawingTwipsPerPixel),
                           saturatingTruncate((v[1] + v[3] / 2) * kDrawingTwipsPerPixel));
        return true;
    }
    // The third entry of each row (c, f, i) is not asked for. The pair d and e fills the matrix's
    // C and D, and g and h are the translation in pixels.
    std::array<double, 6> v{};  // a, b, d, e, g, h
    if (!membersOf(runtime, object, std::array<const char*, 6>{"a", "b", "d", "e", "g", "h"}, v)) return false;
    out = linearMatrix(floatForm, v[0] * unit, v[1] * unit, v[2] * unit, v[3] * unit,
                       saturatingTruncate(v[4] * kDrawingTwipsPerPixel), saturatingTruncate(v[5] * kDrawingTwipsPerPixel));
    return true;
}

// The length of an array-like object (its "length" as an integer).
int32_t lengthOf(LegacyRuntime& runtime, ScriptObject& object) {
    return atomToInt(runtime, memberValue(runtime, object, "length"));
}

// There are two ways to refuse. An empty step leaves the drawing untouched, while notValid still
// records a gradient, one without stops, for the fill or the stroke.
DrawingStep gradient(NativeCallRecord& call, int32_t version, bool forStroke) {
    LegacyRuntime& runtime = *call.runtime;
    const auto notValid = [forStroke]() -> DrawingStep {
        return [forStroke](GraphicsCommandList& list) {
            (void)list.beginGradientFill(true, 0, nullptr, nullptr, nullptr, MATRIX{}, 0, forStroke);
        };
    };
    // Tested before the argument count, so an undefined type records the stopless gradient however
    // many arguments follow.
    if (call.argc == 0 || call.args[0].unwrapped().kind() == ScriptAtom::Kind::kUndefined) return notValid();
    if (version >= 8 ? call.argc < 5 || call.argc > 8 : call.argc != 5) return {};
    const std::string type = textAt(call, 1);
    uint32_t flags = 0;
    const std::string spread = textAt(call, 6);
    if (spread == "reflect") flags |= gradient_flags::kReflect;
    if (spread == "repeat") flags |= gradient_flags::kRepeat;
    if (textAt(call, 7) == "linearRGB") flags |= gradient_flags::kLinearRgb;
    bool linear = true;
    bool valid = true;
    if (type == "radial") {
        linear = false;
        if (call.argc == 8) {
            // The focal ratio is held in 255ths: 0.5 gives 127, and -2 is clamped to -255. The
            // mask keeps the upper sign bits of a negative value out of the other flags.
            const int32_t focal = std::clamp(saturatingTruncate(numberAt(call, 8, 0) * 255), -255, 255);
            flags |= static_cast<uint32_t>(focal) & gradient_flags::kFocalMask;
        }
    } else if (type != "linear") {
        valid = false;
    }
    std::array<ScriptObject*, 4> objects{};  // colours, alphas, ratios, matrix
    for (size_t i = 0; i < objects.size(); ++i) {
        // call.arg counts from 0 while textAt and numberAt count from 1, so index 1 here is the
        // colours, right after the type in args[0].
        const ScriptAtom value = call.arg(static_cast<int32_t>(i) + 1);
        objects[i] = NativeCallRecord::objectOfValue(value);
        // A plain value such as a number drops the call altogether; null or undefined only marks
        // it as not valid.
        if (objects[i] == nullptr && !isNullOrUndefined(value)) return {};
        if (objects[i] == nullptr) valid = false;
    }
    MATRIX matrix;
    // Read before valid is tested, so an unreadable matrix drops the call even when the type is
    // unknown as well.
    if (objects[3] != nullptr && !gradientMatrix(call, *objects[3], version, matrix)) return {};
    // Past this point all four objects are non-null, which the dereferences below rely on.
    if (!valid) return notValid();
    const int32_t n = lengthOf(runtime, *objects[0]);
    // The full lengths are compared, before the limit is applied: three arrays of 20 pass and give
    // 16 stops from version 8 and 8 before it. A negative length is clamped to 0 stops.
    if (lengthOf(runtime, *objects[1]) != n || lengthOf(runtime, *objects[2]) != n) return notValid();
    const int32_t stops = std::clamp(n, 0, version >= 8 ? kMostStops : kMostStopsBefore8);
    std::array<uint32_t, kMostStops> colours{};
    std::array<double, kMostStops> alphas{};
    std::array<uint32_t, kMostStops> ratios{};
    for (int32_t i = 0; i < stops; ++i) {
        const std::string index = std::to_string(i);
        const ScriptAtom colour = memberValue(runtime, *objects[0], index.c_str());
        const ScriptAtom alpha = memberValue(runtime, *objects[1], index.c_str());
        const ScriptAtom ratio = memberValue(runtime, *objects[2], index.c_str());
        if (version >= 8) {
            colours[i] = static_cast<uint32_t>(atomToInt(runtime, colour));
            alphas[i] = atomToNumber(runtime, alpha);
            ratios[i] = static_cast<uint32_t>(atomToInt(runtime, ratio));
        } else {
            // Early content reads numbers only; any other element is 0.
            const auto early = [&runtime](ScriptAtom value) {
                return NativeCallRecord::isNumberValue(value) ? atomToInt(runtime, value) : 0;
            };
            colours[i] = static_cast<uint32_t>(early(colour));
            alphas[i] = early(alpha);
            ratios[i] = static_cast<uint32_t>(early(ratio));
        }
    }
    // The capture copies the arrays, so data() points into the closure's own storage and stays
    // valid after this function has returned.
    return [=](GraphicsCommandList& list) {
        (void)list.beginGradientFill(linear, stops, colours.data(), alphas.data(), ratios.data(), matrix, flags,
                                     forStroke);
    };
}

DrawingStep bitmapFill(NativeCallRecord& call, int32_t version) {
    if (call.argc < 1) return {};
    // The refresh is asked for before fillView is taken from the bitmap, so this order has to
    // stay.
    const std::shared_ptr<NativeBitmapData> bitmap = resolveBitmapArg(call, call.args[0], true);
    std::shared_ptr<const BitmapStore> store = bitmap != nullptr ? bitmap->fillView() : nullptr;
    if (store == nullptr) return {};
    MATRIX matrix;
    if (call.argc >= 2 && readMatrixValue(*call.runtime, call.args[1], &matrix)) {
        // Only the linear part is scaled, and an identity matrix so gives the same 20 as the
        // default below. The translation stays as readMatrixValue delivered it.
        matrix.setA(matrix.getA() * kDrawingTwipsPerPixel);
        matrix.setB(matrix.getB() * kDrawingTwipsPerPixel);
        matrix.setC(matrix.getC() * kDrawingTwipsPerPixel);
        matrix.setD(matrix.getD() * kDrawingTwipsPerPixel);
    } else {
        matrix = linearMatrix(version >= 8, kDrawingTwipsPerPixel, 0, 0, kDrawingTwipsPerPixel, 0, 0);
    }
    // Scripts say whether to repeat, with true as the default, and the command list takes the
    // opposite.
    const bool noRepeat = !truthAt(call, 3, true);
    const bool smooth = truthAt(call, 4, false);
    // The captured store is a shared reference, so the pixels stay alive until the step has run,
    // even if script drops the bitmap meanwhile.
    return [=](GraphicsCommandList& list) { (void)list.beginBitmapFill(store, matrix, noRepeat, smooth, false); };
}

// The pen methods' step: the coordinates in twips, read when the call has them all.
DrawingStep penStep(NativeCallRecord& call, DrawMethod method) {
    const int32_t needed = method == DrawMethod::kCurveTo ? 4 : 2;
    // A curveTo with three arguments adds nothing, and none of its coordinates is read. Surplus
    // arguments are ignored.
    if (call.argc < needed) return {};
    std::array<int32_t, 4> at{};
    for (int32_t i = 0; i < needed; ++i) at[static_cast<size_t>(i)] = twipsAt(call, i + 1);
    switch (method) {
        case DrawMethod::kMoveTo: return [at](GraphicsCommandList& list) { (void)list.moveTo(at[0], at[1]); };
        case DrawMethod::kLineTo: return [at](GraphicsCommandList& list) { (void)list.lineTo(at[0], at[1]); };
        default: return [at](GraphicsCommandList& list) { (void)list.curveTo(at[0], at[1], at[2], at[3]); };
    }
}

DrawingStep drawingStep(NativeCallRecord& call, DrawMethod method, int32_t version) {
    switch (method) {
        case DrawMethod::kBeginFill: return beginFill(call, version);
        case DrawMethod::kBeginGradientFill: return gradient(call, version, false);
        case DrawMethod::kLineGradientStyle: return gradient(call, version, true);
        case DrawMethod::kMoveTo:
        case DrawMethod::kLineTo:
        case DrawMethod::kCurveTo: return penStep(call, method);
        case DrawMethod::kLineStyle: return lineStyle(call, version);
        case DrawMethod::kEndFill: return [](GraphicsCommandList& list) { (void)list.endFill(); };
        case DrawMethod::kClear: return [](GraphicsCommandList& list) { list.clear(); };
        case DrawMethod::kBeginBitmapFill: return bitmapFill(call, version);
        // The scale-grid methods and createEmptyMovieClip have already returned in the dispatcher,
        // so an index that arrives here names no drawing method and adds nothing.
        default: return {};
    }
}

// The display node of the clip this is; null when this is no clip or the clip has no node.
SObject* clipNode(NativeCallRecord& call) {
    // This may be a clip value or an object that stands for a clip. The answer must not be kept
    // across anything that can run script.
    const ScriptAtom self = call.thisValue.unwrapped();
    ScriptThread* clip = nullptr;
    if (self.kind() == ScriptAtom::Kind::kMovieClip) {
        clip = self.toScriptThread();
    } else if (ScriptObject* object = call.thisObject()) {
        clip = object->getClip();
    }
    return clip != nullptr ? clip->rootObject() : nullptr;
}

}  // namespace

// The order here is fixed: find the version, convert, look the node up, build the step, look the
// node up again, draw. No node pointer may be carried over a conversion or a read.
void drawingNativeDispatch(NativeCallRecord* call) {
    const auto method = static_cast<DrawMethod>(call->methodIndex);
    const SObject* before = clipNode(*call);
    // The clip's own version wins over the content's. It is taken once, before script can run, so
    // conversion and step follow the same rules even if the clip goes away in between.
    const int32_t version = before != nullptr ? before->lmvVersion() : call->runtime->contentVersion();
    convertDrawingArguments(*call, method, version);
    // A conversion may have removed the clip: it is looked up again.
    SObject* node = clipNode(*call);
    if (node == nullptr || (call->thread != nullptr && call->runtime->clipRemoved(*call->thread))) return;
    switch (method) {
        case DrawMethod::kSetScale9Grid: (void)setScaleGridFromArgument(*node, *call); return;
        case DrawMethod::kGetScale9Grid: getScaleGridAsRectangle(*call, *node); return;
        case DrawMethod::kCreateEmptyMovieClip: {
            // The new clip needs a parent timeline, so a node without one makes nothing, and
            // neither does a call that lacks the depth.
            ScriptThread* parent = nodeTimeline(*node);
            if (call->argc < 2 || parent == nullptr) return;
            const std::string name = textAt(*call, 1);
            ScriptThread* made = attachEmptyClip(*call->runtime, *parent, name.c_str(), intAt(*call, 2, 0));
            // While version 5 code runs the clip is still made, but the result is left untouched.
            if (made != nullptr && !runsVersion5Code(*call->runtime)) call->result.makeMovieClip(*call->runtime, made);
            return;
        }
        default: break;
    }
    const DrawingStep step = drawingStep(*call, method, version);
    // Calling an empty std::function would throw, so this test is needed as well as being the exit
    // for calls that add nothing.
    if (!step) return;
    // The getters the step's arguments ran may have removed this clip or the calling timeline.
    node = clipNode(*call);
    if (node == nullptr || node->finalized() || (call->thread != nullptr && call->runtime->clipRemoved(*call->thread))) {
        return;
    }
    // ensureGraphics is asked only now, so a call that was dropped on the way does not give the
    // node a drawing.
    step(node->ensureGraphics().commands());
}

}  // namespace lumio
