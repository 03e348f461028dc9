/*
 * Implements the setters for fields kept in the auxiliary record, which nodes share until they
 * write one. Most setters compare with the current value first, so that setting an equal value
 * does not give the node a record of its own. Masking links two nodes through their records, and
 * both ends must change together.
 */
#include <cstring>

#include "display/list/SObject.h"

namespace lumio {

namespace {

constexpr int32_t kFocusRectBits = 0x3;
constexpr int32_t kFocusRectNotSetBit = 0x2;
constexpr int32_t kForceSmoothingBit = 0x8;
// A mask change redraws the node and updates its whole subtree.
constexpr uint32_t kMaskChangeBits = 0x20000001u;
static_assert(kMaskChangeBits == (bits(SObjectFlag::UpdateSubtree) | bits(SObjectFlag::Dirty)));

// Compares bytes, not numbers, so a difference in representation alone counts as a change.
bool sameColorTransform(const ColorTransform& a, const ColorTransform& b) {
    return std::memcmp(&a, &b, sizeof(ColorTransform)) == 0;
}

}  // namespace

void SObject::setColorTransform(const ColorTransform& transform) {
    if (sameColorTransform(auxiliary().colorTransform, transform)) return;
    ensureOwnAuxiliaryData().colorTransform = transform;
}

void SObject::setBlendMode(uint8_t mode) {
    if (auxiliary().blendMode == mode) return;
    ensureOwnAuxiliaryData().blendMode = mode;
}

void SObject::setClipDepth(uint16_t depth) {
    if (auxiliary().clipDepth == depth) return;
    ensureOwnAuxiliaryData().clipDepth = depth;
}

void SObject::setRatio(uint16_t ratio) {
    if (auxiliary().ratio == ratio) return;
    ensureOwnAuxiliaryData().ratio = ratio;
}

void SObject::setScale9Grid(const SRECT& grid) {
    if (std::memcmp(&auxiliary().scale9Grid, &grid, sizeof(SRECT)) == 0) return;
    ensureOwnAuxiliaryData().scale9Grid = grid;
}

void SObject::setTabIndex(int32_t index) {
    if (auxiliary().tabIndex == index) return;
    ensureOwnAuxiliaryData().tabIndex = index;
}

void SObject::setDropTargetName(const std::string& path) {
    if (auxiliary().dropTargetName == path) return;
    ensureOwnAuxiliaryData().dropTargetName = path;
}

void SObject::setDropTarget(pelgc::RCObject* object) {
    if (auxiliary().dropTarget.get() == object) return;
    ensureOwnAuxiliaryData().dropTarget = object;
}

void SObject::setFocusRect(int32_t setting) {
    const int32_t flags = auxiliary().focusFlags;
    // Only the low two bits come from the setting, and the smoothing bit survives: with flags 0x8,
    // a setting of 1 gives 0x9, and -1 gives 0xB.
    const int32_t updated = (flags & ~kFocusRectBits) | (setting & kFocusRectBits);
    if (updated == flags) return;
    ensureOwnAuxiliaryData().focusFlags = updated;
}

int32_t SObject::focusRect() const {
    const int32_t flags = auxiliary().focusFlags;
    // The not-set bit wins over the low bit, so both 2 and 3 read as -1.
    return (flags & kFocusRectNotSetBit) != 0 ? -1 : (flags & 1);
}

void SObject::setForceSmoothing(bool on) {
    int32_t& flags = ensureOwnAuxiliaryData().focusFlags;
    flags = on ? (flags | kForceSmoothingBit) : (flags & ~kForceSmoothingBit);
}

// Makes mask the node's mask, or removes the present one when mask is null; false only when a node
// is given itself. Old links of both nodes are cut first, since each record holds a single
// partner: if M masks A and B then takes M, A must lose its partner.
bool SObject::setMask(SObject* mask) {
    if (mask == this) return false;
    // Unlinks a node from its partner: the partner stops being (or having) a mask and redraws.
    auto detachPartner = [](SObject& node) {
        SObject* partner = node.maskPartner();
        if (partner == nullptr) return;
        partner->ensureOwnAuxiliaryData().maskPartner = nullptr;
        partner->clear(SObjectFlag::IsMask);
        partner->invalidate(kMaskChangeBits);
    };
    // This clears the partner's side only; the node's own side is reset next.
    detachPartner(*this);
    // Without its own record the node would be writing to the shared one.
    if (hasOwnAuxiliaryData()) aux_->maskPartner = nullptr;
    clear(SObjectFlag::IsMask);
    setClipDepth(0);
    if (mask != nullptr) {
        detachPartner(*mask);
        // Overwrites the mask's former partner, whose own side was cut just above.
        mask->ensureOwnAuxiliaryData().maskPartner = this;
        mask->set(SObjectFlag::IsMask);
        mask->setClipDepth(0);
        mask->invalidate(kMaskChangeBits);
        ensureOwnAuxiliaryData().maskPartner = mask;
    }
    invalidate(kMaskChangeBits);
    return true;
}

}  // namespace lumio
