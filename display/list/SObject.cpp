#include "display/list/SObject.h"

#include <utility>

#include "display/drawing/NodeTextContent.h"
#include "base/geom/Matrix3DMath.h"
#include "display/list/Node3DChain.h"
#include "display/list/NodeDrawing.h"
#include "display/list/NodeHost.h"
#include "display/list/NodeRenderingState.h"
#include "display/list/NodeTimeline.h"
#include "display/list/Placement.h"

namespace lumio {

SObject::SObject(NodeHost& host) : host_(&host), aux_(&host.sharedAuxiliaryData()) {}

SObject* SObject::create(NodeHost& host) { return new (&host.gc()) SObject(host); }

// Finalization: whatever the node links to is collected in the same sweep or outlives it without
// pointing back, so nothing outside the node is touched; the members release their own counts.
SObject::~SObject() { finalized_ = true; }

bool SObject::trace(pelgc::GC* gc, std::size_t) {
    scriptObject_.trace(gc);
    nextSibling_.trace(gc);
    firstChild_.trace(gc);
    aux_.trace(gc);
    timeline_.trace(gc);
    parent_.trace(gc);
    return false;
}

void SObject::adoptTextContent(std::unique_ptr<NodeTextContent> content) {
    ownedTextContent_ = std::move(content);
    textContent_ = ownedTextContent_.get();
}

void SObject::setEditTextSelection(int64_t begin, int64_t end, bool focused, int32_t selectionSetting) {
    if (textContent_ == nullptr) return;
    const int32_t mode = focused ? selectionSetting : (selectionSetting == 0 ? 1 : 0) + 2;
    if (textContent_->showSelection(begin, end, mode)) invalidate(bits(SObjectFlag::Dirty));
}

void SObject::setCharacter(const CharacterRecord* record, int32_t kind) {
    if (record != ownCharacter_.get()) ownCharacter_.reset();
    character_ = record;
    kind_ = record != nullptr ? kind : kNoCharacter;
}

void SObject::setOwnCharacter(std::shared_ptr<const CharacterRecord> record, int32_t kind) {
    setCharacter(record.get(), kind);
    ownCharacter_ = std::move(record);
}

void SObject::setTimeline(NodeTimeline* timeline) {
    if (timeline_.get() == timeline) return;
    timeline_ = timeline;
    if (timeline != nullptr && timeline->isScriptMovie()) {
        set(SObjectFlag::ScriptMovie);
    } else {
        clear(SObjectFlag::ScriptMovie);
    }
}

int32_t SObject::lmvVersion() const {
    return timeline_.get() != nullptr ? timeline_->lmvVersion() : kVersionWithoutTimeline;
}

const SObjectAuxiliaryData& SObject::auxiliary() const { return *aux_.get(); }

SObjectAuxiliaryData& SObject::ensureOwnAuxiliaryData() {
    if (auxIsShared_) {
        // A fresh record with the defaults, not a copy of the shared one.
        aux_ = new (&host_->gc()) SObjectAuxiliaryData();
        auxIsShared_ = false;
    }
    return *aux_.get();
}

void SObject::invalidate(uint32_t changeBits) {
    flags_ |= changeBits;
    propagateChange();
}

void SObject::textContentChanged() {
    if (rendering_) rendering_->clipOutlinesUnmeshable = false;
    invalidate(bits(SObjectFlag::Dirty));
}

void SObject::invalidateDrawnArea() {
    if (has(SObjectFlag::Drawn)) {
        // Handed over once: a later update walk must not invalidate the old area again.
        if (!drawnBounds.isEmpty()) host_->invalidateDrawnBounds(drawnBounds);
        clear(SObjectFlag::Drawn);
    }
    for (SObject* child = firstChild(); child != nullptr; child = child->nextSibling()) child->invalidateDrawnArea();
}

void SObject::propagateChange() {
    // Walk up from the node; the start node itself is not marked, and the walk stops at the first
    // ancestor already marked, so repeated changes in a frame cost one walk to the root.
    for (SObject* node = this; node != nullptr; node = node->parent_) {
        if (node != this) {
            if (node->has(SObjectFlag::ChildChanged)) break;
            node->set(SObjectFlag::ChildChanged);
        }
        if (!node->has(SObjectFlag::IsMask)) continue;
        SObject* masked = node->auxiliary().maskPartner;
        if (masked != nullptr && masked->needsBitmapCache()) {
            masked->set(SObjectFlag::Dirty);
            masked->propagateChange();
        }
    }
}

NodeRenderingState& SObject::ensureRenderingState() {
    if (!rendering_) rendering_ = std::make_unique<NodeRenderingState>();
    return *rendering_;
}

Display3DRecord* SObject::display3D() const { return rendering_ ? rendering_->display3D.get() : nullptr; }

void SObject::enable3DCache() {
    NodeRenderingState& state = ensureRenderingState();
    if (state.display3D) return;
    state.display3D = std::make_unique<Display3DRecord>();
    matrix3DFromMATRIX(state.display3D->matrix, matrix);
    // The decomposition cache does not describe the moved matrix yet.
    state.display3D->decompositionValid = false;
    const bool floatForm = matrix.isFloat();
    matrix = MATRIX{};
    if (floatForm) matrix.toFloat();
    state.hasCacheTarget = true;
    state.cacheReasons |= kCacheReason3D;
    state.dirty = true;
    // The stage window draws the node through a projected cache from now on.
    host().noteCachedContent();
    invalidate(bits(SObjectFlag::Dirty));
    propagate3DCaches(*this);
}

void SObject::drop3D() {
    if (!rendering_ || !rendering_->display3D) return;
    rendering_->display3D.reset();
    rendering_->cacheReasons &= static_cast<uint8_t>(~kCacheReason3D);
    rendering_->dirty = true;
}

NodeDrawing& SObject::ensureGraphics() {
    if (!drawing_) drawing_ = std::make_unique<NodeDrawing>(*this);
    return *drawing_;
}

void SObject::setButtonHitState(SObject* state) {
    // Clearing nothing allocates nothing; the state in place is never torn down for itself.
    SObject* old = buttonHitState();
    if (old == state) return;
    ensureOwnAuxiliaryData().buttonHitState = state;
    if (old == nullptr) return;
    Placement::removeAllChildren(*old);
    old->teardown();
}

void SObject::teardown() {
    if (finalized_) return;
    finalized_ = true;
    // Break a mask link from both ends.
    if (!auxIsShared_ && aux_.get() != nullptr) {
        SObject* partner = aux_->maskPartner;
        if (partner != nullptr) {
            if (!partner->auxIsShared_) partner->aux_->maskPartner = nullptr;
            partner->clear(SObjectFlag::IsMask);
            aux_->maskPartner = nullptr;
        }
    }
    setButtonHitState(nullptr);
    // A timeline whose root is this node ends with it.
    if (timeline_.get() != nullptr) {
        timeline_->detachRoot(*this);
        timeline_ = nullptr;
    }
    character_ = nullptr;
    ownCharacter_.reset();
    rendering_.reset();
    drawing_.reset();
    if (textContent_ == ownedTextContent_.get()) textContent_ = nullptr;
    if (ownedTextContent_ != nullptr) ownedTextContent_->nodeTornDown();
    ownedTextContent_.reset();
    name.clear();
    childIndexCache_.clear();
    childCount_ = 0;
    if (!auxIsShared_) {
        aux_ = &host_->sharedAuxiliaryData();
        auxIsShared_ = true;
    }
    scriptObject_ = nullptr;
    parent_ = nullptr;
    set(SObjectFlag::Detached);
    nextSibling_ = nullptr;
}

bool isSelfOrAncestor(const SObject& ancestor, const SObject& node) {
    for (const SObject* level = &node; level != nullptr; level = level->parent()) {
        if (level == &ancestor) return true;
    }
    return false;
}

}  // namespace lumio
