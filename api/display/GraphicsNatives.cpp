// The natives of lumio.display::Graphics: each converts the script's arguments, records through the
// drawing calls into the owner node's command list, and raises the numbered error a call reports.
// Also the construction check and the graphics getter of lumio.display::Shape.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "api_glue.h"
#include "display/drawing/GraphicsCalls.h"
#include "display/list/NodeDrawing.h"
#include "display/list/SObject.h"
#include "player/core/ApiClassTable.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/movie/CharacterDictionary.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "api/display/BitmapDataObject.h"
#include "api/display/DisplayNativeErrors.h"
#include "api/display/DisplayObjectObject.h"
#include "api/display/GraphicsObject.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/geom/ScriptGeometryValues.h"
#include "api/display/ShapeObject.h"
#include "render/bitmap/NativeBitmapData.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/ErrorId.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

// Turns script calls on a Graphics object into records in the command list of the display node it
// draws for. A Shape makes its Graphics on the first read of the getter; the Graphics holds its
// owner, and the command list is found again through owner and node on each call. The natives
// first convert script values into plain C++ values, then most of them hand a lambda to drawInto,
// which skips the call when there is no list and otherwise raises the fault it returns. Fill and
// stroke variants share one helper and differ by a flag. Null arguments mostly travel on as empty
// optionals, so the drawing call decides whether they are an error.
ScriptObject* GraphicsObject::createInstance(ClassClosure* classObject) {
    // Graphics itself (its base is Object, the root) is refused; a script's subclass is made without
    // an owner and draws nothing.
    const Traits* traits = classObject->instanceTraits();
    // The test counts ancestors. Graphics has Object above it and nothing above that, so
    // base()->base() is null and it is refused. A script subclass has Graphics, then Object, so
    // base()->base() is Object and it passes. The checks run left to right, so no null traits or
    // base is followed.
    const bool isGraphicsItself = traits == nullptr || traits->base() == nullptr || traits->base()->base() == nullptr;
    if (isGraphicsItself) {
        static_cast<Toplevel&>(classObject->toplevel())
            .throwArgumentError(ErrorId::ClassCannotBeInstantiated, traits != nullptr ? traits->name() : nullptr);
    }
    DispatchTable* instances = classObject->instanceTable();
    // owner_ stays empty here, so commands() gives null and the drawing natives do nothing for
    // such an object.
    return new (classObject->gc(), instances->traits()) GraphicsObject(instances, classObject->prototypePtr());
}

// Allocates directly instead of going through createInstance, which would refuse the Graphics
// class itself.
GraphicsObject* GraphicsObject::createFor(VmCore* vm, DisplayObjectObject& owner) {
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(vm);
    ClassClosure* classObject = core != nullptr ? core->apiClasses().get(lumio::ApiClass::Graphics) : nullptr;
    if (classObject == nullptr) return nullptr;
    DispatchTable* instances = classObject->instanceTable();
    auto* graphics =
        new (classObject->gc(), instances->traits()) GraphicsObject(instances, classObject->prototypePtr());
    // The constructor takes no owner, so it is set here, before the object is handed out; until
    // then commands() would find no list.
    graphics->owner_ = &owner;
    return graphics;
}

// The owner is reported only on the first step, cursor 0; later steps belong to the base class,
// which gets the cursor unchanged. A script that keeps only the Graphics thereby keeps its owner
// reachable too.
bool GraphicsObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) owner_.trace(gc);
    return ScriptObject::trace(gc, cursor);
}

// Nothing is cached: owner and node are looked up on every call, so a change of the owner's node
// is seen at once. Asking is not free of effects, because ensureGraphics makes the node's drawing
// when there is none yet.
lumio::GraphicsCommandList* GraphicsObject::commands() const {
    lumio::SObject* node = owner_.get() != nullptr ? owner_->node() : nullptr;
    return node != nullptr ? &node->ensureGraphics().commands() : nullptr;
}

// Unlike Graphics, Shape has no class check here. The check of the character it shows has to wait
// for Shape_constructShape, when a node is bound.
ScriptObject* ShapeObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) ShapeObject(instances, classObject->prototypePtr());
}

// The shape traces its Graphics and the Graphics traces the shape, so the two form a cycle and
// stay reachable together.
bool ShapeObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) graphics_.trace(gc);
    return DisplayObjectObject::trace(gc, cursor);
}

