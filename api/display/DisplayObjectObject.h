#pragma once

#include <cstddef>
#include <cstdint>

#include "api/geom/Matrix3DOwner.h"
#include "api/geom/PerspectiveOwner.h"
#include "platform/gc/GCMember.h"
#include "platform/gc/GCWeakMember.h"
#include "api/events/EventDispatcherObject.h"
#include "vm/core/AtomMember.h"

namespace lumio {
class FrameStages;
class SObject;
struct Display3DRecord;
}  // namespace lumio

namespace vexcore {

class Matrix3DObject;
class PerspectiveProjectionObject;

// The native object behind lumio.display::DisplayObject and its subclasses: the display-list node the
// object stands for, the values scripts store beside it, and the frame-script operations the
// player's frame queue asks of it (a plain display object has no frame scripts; a MovieClip does).
// It is the owner the Matrix3D and PerspectiveProjection objects linked to the node write through.
class DisplayObjectObject : public EventDispatcherObject, public lumio::Matrix3DOwner, public lumio::PerspectiveOwner {
public:
    // displayFlags bits.
    static constexpr uint32_t kMouseEnabled = 0x01;
    static constexpr uint32_t kMouseChildren = 0x02;
    static constexpr uint32_t kButtonMode = 0x04;
    static constexpr uint32_t kChildrenConstructed = 0x08;
    static constexpr uint32_t kIsMovieClip = 0x10;
    static constexpr uint32_t kPlacedByTimeline = 0x20;
    static constexpr uint32_t kDoubleClickEnabled = 0x40;
    static constexpr uint32_t kNeedsSoftKeyboard = 0x80;
    static constexpr uint32_t kNativeViewHost = 0x100;

    DisplayObjectObject(DispatchTable* vtable, ScriptObject* delegate);
    ~DisplayObjectObject() override;

    // The creation procedure of DisplayObject and of every subclass without a native object of its own.
    static ScriptObject* createInstance(ClassClosure* classObject);
    // The display object behind a script object, or null.
    [[nodiscard]] static DisplayObjectObject* fromObject(ScriptObject* object) {
        return dynamic_cast<DisplayObjectObject*>(object);
    }
    // The display object bound to a node, or null.
    [[nodiscard]] static DisplayObjectObject* ofNode(const lumio::SObject* node);
    // The nearest ancestor (or this object) that is the root of a movie's main timeline or of a loaded
    // movie, or null.
    [[nodiscard]] DisplayObjectObject* timelineRoot() const;

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] lumio::SObject* node() const { return node_.get(); }
    // Binds the object and the node to each other.
    void bindNode(lumio::SObject& node);
    // Parts this object and its node (one the object cannot stand for): both live on, unbound.
    void unbindNode();

    [[nodiscard]] uint32_t displayFlags() const { return displayFlags_; }
    void setDisplayFlag(uint32_t flag, bool on) { displayFlags_ = on ? (displayFlags_ | flag) : (displayFlags_ & ~flag); }

    [[nodiscard]] ScriptObject* metaData() const { return metaData_.get(); }
    void setMetaData(ScriptObject* metadata) { metaData_ = metadata; }

    // The context-menu state of InteractiveObject's script half (the menu and the default edit items).
    // It is kept here, not in script variables: the native objects of InteractiveObject's subclasses
    // extend past this class, where the base's script variables would be placed.
    [[nodiscard]] ScriptObject* contextMenuState() const { return contextMenuState_.get(); }
    void setContextMenuState(ScriptObject* state) { contextMenuState_ = state; }
    // The soft keyboard's area of interest (a rectangle object or null), kept by reference: the
    // object is stored unchanged, never copied or checked.
    [[nodiscard]] ScriptObject* softKeyboardInputAreaOfInterest() const { return softKeyboardArea_.get(); }
    void setSoftKeyboardInputAreaOfInterest(ScriptObject* area) { softKeyboardArea_ = area; }
    [[nodiscard]] Atom accessibilityProperties() const { return accessibilityProperties_.get(); }
    void setAccessibilityProperties(Atom value) { accessibilityProperties_.set(gc(), value); }
    // InteractiveObject's accessibility implementation, kept as stored (here for the same reason).
    [[nodiscard]] Atom accessibilityImplementation() const { return accessibilityImplementation_.get(); }
    void setAccessibilityImplementation(Atom value) { accessibilityImplementation_.set(gc(), value); }
    [[nodiscard]] ScriptObject* blendShader() const { return blendShader_.get(); }
    void setBlendShader(ScriptObject* shader) { blendShader_ = shader; }
    // The filters last assigned, each a copy made when assigned (an Array), or null.
    [[nodiscard]] ScriptObject* filters() const { return filters_.get(); }
    void setFilters(ScriptObject* filters) { filters_ = filters; }
    // The LoaderInfo made on demand for a movie root that no Loader loaded, or null.
    [[nodiscard]] ScriptObject* ownLoaderInfo() const { return loaderInfo_.get(); }
    void setOwnLoaderInfo(ScriptObject* info) { loaderInfo_ = info; }

