// The native object of display objects: construction, tracing, the node binding and the links of the
// Matrix3D and PerspectiveProjection objects that write through to the node.
#include "api/display/DisplayObjectObject.h"

#include "api/geom/LinkedPerspective.h"
#include "api/geom/Matrix3DObject.h"
#include "api/geom/PerspectiveProjectionObject.h"
#include "display/list/NodeRenderingState.h"
#include "display/list/SObject.h"
#include "player/movie/CharacterRecord.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/core/ClassClosure.h"

namespace vexcore {

// The node the timeline is constructing an object for is taken when the object is allocated, before
// any script of its class runs: display objects its field initialisers make get nodes of their own.
DisplayObjectObject::DisplayObjectObject(DispatchTable* vtable, ScriptObject* delegate)
    : EventDispatcherObject(vtable, delegate), perspective_(gc()) {
    auto* playerCore = dynamic_cast<lumio::PlayerVmCore*>(core());
    lumio::SObject* constructing = playerCore != nullptr ? playerCore->constructingNode() : nullptr;
    if (constructing != nullptr && constructing->scriptObject() == nullptr) {
        bindNode(*constructing);
        setDisplayFlag(kPlacedByTimeline, true);
    }
}

// A linked object that lives on must not keep a link to this object; one that dies in the same sweep
// may be finalized already and is left alone.
DisplayObjectObject::~DisplayObjectObject() {
    Matrix3DObject* matrix = matrix3D_.get();
    if (matrix != nullptr && !gc()->diesInSweep(matrix)) matrix->matrix().link(nullptr);
    PerspectiveProjectionObject* projection = perspective_.get();
    if (projection != nullptr && !gc()->diesInSweep(projection)) projection->perspective().link(nullptr);
}

ScriptObject* DisplayObjectObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) DisplayObjectObject(instances, classObject->prototypePtr());
}

DisplayObjectObject* DisplayObjectObject::ofNode(const lumio::SObject* node) {
    // A node may show a legacy script object instead: only an object of this kind answers.
    return node != nullptr ? dynamic_cast<DisplayObjectObject*>(node->scriptObject()) : nullptr;
}

DisplayObjectObject* DisplayObjectObject::timelineRoot() const {
    for (const lumio::SObject* at = node(); at != nullptr; at = at->parent()) {
        const auto kind = static_cast<lumio::CharacterKind>(at->kind());
        if (kind == lumio::CharacterKind::TimelineRoot || kind == lumio::CharacterKind::LoadedMovieRoot) {
            return ofNode(at);
        }
    }
    return nullptr;
}

bool DisplayObjectObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) {
        node_.trace(gc);
        metaData_.trace(gc);
        contextMenuState_.trace(gc);
        softKeyboardArea_.trace(gc);
        accessibilityProperties_.trace(gc);
        accessibilityImplementation_.trace(gc);
        blendShader_.trace(gc);
        filters_.trace(gc);
        loaderInfo_.trace(gc);
        matrix3D_.trace(gc);
        perspective_.trace(gc);
    }
    return EventDispatcherObject::trace(gc, cursor);
}

void DisplayObjectObject::bindNode(lumio::SObject& node) {
    node_ = &node;
    node.setScriptObject(this);
}

void DisplayObjectObject::unbindNode() {
    if (lumio::SObject* node = node_.get()) node->setScriptObject(nullptr);
    node_ = nullptr;
}

void DisplayObjectObject::linkMatrix3D(Matrix3DObject* matrix) {
    // A matrix unlinked meanwhile (the node was 2D for a while) links again.
    Matrix3DObject* previous = matrix3D_.get();
    if (previous != nullptr && previous != matrix) previous->matrix().unlink();
    matrix3D_ = matrix;
    if (matrix != nullptr) matrix->matrix().link(this);
}

void DisplayObjectObject::linkPerspective(PerspectiveProjectionObject* projection) {
    PerspectiveProjectionObject* previous = perspective_.get();
    if (previous != nullptr && previous != projection) previous->perspective().link(nullptr);
    perspective_.set(gc(), projection);
    if (projection != nullptr) projection->perspective().link(this);
}

lumio::Matrix3DValues* DisplayObjectObject::ownerMatrix3D() {
    lumio::SObject* node = node_.get();
    lumio::Display3DRecord* record = node != nullptr ? node->display3D() : nullptr;
    return record != nullptr ? &record->matrix : nullptr;
}

void DisplayObjectObject::ownerMatrix3DChanged() {
    lumio::SObject* node = node_.get();
    if (node == nullptr || node->display3D() == nullptr) return;
    node->invalidate(lumio::bits(lumio::SObjectFlag::Dirty));
    node->renderingState()->dirty = true;
    node->display3D()->decompositionValid = false;
}

lumio::PerspectiveProjectionRecord* DisplayObjectObject::ownerPerspective() {
    lumio::SObject* node = node_.get();
    lumio::NodeRenderingState* state = node != nullptr ? node->renderingState() : nullptr;
    return state != nullptr ? state->perspective.get() : nullptr;
}

void DisplayObjectObject::ownerPerspectiveChanging() {
    if (lumio::SObject* node = node_.get()) node->invalidate(lumio::bits(lumio::SObjectFlag::Dirty));
}

// The player does not tell its display objects the stage rectangle; a record is set up again for
// the area an unlinked projection uses.
lumio::SRECT DisplayObjectObject::ownerStageRect() const {
    return lumio::SRECT{0, lumio::LinkedPerspective::kDefaultArea, 0, lumio::LinkedPerspective::kDefaultArea};
}

}  // namespace vexcore