namespace {

// A fault of a drawing call as the script exception of its class: a null parameter is a TypeError,
// a failed growth a MemoryError, every other fault an ArgumentError.
void raiseGraphicsFault(MethodEnv* env, lumio::GraphicsFault fault) {
    // A fault that tests false means the call succeeded, so callers can pass every result through
    // without checking it first.
    if (!fault) return;
    Toplevel& toplevel = *env->toplevel();
    const auto id = static_cast<ErrorId>(fault.errorId);
    BuiltinClassId errorClass = BuiltinClassId::ArgumentError;
    if (id == ErrorId::ParameterNull) errorClass = BuiltinClassId::TypeError;
    if (id == ErrorId::OutOfMemory) errorClass = BuiltinClassId::MemoryError;
    // A fault may carry no parameter name; the error is then raised with a null argument.
    const String* parameter =
        fault.parameter != nullptr ? toplevel.core()->newStringLatin1(fault.parameter) : nullptr;
    toplevel.errorClassById(errorClass).throwError(id, parameter);
}

// The keyword texts the calls compare (scale modes, caps, windings): 16-bit text keeps its ASCII
// units, any other unit becomes one that no keyword holds.
std::string graphicsKeywordText(const String* text) {
    // Null and the empty string both come out empty here. Callers that must tell them apart test
    // for null first or use graphicsOptionalText.
    if (text == nullptr) return {};
    if (text->is8Bit()) return std::string(text->latin1View());
    std::string out;
    // A plain cast could turn a foreign letter into a keyword letter: U+016E would typically keep
    // only its low byte 0x6E, which is n, and a text spelled with it plus "one" would match
    // "none". With the replacement it becomes 0x7F followed by "one" and matches nothing.
    for (char16_t unit : text->utf16View()) out.push_back(unit < 0x80 ? static_cast<char>(unit) : '\x7F');
    return out;
}

// Keeps null apart from an empty string: null gives nullopt, an empty string gives a present,
// empty text.
std::optional<std::string> graphicsOptionalText(const String* text) {
    if (text == nullptr) return std::nullopt;
    return graphicsKeywordText(text);
}

// The view borrows the characters of text, so the optional must be a named local that lives until
// the drawing call has returned. The same holds for spanOf and its vector.
std::optional<std::string_view> viewOf(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return std::string_view(*text);
}

// The elements of an Array or a Vector argument converted by convert; nullopt for null.
template <typename T, typename Convert>
std::optional<std::vector<T>> graphicsListArgument(Atom list, Convert convert) {
    // An atom that is no object counts as a missing list. An empty list is different: it gives a
    // present vector with no elements.
    if (!isObjectAtom(list)) return std::nullopt;
    ScriptObject* object = atomObject(list);
    // The length is read once, before the first element is converted, and sets both the
    // reservation and the loop's end.
    const uint32_t length = object->getLength();
    std::vector<T> values;
    values.reserve(length);
    for (uint32_t i = 0; i < length; ++i) values.push_back(convert(object->getUintProperty(i)));
    return values;
}

std::optional<std::vector<double>> graphicsNumbers(MethodEnv* env, Atom list) {
    VmCore* core = env->core();
    return graphicsListArgument<double>(list, [core](Atom a) { return core->atomToNumber(a); });
}

std::optional<std::vector<int32_t>> graphicsIntegers(MethodEnv* env, Atom list) {
    VmCore* core = env->core();
    return graphicsListArgument<int32_t>(list, [core](Atom a) { return core->atomToInt32(a); });
}

template <typename T>
std::optional<std::span<const T>> spanOf(const std::optional<std::vector<T>>& values) {
    // Absence is kept: a missing list stays nullopt instead of becoming an empty span, so the
    // drawing call can still report it as null.
    if (!values) return std::nullopt;
    return std::span<const T>(*values);
}

// A null matrix becomes nullopt, and the drawing call chooses what to use instead. The six fields
// are read by position, so their order must match the members of ScriptMatrixValues.
std::optional<lumio::ScriptMatrixValues> graphicsMatrixArgument(Atom matrix) {
    if (!isObjectAtom(matrix)) return std::nullopt;
    ScriptObject* object = atomObject(matrix);
    using lumio::script_geometry::numberField;
    return lumio::ScriptMatrixValues{numberField(object, 0), numberField(object, 1), numberField(object, 2),
                                     numberField(object, 3), numberField(object, 4), numberField(object, 5)};
}

// Runs a drawing call on the owner's command list and raises its fault; a Graphics object without a
// node to draw into records nothing.
template <typename Call>
void drawInto(MethodEnv* env, GraphicsObject* self, Call call) {
    // Faults come only from the call itself, so without a list even a null required argument
    // raises nothing. The arguments were converted by then all the same.
    lumio::GraphicsCommandList* list = self->commands();
    if (list == nullptr) return;
    raiseGraphicsFault(env, call(*list));
}

void gradientStyle(MethodEnv* env, GraphicsObject* self, String* type, Atom colors, Atom alphas, Atom ratios,
                   Atom matrix, String* spreadMethod, String* interpolationMethod, double focalPointRatio,
                   bool forStroke) {
    // The converted texts and lists are named locals because args only holds views and spans of
    // them; they must outlive drawInto below.
    const std::optional<std::string> typeText = graphicsOptionalText(type);
    const auto colorValues =
        graphicsListArgument<uint32_t>(colors, [core = env->core()](Atom a) { return core->toUInt32(a); });
    const auto alphaValues = graphicsNumbers(env, alphas);
    const auto ratioValues = graphicsNumbers(env, ratios);
    // Null falls back to "pad" here and to "rgb" below, whereas a null type stays absent and is
    // left to the call. An empty string is not null, so it is passed on as it is.
    const std::string spread = spreadMethod != nullptr ? graphicsKeywordText(spreadMethod) : "pad";
    const std::string interpolation = interpolationMethod != nullptr ? graphicsKeywordText(interpolationMethod) : "rgb";
    lumio::GradientCallArgs args;
    args.type = viewOf(typeText);
    args.colors = spanOf(colorValues);
    args.alphas = spanOf(alphaValues);
    args.ratios = spanOf(ratioValues);
    args.matrix = graphicsMatrixArgument(matrix);
    args.spreadMethod = spread;
    args.interpolationMethod = interpolation;
    args.focalPointRatio = focalPointRatio;
    drawInto(env, self, [&](lumio::GraphicsCommandList& list) { return lumio::graphicsGradientFill(list, args, forStroke); });
}

// beginBitmapFill and lineBitmapStyle: the fill reads the BitmapData's own pixels (made from a shared
// image first); a disposed one has no store and is refused.
void bitmapStyle(MethodEnv* env, GraphicsObject* self, Atom bitmap, Atom matrix, bool repeat, bool smooth,
                 bool forStroke) {
    lumio::BitmapCallArg arg;
    // Clearing isNull while leaving store empty is how the drawing call tells a disposed bitmap
    // from a null one.
    if (BitmapDataObject* data = isObjectAtom(bitmap) ? BitmapDataObject::fromObject(atomObject(bitmap)) : nullptr) {
        arg.isNull = false;
        const std::shared_ptr<lumio::NativeBitmapData>& native = data->native();
        // refresh() has to succeed before fillView() is asked for, so the order of the two tests
        // and the call matters.
        if (native != nullptr && native->refresh()) arg.store = native->fillView();
    }
    const std::optional<lumio::ScriptMatrixValues> matrixValues = graphicsMatrixArgument(matrix);
    drawInto(env, self, [&](lumio::GraphicsCommandList& list) {
        return lumio::graphicsBitmapFill(list, arg, matrixValues, repeat, smooth, forStroke);
    });
}

}  // namespace