    // ---- The property paths (DisplayObjectProperties.cpp) ----------------------------------------------
    // Property ids shared with the legacy display-property table.
    enum Property : int32_t {
        kX = 0, kY = 1, kScaleX = 2, kScaleY = 3, kAlpha = 6, kVisible = 7, kWidth = 8, kHeight = 9,
        kRotation = 10, kMouseX = 20, kMouseY = 21, kZ = 22, kRotationX = 23, kRotationY = 24, kRotationZ = 25,
        kScaleZ = 26,
    };
    // Pixels and degrees.
    [[nodiscard]] double getPositionProperty(int32_t id);
    void setPositionProperty(int32_t id, double value);
    // Factors (1.0 is 100 %).
    [[nodiscard]] double getScaleProperty(int32_t id);
    void setScaleProperty(int32_t id, double value);
    [[nodiscard]] bool getBooleanProperty(int32_t id);
    void setBooleanProperty(int32_t id, bool value);
    // The setter of a 2D node's display properties by their legacy numbers (x, y, the scales, alpha,
    // visibility, width, height and rotation in the legacy units: pixels, percent, degrees); the
    // player's display-property setter reaches nodes through it, and so do these natives. Hiding a node
    // takes the focus off it on stages (null: the node's player has none).
    static void setLegacyNodeProperty(lumio::SObject& node, int32_t number, double value, lumio::FrameStages* stages);
    // Makes the node 3D when it is not; with invalidate marks it changed and script controlled. The
    // node's 3D record, or null without a node.
    lumio::Display3DRecord* ensure3D(bool invalidate);
    // After the node's 3D matrix changed: a linked Matrix3D takes the new values.
    void refreshLinkedMatrix3D();

    // ---- Linked geometry objects --------------------------------------------------------------------------
    // The Matrix3D linked to the node, or null.
    [[nodiscard]] Matrix3DObject* linkedMatrix3D() const { return matrix3D_.get(); }
    // Links matrix to the node (null unlinks the current one, which keeps its values).
    void linkMatrix3D(Matrix3DObject* matrix);
    // Links a PerspectiveProjection to the node; a projection linked before keeps its values, unlinked.
    void linkPerspective(PerspectiveProjectionObject* projection);

    // Matrix3DOwner.
    [[nodiscard]] lumio::Matrix3DValues* ownerMatrix3D() override;
    void ownerMatrix3DChanged() override;
    // PerspectiveOwner.
    [[nodiscard]] lumio::PerspectiveProjectionRecord* ownerPerspective() override;
    void ownerPerspectiveChanging() override;
    [[nodiscard]] lumio::SRECT ownerStageRect() const override;
    [[nodiscard]] int32_t ownerScaleFactor() const override { return 1; }
    [[nodiscard]] lumio::MATRIX ownerDeviceMatrix() const override { return lumio::MATRIX{}; }

    // The content of a Loader among the object's children arrived, of that natural size in pixels
    // (nothing by default; a text field places the image the Loader shows).
    virtual void childContentArrived(DisplayObjectObject& loader, double width, double height) {
        (void)loader, (void)width, (void)height;
    }

    // Whether the object runs frame scripts at all (a MovieClip).
    [[nodiscard]] virtual bool takesFrameScripts() const { return false; }
    [[nodiscard]] virtual bool hasFrameScript(int32_t /*frame*/) const { return false; }
    // Runs the frame script of the node's current frame, when there is one.
    virtual void runCurrentFrameScript() {}

private:
    // Rebuilds the 3D matrix from the record's cached angles and scales around translation.
    void rebuild3DMatrix(lumio::Display3DRecord& record, const float translation[3]);
    // Refreshes the record's decomposition cache; false for a singular matrix.
    bool decompose3D(lumio::Display3DRecord& record);

    // Nodes are not counted; the glue that includes this header sees SObject only declared.
    pelgc::GCMember<lumio::SObject, pelgc::MemberCounting::kNever> node_;
    uint32_t displayFlags_ = kMouseEnabled | kMouseChildren;
    pelgc::GCMember<ScriptObject> metaData_;
    pelgc::GCMember<ScriptObject> contextMenuState_;
    pelgc::GCMember<ScriptObject> softKeyboardArea_;
    AtomMember accessibilityProperties_;
    AtomMember accessibilityImplementation_;
    pelgc::GCMember<ScriptObject> blendShader_;
    pelgc::GCMember<ScriptObject> filters_;
    pelgc::GCMember<ScriptObject> loaderInfo_;
    pelgc::GCMember<Matrix3DObject> matrix3D_;
    pelgc::GCWeakMember<PerspectiveProjectionObject> perspective_;
};

}  // namespace vexcore
