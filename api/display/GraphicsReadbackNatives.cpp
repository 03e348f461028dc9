// lumio.display::Graphics/nativeGetGraphicsData: the owner's drawing (and, with recurse, its visible
// descendants') read back as the renderer would build it, one fill or stroke object and one
// GraphicsPath per rebuilt path, in the owner's coordinates in pixels; shapes placed from the timeline
// come back as well as script drawing.
#include <algorithm>
#include <initializer_list>
#include <memory>

#include "api_glue.h"
#include "display/list/SObject.h"
#include "display/paths/EdgePathReader.h"
#include "display/walk/ClipContext.h"
#include "display/walk/GraphicsCapture.h"
#include "net/security/SecurityContext.h"
#include "player/core/ApiClassTable.h"
#include "player/movie/display/MovieNodeContent.h"
#include "api/display/BitmapDataObject.h"
#include "api/display/DisplayObjectObject.h"
#include "api/display/GraphicsObject.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "render/bitmap/NativeBitmapData.h"
#include "render/gpu/BitmapSurface.h"
#include "render/software/BitmapFill.h"
#include "render/software/BitmapStore.h"
#include "render/software/GradientFill.h"
#include "render/software/RColor.h"
#include "vm/builtins/TypedVectorClass.h"
#include "vm/builtins/TypedVectorObject.h"
#include "vm/builtins/VectorClass.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

using lumio::ApiClass;
using lumio::RebuiltPaths;
using lumio::RColor;

constexpr double kReadbackTwipsPerPixel = 20.0;

// The objects of one readback, made through the script classes' constructors.
class GraphicsDataWriter {
public:
    GraphicsDataWriter(Toplevel& toplevel, ObjectVectorObject& result)
        : toplevel_(toplevel), core_(static_cast<lumio::PlayerVmCore&>(*toplevel.core())), result_(result) {}

    // The paths in order: before each one its fill (or its stroke holding the fill), after the last
    // path of a fill an end fill, after a stroke's an empty stroke.
    void write(const RebuiltPaths& paths) {
        size_t point = 0, command = 0;
        for (size_t group = 0; group < paths.fills.size(); ++group) {
            // Marker, then header (fill or stroke, line width), then the path's points.
            const lumio::SPOINT header = paths.points[point + 1];
            point += 2;
            closeGroup();
            const bool stroke = header.x == RebuiltPaths::kStrokeHeader;
            const Atom fill = fillObject(*paths.fills[group], paths.matrices[group]);
            auto* commands = static_cast<IntVectorObject*>(newVector(BuiltinClassId::Int));
            auto* data = static_cast<DoubleVectorObject*>(newVector(BuiltinClassId::Number));
            const size_t end = group + 1 < paths.fills.size() ? nextMarker(paths, point) : paths.points.size();
            // A group without a fill object consumes its commands and points and gives nothing.
            const bool kept = fill != kNullObjectAtom;
            while (point < end) {
                const int32_t code = paths.commands[command++];
                if (kept) push(*commands, core_.intToAtom(code));
                const size_t count = code == 3 ? 2 : code == 1 || code == 2 ? 1 : 0;
                for (size_t i = 0; i < count && point < end; ++i, ++point) {
                    if (!kept) continue;
                    push(*data, number(paths.points[point].x / kReadbackTwipsPerPixel));
                    push(*data, number(paths.points[point].y / kReadbackTwipsPerPixel));
                }
            }
            if (!kept) continue;
            if (stroke) {
                append(construct(ApiClass::GraphicsStroke,
                                 {number(header.y / kReadbackTwipsPerPixel), kFalseAtom, text("normal"), text("none"),
                                  text("round"), number(3.0), fill}));
            } else {
                append(fill);
            }
            pendingStroke_ = stroke;
            pendingFill_ = !stroke;
            append(construct(ApiClass::GraphicsPath,
                             {commands->toAtom(), data->toAtom(), text(stroke ? "nonZero" : "evenOdd")}));
        }
        closeGroup();
    }

private:
    static size_t nextMarker(const RebuiltPaths& paths, size_t from) {
        while (from < paths.points.size() && paths.points[from].x != RebuiltPaths::kMarker) ++from;
        return from;
    }