// After the display-object part bound the node: a shape shown for a character that is no shape means
// a damaged movie. The character and the node become a shape, so nothing reads the character as the
// other kind meanwhile, and the player stops.
void Shape_constructShape(MethodEnv* env, ShapeObject* self) {
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    lumio::SObject* node = self->node();
    const lumio::CharacterRecord* shown = node != nullptr ? node->character() : nullptr;
    // A node without a character has nothing to check, and a character that is a shape is in
    // order.
    if (core == nullptr || shown == nullptr || shown->kind == lumio::CharacterKind::Shape) return;
    // The node gives only a const record, so the writable one is looked up by id in the movie's
    // dictionary.
    lumio::CharacterRecord* character = shown->movie != nullptr ? shown->movie->dictionary().find(shown->id) : nullptr;
    // The comparison makes sure the kind is changed on the very record the node shows, not on
    // another one under the same id. It also covers a failed lookup, since shown is not null here.
    if (character == shown) character->kind = lumio::CharacterKind::Shape;
    node->setCharacter(shown, static_cast<int32_t>(lumio::CharacterKind::Shape));
    lumio::display_errors::refuseDamagedMovie(env, node);
}

// The same Graphics object on every read, drawing into this shape.
Atom Shape_get_graphics(MethodEnv* env, ShapeObject* self) {
    // The result is stored only through this path, so when createFor gives null the getter returns
    // null and the next read tries again.
    if (self->graphics() == nullptr) self->setGraphics(GraphicsObject::createFor(env->core(), *self));
    return self->graphics() != nullptr ? self->graphics()->toAtom() : kNullObjectAtom;
}

