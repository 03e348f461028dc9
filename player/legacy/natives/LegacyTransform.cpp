#include "player/legacy/natives/LegacyTransform.h"

#include <string>

#include "base/geom/ColorTransform.h"
#include "display/list/SObject.h"
#include "display/list/NodeTransformProperties.h"
#include "display/render/NodeBounds.h"
#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectHandle.h"
#include "player/legacy/natives/LegacyColorTransform.h"
#include "player/legacy/natives/LegacyDisplayUtilities.h"
#include "player/legacy/natives/LegacyGeometryObjects.h"
#include "player/movie/ScriptThread.h"

namespace lumio {

namespace {

using TransformMethod = LegacyTransformMethod;

// The path text a constructor argument that is no clip stands for: a string or name as it is, a
// number n as "_leveln", anything else the empty path.
std::string pathTextOf(LegacyRuntime& runtime, ScriptAtom value) {
    const ScriptAtom held = value.unwrapped();
    if (NativeCallRecord::isNumberValue(held)) return "_level" + std::to_string(atomToInt(runtime, held));
    if (held.kind() != ScriptAtom::Kind::kString && held.kind() != ScriptAtom::Kind::kName) return "";
    char* text = atomToString(runtime, held);
    std::string path = text != nullptr ? text : "";
    pelgc::systemFree(text);
    return path;
}

void constructTransform(NativeCallRecord& call) {
    LegacyRuntime& runtime = *call.runtime;
    ScriptObject* self = call.thisObject();
    if (!call.constructing || call.argc != 1 || self == nullptr || !self->isPlainGenericObject()) {
        call.thisValue = ScriptAtom::undefined();
        return;
    }
    ScriptAtom target = call.args[0].unwrapped();
    if (target.kind() != ScriptAtom::Kind::kMovieClip) {
        ScriptThread* clip = clipNamedByPath(call, pathTextOf(runtime, target).c_str());
        target = ScriptAtom::null();
        if (clip != nullptr) target.makeMovieClip(runtime, clip);
        call.args[0] = target;
    }
    if (target.kind() != ScriptAtom::Kind::kMovieClip) {
        call.thisValue = ScriptAtom::undefined();
        return;
    }
    // A clip value whose clip is gone gives an empty Transform.
    ScriptThread* clip = target.toScriptThread();
    ScriptObject* clipObject = clip != nullptr ? runtime.legacyObjectOf(*clip) : nullptr;
    if (clipObject == nullptr) return;
    // The handle is traced through the native data, so it stays valid for the Transform's life; it
    // belongs to the clip's object, which the Transform does not keep alive.
    self->setNativeDataGC(clipObject->getHandle());
    self->setKind(static_cast<uint8_t>(ScriptObjectKind::kTransform));
    runtime.nativeInstanceCreated(*self);
}

// The display node of the clip a Transform shows; null when this is no Transform or the clip is gone.
SObject* transformNode(NativeCallRecord& call) { return transformClipNode(call.thisObject()); }

// The pixel bounds of a node on the stage as a rectangle object.
void makePixelBoundsObject(NativeCallRecord& call, SObject& node) {
    const SRECT pixels = call.runtime->clipPixelBounds(node);
    makeRectangleObject(call, pixels.xmin, pixels.ymin, pixels.xmax - pixels.xmin, pixels.ymax - pixels.ymin);
}

}  // namespace

MATRIX LegacyRuntime::clipConcatenatedMatrix(SObject& node) {
    MATRIX product = node.matrix;
    for (const SObject* outer = node.parent(); outer != nullptr; outer = outer->parent()) {
        MATRIX each = outer->matrix;
        MATRIX::concat(product, each, product);
    }
    return product;
}

SRECT LegacyRuntime::clipPixelBounds(SObject&) { return SRECT{0, 0, 0, 0}; }

SObject* transformClipNode(const ScriptObject* self) {
    if (self == nullptr || self->kind() != ScriptObjectKind::kTransform) return nullptr;
    const auto* handle = static_cast<const ScriptObjectHandle*>(self->getNativeData());
    ScriptObject* clipObject = handle != nullptr ? handle->resolve(0) : nullptr;
    ScriptThread* clip = clipObject != nullptr ? clipObject->getClip() : nullptr;
    return clip != nullptr ? clip->rootObject() : nullptr;
}

void legacyTransformNative(NativeCallRecord* call) {
    LegacyRuntime& runtime = *call->runtime;
    const auto method = static_cast<TransformMethod>(call->methodIndex);
    if (method == TransformMethod::kConstructor) {
        constructTransform(*call);
        return;
    }
    // A matrix argument is read (its getters run) before the clip is looked up.
    MATRIX matrix;
    if (method == TransformMethod::kSetMatrix && !readMatrixValue(runtime, call->arg(0), &matrix)) return;
    SObject* node = transformNode(*call);
    if (node == nullptr) return;
    switch (method) {
        case TransformMethod::kGetMatrix: makeMatrixObject(*call, node->matrix); return;
        case TransformMethod::kSetMatrix:
            setNodeMatrix(*node, matrix);
            markScriptChanged(*node);
            return;
        case TransformMethod::kGetConcatenatedMatrix: makeMatrixObject(*call, runtime.clipConcatenatedMatrix(*node)); return;
        case TransformMethod::kGetColorTransform: makeColorTransformObject(*call, node->auxiliary().colorTransform); return;
        case TransformMethod::kSetColorTransform: {
            const LegacyColorTransformRecord* record =
                colorTransformRecordOf(NativeCallRecord::objectOfValue(call->arg(0)));
            if (record == nullptr) return;
            ColorTransform transform;
            node->setColorTransform(toEngineColorTransform(*record, transform));
            markScriptChanged(*node);
            return;
        }
        case TransformMethod::kGetConcatenatedColorTransform:
            makeColorTransformObject(*call, concatenatedColorTransform(*node));
            return;
        case TransformMethod::kGetPixelBounds: makePixelBoundsObject(*call, *node); return;
        default: return;
    }
}

}  // namespace lumio