    void closeGroup() {
        if (pendingStroke_) append(construct(ApiClass::GraphicsStroke, {}));
        else if (pendingFill_) append(construct(ApiClass::GraphicsEndFill, {}));
        pendingStroke_ = pendingFill_ = false;
    }

    // The fill object of a record; null for a kind that has none (or a bitmap fill without pixels).
    Atom fillObject(const RColor& fill, const lumio::MATRIX& groupMatrix) {
        switch (fill.kind) {
            case lumio::FillKind::Solid: {
                const lumio::RPixel& c = fill.color;
                const uint32_t argb = lumio::argbUnpremultiply(uint32_t{c.alpha} << 24 | uint32_t{c.red} << 16 |
                                                               uint32_t{c.green} << 8 | c.blue);
                return construct(ApiClass::GraphicsSolidFill, {core_.uintToAtom(argb & 0xffffffu), number((argb >> 24) / 255.0)});
            }
            case lumio::FillKind::Gradient: return gradientObject(fill.data<lumio::GradientFill>(), groupMatrix);
            case lumio::FillKind::Bitmap: return bitmapObject(fill.data<lumio::BitmapFill>(), groupMatrix);
            default: return kNullObjectAtom;
        }
    }

    Atom gradientObject(const lumio::GradientFill& g, const lumio::MATRIX& groupMatrix) {
        ScriptObject* colors = toplevel_.newArray(nullptr, 0);
        ScriptObject* alphas = toplevel_.newArray(nullptr, 0);
        ScriptObject* ratios = toplevel_.newArray(nullptr, 0);
        for (uint32_t i = 0; i < g.stops.count; ++i) {
            colors->setUintProperty(i, core_.uintToAtom(g.stops.colors[i]));
            alphas->setUintProperty(i, number((g.stops.colors[i] >> 24) / 255.0));
            ratios->setUintProperty(i, core_.intToAtom(g.stops.ratios[i]));
        }
        const char* spread = (g.spreadInterp & 4) != 0 ? "reflect" : (g.spreadInterp & 8) != 0 ? "repeat" : "pad";
        const Atom matrix = matrixObject(g.matrix, groupMatrix, 1.0);
        return construct(ApiClass::GraphicsGradientFill,
                         {text(g.gradientType == lumio::kGradientLinear ? "linear" : "radial"), colors->toAtom(),
                          alphas->toAtom(), ratios->toAtom(), matrix, text(spread),
                          text((g.spreadInterp & 1) != 0 ? "linearRGB" : "rgb"), number(g.focal / 255.0)});
    }

    // A bitmap fill's pixels come back in a new BitmapData (a copy of the 32-bit store the fill
    // reads); the matrix takes bitmap pixels to the owner's pixels.
    Atom bitmapObject(const lumio::BitmapFill& b, const lumio::MATRIX& groupMatrix) {
        const lumio::BitmapStore* store = b.bitmap.get();
        if (store == nullptr || !store->hasPixels() || store->format != lumio::kBitmapArgb32) return kNullObjectAtom;
        auto surface = std::shared_ptr<lumio::BitmapSurface>(lumio::MemoryBitmapSurface::create(
            store->width, store->height,
            static_cast<uint32_t>(store->transparent ? lumio::SurfaceFormat::Argb32 : lumio::SurfaceFormat::Xrgb32)));
        if (surface == nullptr) return kNullObjectAtom;
        auto native = std::make_shared<lumio::NativeBitmapData>(surface);
        if (!native->isValid()) return kNullObjectAtom;
        for (int32_t y = 0; y < store->height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(store->pixels + static_cast<ptrdiff_t>(y) * store->rowBytes);
            std::copy(row, row + store->width, native->row(y));
        }
        BitmapDataObject* data = BitmapDataObject::createWithNative(core_, std::move(native));
        const Atom matrix = matrixObject(b.matrix, groupMatrix, 1.0 / kReadbackTwipsPerPixel);
        return construct(ApiClass::GraphicsBitmapFill,
                         {data->toAtom(), matrix, atomFromBool((b.fillType & lumio::kBitmapFillClipped) == 0),
                          atomFromBool((b.fillType & lumio::kBitmapFillNotSmoothed) == 0)});
    }