// Does not use drawInto, because clearing the list has no fault to raise.
void Graphics_clear(MethodEnv* /*env*/, GraphicsObject* self) {
    if (lumio::GraphicsCommandList* list = self->commands()) list->clear();
}

void Graphics_beginFill(MethodEnv* env, GraphicsObject* self, uint32_t color, double alpha) {
    drawInto(env, self, [&](lumio::GraphicsCommandList& list) { return lumio::graphicsBeginFill(list, color, alpha); });
}

void Graphics_beginGradientFill(MethodEnv* env, GraphicsObject* self, String* type, Atom colors, Atom alphas,
                                Atom ratios, Atom matrix, String* spreadMethod, String* interpolationMethod,
                                double focalPointRatio) {
    // The last argument is forStroke: false records a fill, true in Graphics_lineGradientStyle a
    // stroke style.
    gradientStyle(env, self, type, colors, alphas, ratios, matrix, spreadMethod, interpolationMethod, focalPointRatio,
                  false);
}

void Graphics_lineGradientStyle(MethodEnv* env, GraphicsObject* self, String* type, Atom colors, Atom alphas,
                                Atom ratios, Atom matrix, String* spreadMethod, String* interpolationMethod,
                                double focalPointRatio) {
    gradientStyle(env, self, type, colors, alphas, ratios, matrix, spreadMethod, interpolationMethod, focalPointRatio,
                  true);
}

void Graphics_beginBitmapFill(MethodEnv* env, GraphicsObject* self, Atom bitmap, Atom matrix, bool repeat, bool smooth) {
    bitmapStyle(env, self, bitmap, matrix, repeat, smooth, false);
}

void Graphics_lineBitmapStyle(MethodEnv* env, GraphicsObject* self, Atom bitmap, Atom matrix, bool repeat, bool smooth) {
    bitmapStyle(env, self, bitmap, matrix, repeat, smooth, true);
}

// Shader fills record nothing.
void Graphics_beginShaderFill(MethodEnv* /*env*/, GraphicsObject* self, Atom /*shader*/, Atom /*matrix*/) {
    (void)self->commands();
}

// The shader and matrix are ignored. The call to commands() matters only for its effect of making
// the owner's drawing when it has none.
void Graphics_lineShaderStyle(MethodEnv* /*env*/, GraphicsObject* self, Atom /*shader*/, Atom /*matrix*/) {
    (void)self->commands();
}

void Graphics_endFill(MethodEnv* env, GraphicsObject* self) {
    drawInto(env, self, [](lumio::GraphicsCommandList& list) { return lumio::graphicsEndFill(list); });
}

void Graphics_lineStyle(MethodEnv* env, GraphicsObject* self, double thickness, uint32_t color, double alpha,
                        bool pixelHinting, String* scaleMode, String* caps, String* joints, double miterLimit) {
    // Only a null scale mode gets a default here. Null caps and joints stay absent, so the drawing
    // call settles them.
    const std::string scaleModeText = scaleMode != nullptr ? graphicsKeywordText(scaleMode) : "normal";
    const std::optional<std::string> capsText = graphicsOptionalText(caps);
    const std::optional<std::string> jointsText = graphicsOptionalText(joints);
    lumio::LineStyleCallArgs args;
    args.thickness = thickness;
    args.color = color;
    args.alpha = alpha;
    args.pixelHinting = pixelHinting;
    args.scaleMode = scaleModeText;
    args.caps = viewOf(capsText);
    args.joints = viewOf(jointsText);
    args.miterLimit = miterLimit;
    drawInto(env, self, [&](lumio::GraphicsCommandList& list) { return lumio::graphicsLineStyle(list, args); });
}

// Numbers arrive already converted, so this and the geometry natives up to drawRoundRectComplex
// pass them on unchanged. Capturing by reference is enough because drawInto runs the lambda before
// it returns.
void Graphics_moveTo(MethodEnv* env, GraphicsObject* self, double x, double y) {
    drawInto(env, self, [&](lumio::GraphicsCommandList& list) { return lumio::graphicsMoveTo(list, x, y); });
}

