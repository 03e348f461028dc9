// The transform properties of display objects, by the shared property ids: a 2D node reads and
// writes them through the legacy display properties (twips, percent scales, degrees); a 3D node
// through its 3D matrix and the decomposition cache beside it.
#include <algorithm>
#include <cmath>

#include "base/geom/ColorTransformCombine.h"
#include "base/geom/Matrix3DMath.h"
#include "base/geom/SaturatingConversion.h"
#include "api/geom/Matrix3DObject.h"
#include "display/list/NodeRenderingState.h"
#include "display/list/NodeTransformProperties.h"
#include "display/list/SObject.h"
#include "player/core/CorePlayer.h"
#include "player/core/FrameStages.h"
#include "player/movie/display/NodeGeometry.h"
#include "api/display/DisplayObjectObject.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/geom/ScriptGeometryValues.h"
#include "api/display/ScriptPointerHost.h"

namespace vexcore {

namespace {

// Factors between the degrees that scripts see and the radians that the matrix functions take and
// give.
constexpr double kRadiansToDegrees = 57.29577951308232;
constexpr double kDegreesToRadians = 0.017453292519943295;
// Translations and bounds are stored in twips, 20 to a pixel.
constexpr double kTwips = 20.0;
// The smallest scale a 3D matrix keeps: a zero scale would leave it without an inverse.
constexpr double kSmallestScale = 1.175494351e-36;

// The stages of the player whose VM made an object, or null.
lumio::FrameStages* propertyStagesOf(VmCore* core) {
    // The cast gives null for a null core or a core of another kind, and each later step tests for
    // null, so a missing link ends in a null result.
    auto* playerCore = dynamic_cast<lumio::PlayerVmCore*>(core);
    lumio::CorePlayer* player = playerCore != nullptr ? playerCore->owner().player() : nullptr;
    return player != nullptr ? player->stages() : nullptr;
}

// Only NaN is replaced; infinities pass through. The 3D setters call this before
// propertyFloatSaturated, because std::clamp hands a NaN back unchanged.
double propertyNanToZero(double value) { return std::isnan(value) ? 0.0 : value; }

// A value stored in a float field, kept within the float range so that the conversion is defined.
float propertyFloatSaturated(double value) {
    // The largest finite float, written as a double. An input of 1e300 is stored as about 3.4e38.
    constexpr double kLargest = 3.4028234663852886e38;
    return static_cast<float>(std::clamp(value, -kLargest, kLargest));
}

// The subtraction is done in double, so far apart edges cannot overflow an integer. An empty
// rectangle reads 0 whatever its edges hold; edges at 100 and 500 twips give 20 pixels.
double boundsWidthPixels(const lumio::SRECT& r) { return r.isEmpty() ? 0.0 : (static_cast<double>(r.xmax) - r.xmin) / kTwips; }
double boundsHeightPixels(const lumio::SRECT& r) { return r.isEmpty() ? 0.0 : (static_cast<double>(r.ymax) - r.ymin) / kTwips; }

// ---- The legacy display properties of a 2D node ---------------------------------------------------------

double legacyDisplayPropertyGet(lumio::SObject& node, int32_t id) {
    using P = DisplayObjectObject;
    switch (id) {
        case P::kX: return node.matrix.tx / kTwips;
        case P::kY: return node.matrix.ty / kTwips;
        case P::kScaleX: return node.xScale;
        case P::kScaleY: return node.yScale;
        // A multiplier of 256 is full strength, so 128 reads as 50 here, and getScaleProperty
        // divides that by 100 to return 0.5.
        case P::kAlpha: return node.auxiliary().colorTransform.channels.alpha.multiply / 256.0 * 100.0;
        case P::kVisible: return node.has(lumio::SObjectFlag::Visible) ? 1.0 : 0.0;
        // Width and height are not stored; each read measures the node's bounds again.
        case P::kWidth: return boundsWidthPixels(lumio::node_geometry::boundsInParent(node));
        case P::kHeight: return boundsHeightPixels(lumio::node_geometry::boundsInParent(node));
        case P::kRotation: return lumio::legacyRotationDegrees(node.rotation);
        default: return 0.0;  // z, the 3D rotations and scaleZ of a 2D node
    }
}

}  // namespace

// Writes one property of the 2D node state, with scales and alpha in percent. A case that returns
// skips the invalidation at the end, because nothing changed, it invalidated by itself, or
// setLegacyTransformProperty took over the work. A case that breaks goes on to mark the node
// Dirty. A new case has to choose between the two.
void DisplayObjectObject::setLegacyNodeProperty(lumio::SObject& node, int32_t id, double value,
                                                lumio::FrameStages* stages) {
    using P = DisplayObjectObject;
    const bool floatMatrices = node.lmvVersion() >= 8;
    lumio::node_geometry::NodeSizing sizing;
    switch (id) {
        case P::kX:
        case P::kY: {
            int32_t& translation = id == P::kX ? node.matrix.tx : node.matrix.ty;
            // Pixels become twips truncated toward zero.
            const int32_t twips = lumio::saturatingTruncate(value * kTwips);
            // 1.02 pixels are 20.4 twips and are stored as 20, so assigning 1.0 afterwards finds
            // the same value and invalidates nothing.
            if (translation == twips) return;
            translation = twips;
            // A move changes where the content shows, not the content: a cache of it keeps its
            // picture unless the move takes its pixels off the cache's pixel grid.
            node.invalidate(lumio::bits(lumio::SObjectFlag::Moved));
            return;
        }
        case P::kScaleX:
            lumio::setLegacyTransformProperty(node, lumio::LegacyTransformProperty::XScale, value, floatMatrices, sizing);
            return;
        case P::kScaleY:
            lumio::setLegacyTransformProperty(node, lumio::LegacyTransformProperty::YScale, value, floatMatrices, sizing);
            return;
        case P::kRotation:
            lumio::setLegacyTransformProperty(node, lumio::LegacyTransformProperty::Rotation, value, floatMatrices,
                                              sizing);
            return;
        case P::kWidth:
        case P::kHeight:
            // Negative sizes are ignored.
            if (!(value >= 0.0)) return;
            // The guard above is a negated comparison so that NaN, which fails every ordered
            // comparison, is ignored along with negative sizes.
            lumio::setLegacyTransformProperty(
                node, id == P::kWidth ? lumio::LegacyTransformProperty::Width : lumio::LegacyTransformProperty::Height,
                value, floatMatrices, sizing);
            return;
        case P::kAlpha: {
            // The transform is edited as a copy and handed back whole, once its flags have been
            // refreshed for the new multiplier.
            lumio::ColorTransform transform = node.auxiliary().colorTransform;
            // The value is clamped before it is narrowed to 16 bits: 50 gives 128, while 20000
            // would give 51200 and is stored as 32767.
            const int32_t multiply = std::clamp(lumio::saturatingTruncate(value / 100.0 * 256.0), -32768, 32767);
            transform.channels.alpha.multiply = static_cast<int16_t>(multiply);
            lumio::refreshColorTransformFlags(transform);
            node.setColorTransform(transform);
            break;
        }
        case P::kVisible:
            // Any number other than zero means visible, NaN included. An unchanged state returns
            // before the focus is touched.
            if ((value != 0.0) == node.has(lumio::SObjectFlag::Visible)) return;
            if (value != 0.0) {
                node.set(lumio::SObjectFlag::Visible);
            } else {
                // A hidden object cannot keep the focus.
                if (stages != nullptr) stages->releaseFocusWithin(node);
                // Without stages only the focus step is skipped; the flag is cleared all the same.
                node.clear(lumio::SObjectFlag::Visible);
            }
            break;
        default: return;
    }
    node.invalidate(lumio::bits(lumio::SObjectFlag::Dirty));
}

namespace {

// Assigning one of these turns a 2D node into a 3D one in setPositionProperty. kRotation is left
// out: it stays on the 2D path until the node is 3D, and from then on acts as kRotationZ.
bool isPropertyOf3DPosition(int32_t id) {
    using P = DisplayObjectObject;
    return id == P::kZ || id == P::kRotationX || id == P::kRotationY || id == P::kRotationZ;
}

// An id that is not a scale, such as kAlpha, fails this test and goes to the 2D node state even
// when the node is 3D.
bool isScalePropertyId(int32_t id) {
    using P = DisplayObjectObject;
    return id == P::kScaleX || id == P::kScaleY || id == P::kScaleZ;
}

// Fills the cache with angles in degrees and scales as plain factors, where 1 is full size. The
// translation is not cached: it is read from matrix elements 12 to 14, so a move leaves the cache
// valid.
void storeDisplay3DDecomposition(lumio::Display3DRecord& record, const lumio::Matrix3DDecomposition& parts) {
    const lumio::Float4 angles = lumio::eulerFromRotation(parts.rotation);
    record.rotationX = angles.x * kRadiansToDegrees;
    record.rotationY = angles.y * kRadiansToDegrees;
    record.rotationZ = angles.z * kRadiansToDegrees;
    record.scaleX = parts.scale.x;
    record.scaleY = parts.scale.y;
    record.scaleZ = parts.scale.z;
    record.decompositionValid = true;
}

}  // namespace

// Makes sure the cached angles and scales match the matrix, and returns whether they can be used.
// On failure the cached numbers and the flag stay as they were, so the next call tries again. Code
// that writes rotation or scale straight into the matrix must clear decompositionValid, or stale
// numbers are returned here.
bool DisplayObjectObject::decompose3D(lumio::Display3DRecord& record) {
    if (record.decompositionValid) return true;
    lumio::Matrix3DDecomposition parts;
    if (!lumio::matrix3DDecompose(record.matrix, parts)) return false;
    storeDisplay3DDecomposition(record, parts);
    return true;
}

// Builds the matrix from the cached angles and scales and a translation in twips. The valid flag
// is left alone, because the setters change one cached number and then call this, so both sides
// agree. That is why a rotation set to 370 reads back as 370 and not as 10.
void DisplayObjectObject::rebuild3DMatrix(lumio::Display3DRecord& record, const float translation[3]) {
    // Scale, then rotate about x, then y, then z, then translate: M = S·Rx·Ry·Rz·T.
    lumio::Matrix3DValues m{};
    // Each later step is applied ahead of what m already holds, so the calls run from the last
    // factor of the product to the first. Reordering them changes the result.
    lumio::matrix3DTranslation(m, true, translation[0], translation[1], translation[2]);
    lumio::matrix3DPrependRotation(m, lumio::kAxisZ, record.rotationZ * kDegreesToRadians);
    lumio::matrix3DPrependRotation(m, lumio::kAxisY, record.rotationY * kDegreesToRadians);
    lumio::matrix3DPrependRotation(m, lumio::kAxisX, record.rotationX * kDegreesToRadians);
    (void)lumio::matrix3DScaleRows(m, false, static_cast<float>(record.scaleX), static_cast<float>(record.scaleY),
                                   static_cast<float>(record.scaleZ));
    record.matrix = m;
}

// Returns the 3D record, setting it up first for a 2D node, or null when the object has no node.
// Pass true when the matrix is about to be written, since writing through the returned pointer
// marks nothing by itself.
lumio::Display3DRecord* DisplayObjectObject::ensure3D(bool invalidate) {
    lumio::SObject* node = node_.get();
    if (node == nullptr) return nullptr;
    if (!node->is3D()) {
        node->enable3DCache();
        node->set(lumio::SObjectFlag::ScriptControlled);
    }
    if (invalidate) {
        // A change of the 3D transform moves the picture; the content drawn flat stays the same.
        node->invalidate(lumio::bits(lumio::SObjectFlag::Moved));
        node->set(lumio::SObjectFlag::ScriptControlled);
    }
    return node->display3D();
}

// Lets the linked Matrix3D object, if there is one, take over the current matrix. Call it after
// the record has been written; the setters here do so as their last step.
void DisplayObjectObject::refreshLinkedMatrix3D() {
    if (Matrix3DObject* matrix = matrix3D_.get()) matrix->matrix().pull();
}

// Reads from the pointer host for the mouse, from the 3D record if the node has one, and otherwise
// from the 2D state. A missing node reads 0, and so does an angle whose matrix cannot be
// decomposed.
double DisplayObjectObject::getPositionProperty(int32_t id) {
    lumio::SObject* node = node_.get();
    if (node == nullptr) return 0.0;
    if (id == kMouseX || id == kMouseY) {
        // The mouse's stage position in the node's space; the stage origin without a view.
        auto* playerCore = dynamic_cast<lumio::PlayerVmCore*>(core());
        lumio::ScriptPointerHost* pointer = playerCore != nullptr ? playerCore->scriptPointerHost() : nullptr;
        const lumio::SPOINT mouse = pointer != nullptr ? pointer->mouseStagePoint() : lumio::SPOINT{};
        const lumio::SPOINT local = lumio::node_geometry::stageToLocal(*node, mouse);
        // The local point is in twips and the divisor is a double, so 30 twips read as 1.5 pixels.
        return (id == kMouseX ? local.x : local.y) / kTwips;
    }
    lumio::Display3DRecord* record = node->display3D();
    if (record == nullptr) return legacyDisplayPropertyGet(*node, id);
    switch (id) {
        // The division is done in float and then widened, so 2 twips read as the float nearest
        // 0.1, where the 2D path gives the double.
        case kX: return static_cast<double>(record->matrix[12] / 20.0f);
        case kY: return static_cast<double>(record->matrix[13] / 20.0f);
        case kZ: return static_cast<double>(record->matrix[14] / 20.0f);
        case kWidth: return boundsWidthPixels(lumio::node_geometry::boundsInParent(*node));
        case kHeight: return boundsHeightPixels(lumio::node_geometry::boundsInParent(*node));
        case kRotation:
        case kRotationZ: return decompose3D(*record) ? record->rotationZ : 0.0;
        case kRotationX: return decompose3D(*record) ? record->rotationX : 0.0;
        case kRotationY: return decompose3D(*record) ? record->rotationY : 0.0;
        default: return legacyDisplayPropertyGet(*node, id);
    }
}

// Sends a write to the 2D state or to the 3D record. The 3D path first obtains the record, which
// may convert the node and marks it as moved, then updates the matrix, and finally refreshes the
// linked Matrix3D object.
void DisplayObjectObject::setPositionProperty(int32_t id, double value) {
    lumio::SObject* node = node_.get();
    if (node == nullptr) return;
    // z and the 3D rotations make a 2D object 3D; x, y, width, height and rotation never do.
    if (!node->is3D() && !isPropertyOf3DPosition(id)) {
        setLegacyNodeProperty(*node, id, value, propertyStagesOf(core()));
        return;
    }
    lumio::Display3DRecord& record = *ensure3D(true);
    value = propertyNanToZero(value);
    switch (id) {
        // Only a translation element changes, so the cached angles and scales stay valid and the
        // flag is not cleared.
        case kX: record.matrix[12] = propertyFloatSaturated(value * kTwips); break;
        case kY: record.matrix[13] = propertyFloatSaturated(value * kTwips); break;
        case kZ: record.matrix[14] = propertyFloatSaturated(value * kTwips); break;
        case kWidth:
        case kHeight: {
            lumio::Matrix3DDecomposition parts;
            // A matrix that cannot be decomposed keeps its size, and the new value is dropped.
            if (!lumio::matrix3DDecompose(record.matrix, parts)) break;
            const float t[3] = {parts.translation.x, parts.translation.y, parts.translation.z};
            // Measure without the scale, then scale the changed axis to the wanted extent.
            lumio::Matrix3DValues unscaled = parts.rotation;
            unscaled[12] = t[0];
            unscaled[13] = t[1];
            unscaled[14] = t[2];
            // The unscaled matrix goes into the live record for a moment because boundsInParent
            // takes only the node. It has to be replaced before this case ends.
            record.matrix = unscaled;
            const lumio::SRECT bounds = lumio::node_geometry::boundsInParent(*node);
            const double extent = id == kWidth ? boundsWidthPixels(bounds) : boundsHeightPixels(bounds);
            float scale[3] = {parts.scale.x, parts.scale.y, parts.scale.z};
            // If the content measures 50 pixels without scale, a width of 100 gives an x scale of
            // 2, whatever the scale was before. The other axis keeps its scale, and an extent of
            // zero gives 0 instead of a division by zero.
            scale[id == kWidth ? 0 : 1] = extent == 0.0 ? 0.0f : propertyFloatSaturated(value / extent);
            lumio::Matrix3DValues scaled = parts.rotation;
            (void)lumio::matrix3DScaleRows(scaled, false, scale[0], scale[1], scale[2]);
            scaled[12] = t[0];
            scaled[13] = t[1];
            scaled[14] = t[2];
            record.matrix = scaled;
            // The matrix was written directly here, so the next read has to decompose it again.
            record.decompositionValid = false;
            break;
        }
        case kRotation:
        case kRotationX:
        case kRotationY:
        case kRotationZ: {
            float t[3] = {0.0f, 0.0f, 0.0f};
            // A singular matrix drops the new angle and keeps the cached ones around the origin.
            if (decompose3D(record)) {
                t[0] = record.matrix[12];
                t[1] = record.matrix[13];
                t[2] = record.matrix[14];
                // One cached angle is replaced and the other two stay exactly as they were, so
                // repeated assignments do not pass them through the matrix and back.
                double& angle = id == kRotationX ? record.rotationX : id == kRotationY ? record.rotationY : record.rotationZ;
                angle = value;
            }
            rebuild3DMatrix(record, t);
            break;
        }
        default: setLegacyNodeProperty(*node, id, value, propertyStagesOf(core())); break;
    }
    refreshLinkedMatrix3D();
}

// Scales are factors here, so the percentages of the 2D state are divided by 100. A 2D node reads
// 1 for scaleZ, and a 3D matrix that cannot be decomposed reads 1 for each scale.
double DisplayObjectObject::getScaleProperty(int32_t id) {
    lumio::SObject* node = node_.get();
    if (node == nullptr) return 0.0;
    lumio::Display3DRecord* record = node->display3D();
    if (record != nullptr && isScalePropertyId(id)) {
        if (!decompose3D(*record)) return 1.0;
        return id == kScaleX ? record->scaleX : id == kScaleY ? record->scaleY : record->scaleZ;
    }
    if (id == kScaleZ) return 1.0;
    return legacyDisplayPropertyGet(*node, id) / 100.0;
}

void DisplayObjectObject::setScaleProperty(int32_t id, double value) {
    lumio::SObject* node = node_.get();
    if (node == nullptr) return;
    // Assigning scaleZ makes a 2D node 3D, even with the value 1; scaleX and scaleY leave it 2D.
    if (id == kScaleZ) (void)ensure3D(true);
    if (!node->is3D() || !isScalePropertyId(id)) {
        setLegacyNodeProperty(*node, id, value * 100.0, propertyStagesOf(core()));
        return;
    }
    lumio::Display3DRecord& record = *ensure3D(true);
    value = propertyNanToZero(value);
    // Zero and tiny values of either sign all become the same positive scale. A NaN has just been
    // turned into zero, so it ends up here too.
    if (value > -kSmallestScale && value < kSmallestScale) value = kSmallestScale;
    float t[3] = {0.0f, 0.0f, 0.0f};
    // If the decomposition fails, the new scale is dropped and the matrix is rebuilt from the
    // cached numbers around the origin, as for the angles.
    if (decompose3D(record)) {
        t[0] = record.matrix[12];
        t[1] = record.matrix[13];
        t[2] = record.matrix[14];
        double& scale = id == kScaleX ? record.scaleX : id == kScaleY ? record.scaleY : record.scaleZ;
        // The cache holds doubles, but the value is rounded to float first so that a read matches
        // what the matrix gets: 0.1 reads back as the float nearest 0.1.
        scale = propertyFloatSaturated(value);
    }
    rebuild3DMatrix(record, t);
    refreshLinkedMatrix3D();
}

// Booleans travel as 1 and 0 through the 2D state, also for a 3D node. Without a node the result
// is false.
bool DisplayObjectObject::getBooleanProperty(int32_t id) {
    lumio::SObject* node = node_.get();
    return node != nullptr && legacyDisplayPropertyGet(*node, id) != 0.0;
}

void DisplayObjectObject::setBooleanProperty(int32_t id, bool value) {
    if (lumio::SObject* node = node_.get()) setLegacyNodeProperty(*node, id, value ? 1.0 : 0.0, propertyStagesOf(core()));
}

}  // namespace vexcore

namespace lumio {

// Writes by property number with only a node at hand. The value goes to the 2D state in its own
// units, so a scale of 100 is full size, and the 3D record is not touched.
void PlayerVmCore::setNodeDisplayProperty(SObject& node, int32_t number, double value) {
    vexcore::DisplayObjectObject::setLegacyNodeProperty(node, number, value, vexcore::propertyStagesOf(this));
}

}  // namespace lumio