    // A Matrix of the fill's matrix followed by the group's, its linear part times linearScale and its
    // translation in pixels.
    Atom matrixObject(const lumio::MATRIX& fillMatrix, const lumio::MATRIX& groupMatrix, double linearScale) {
        lumio::MATRIX m;
        lumio::MATRIX::concatFloat(fillMatrix, groupMatrix, m, false);
        const lumio::MATRIX::FloatLinear l = m.linearAsFloat();
        return construct(ApiClass::Matrix,
                         {number(l.a * linearScale), number(l.b * linearScale), number(l.c * linearScale),
                          number(l.d * linearScale), number(m.tx / kReadbackTwipsPerPixel),
                          number(m.ty / kReadbackTwipsPerPixel)});
    }

    [[nodiscard]] Atom number(double value) const { return core_.doubleToAtom(value); }
    [[nodiscard]] Atom text(const char* value) const { return core_.internStringLatin1(value)->toAtom(); }
    template <class Vector>
    static void push(Vector& vector, Atom value) {
        vector.push(&value, 1);
    }
    [[nodiscard]] ScriptObject* newVector(BuiltinClassId type) const {
        auto* vectors = static_cast<VectorClass*>(toplevel_.builtinClass(BuiltinClassId::Vector));
        return vectors->newVectorOf(toplevel_.builtinClass(type), 0);
    }
    Atom construct(ApiClass type, std::initializer_list<Atom> values) {
        ClassClosure* closure = core_.apiClasses().get(type);
        Atom arguments[9] = {closure->toAtom()};
        int32_t count = 0;
        for (const Atom value : values) arguments[++count] = value;
        return closure->construct(count, arguments);
    }
    void append(Atom value) { push(result_, value); }

    Toplevel& toplevel_;
    lumio::PlayerVmCore& core_;
    ObjectVectorObject& result_;
    bool pendingStroke_ = false;
    bool pendingFill_ = false;
};

}  // namespace

void Graphics_nativeGetGraphicsData(MethodEnv* env, GraphicsObject* self, Atom result, bool recurse) {
    const lumio::OwnerTelemetrySpan span(static_cast<lumio::PlayerVmCore&>(*env->core()).owner(), ".ls.readGraphicsData");
    DisplayObjectObject* owner = self->owner();
    lumio::SObject* node = owner != nullptr ? owner->node() : nullptr;
    auto* vector = isObjectAtom(result) ? dynamic_cast<ObjectVectorObject*>(atomObject(result)) : nullptr;
    if (node == nullptr || vector == nullptr) return;
    lumio::MovieNodeContent content;
    lumio::GraphicsCapture capture(
        [&content](lumio::SObject& n, const lumio::ClipContext& context, lumio::EdgeSink& sink, lumio::DrawingData& out) {
            content.captureDrawing(n, context, sink, out);
        });
    // A child whose script object the owner's code may not script is left out. A node without a script
    // object, or made by code of no known sandbox, is read with its parent.
    lumio::SecurityContext* reader = owner->getCreatorSecurityContext();
    capture.capture(*node, lumio::ClipContext{}, recurse, [reader](const lumio::SObject& child) {
        const DisplayObjectObject* object = DisplayObjectObject::ofNode(&child);
        lumio::SecurityContext* made = object != nullptr ? object->getCreatorSecurityContext() : nullptr;
        return reader == nullptr || made == nullptr || lumio::SecurityContext::canAccess(*reader, made, false);
    });
    GraphicsDataWriter(*env->toplevel(), *vector).write(capture.paths());
}

}  // namespace vexcore