void Graphics_lineTo(MethodEnv* env, GraphicsObject* self, double x, double y) {
    drawInto(env, self, [&](lumio::GraphicsCommandList& list) { return lumio::graphicsLineTo(list, x, y); });
}

void Graphics_curveTo(MethodEnv* env, GraphicsObject* self, double cx, double cy, double ax, double ay) {
    drawInto(env, self, [&](lumio::GraphicsCommandList& list) { return lumio::graphicsCurveTo(list, cx, cy, ax, ay); });
}

void Graphics_cubicCurveTo(MethodEnv* env, GraphicsObject* self, double c1x, double c1y, double c2x, double c2y,
                           double ax, double ay) {
    drawInto(env, self, [&](lumio::GraphicsCommandList& list) {
        return lumio::graphicsCubicCurveTo(list, c1x, c1y, c2x, c2y, ax, ay);
    });
}

void Graphics_drawRect(MethodEnv* env, GraphicsObject* self, double x, double y, double width, double height) {
    drawInto(env, self,
             [&](lumio::GraphicsCommandList& list) { return lumio::graphicsDrawRect(list, x, y, width, height); });
}

void Graphics_drawRoundRect(MethodEnv* env, GraphicsObject* self, double x, double y, double width, double height,
                            double ellipseWidth, double ellipseHeight) {
    drawInto(env, self, [&](lumio::GraphicsCommandList& list) {
        return lumio::graphicsDrawRoundRect(list, x, y, width, height, ellipseWidth, ellipseHeight);
    });
}

// The radii go row by row, bottom left before bottom right, not clockwise. All are doubles, so a
// swapped pair would still compile.
void Graphics_drawRoundRectComplex(MethodEnv* env, GraphicsObject* self, double x, double y, double width,
                                   double height, double topLeft, double topRight, double bottomLeft,
                                   double bottomRight) {
    drawInto(env, self, [&](lumio::GraphicsCommandList& list) {
        return lumio::graphicsDrawRoundRectComplex(list, x, y, width, height, topLeft, topRight, bottomLeft,
                                                   bottomRight);
    });
}

// All three arguments are converted before the list is looked up. A null winding stays absent
// rather than getting a default here.
void Graphics_drawPath(MethodEnv* env, GraphicsObject* self, Atom commands, Atom data, String* winding) {
    const auto commandValues = graphicsIntegers(env, commands);
    const auto coordinates = graphicsNumbers(env, data);
    const std::optional<std::string> windingText = graphicsOptionalText(winding);
    drawInto(env, self, [&](lumio::GraphicsCommandList& list) {
        return lumio::graphicsDrawPath(list, spanOf(commandValues), spanOf(coordinates), viewOf(windingText));
    });
}

// Null indices or uvtData reach the call as nullopt, distinct from an empty list.
void Graphics_drawTriangles(MethodEnv* env, GraphicsObject* self, Atom vertices, Atom indices, Atom uvtData,
                            String* culling) {
    const auto vertexValues = graphicsNumbers(env, vertices);
    const auto indexValues = graphicsIntegers(env, indices);
    const auto uvtValues = graphicsNumbers(env, uvtData);
    const std::optional<std::string> cullingText = graphicsOptionalText(culling);
    drawInto(env, self, [&](lumio::GraphicsCommandList& list) {
        return lumio::graphicsDrawTriangles(list, spanOf(vertexValues), spanOf(indexValues), spanOf(uvtValues),
                                            viewOf(cullingText));
    });
}

// Replaces the drawing by a copy of the source's; a null source is a TypeError 2007.
void Graphics_copyFrom(MethodEnv* env, GraphicsObject* self, Atom sourceGraphics) {
    // An object of another class fails the cast and is reported just like null.
    auto* source = isObjectAtom(sourceGraphics) ? dynamic_cast<GraphicsObject*>(atomObject(sourceGraphics)) : nullptr;
    // Relies on the raise leaving the function, since source is used below without another test.
    // It comes before the node check, so a bad source is reported even when this Graphics has no
    // node.
    if (source == nullptr) raiseGraphicsFault(env, {static_cast<int32_t>(ErrorId::ParameterNull), "sourceGraphics"});
    lumio::SObject* node = self->owner() != nullptr ? self->owner()->node() : nullptr;
    // A source that was never drawn into gets an empty list here, so copying it empties the
    // target. A source without a node gives null, and the target keeps its drawing.
    lumio::GraphicsCommandList* from = source->commands();
    if (node == nullptr || from == nullptr) return;
    node->ensureGraphics().copyFrom(*from);
}

}  // namespace vexcore
