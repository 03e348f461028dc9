#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/geom/MATRIX.h"
#include "base/geom/SRECT.h"
#include "display/list/LegacyBooleans.h"
#include "display/list/SObjectAuxiliaryData.h"
#include "display/list/SObjectFlags.h"
#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"
#include "platform/gc/RCObject.h"

namespace lumio {

class NodeHost;
class NodeTimeline;
struct Display3DRecord;
struct NodeRenderingState;
struct CharacterRecord;
class NodeDrawing;

// One node of a stage's display tree. Children form a singly linked list in depth order for timeline
// children; script insertion positions by index and may leave any order. The node is collected and
// finalized: teardown runs once, from the timeline's removal; the destructor only marks it done.
class NodeTextContent;

class SObject : public pelgc::GCObject {
public:
    // The kind of a node without a character.
    static constexpr int32_t kNoCharacter = -1;
    // The kinds of the characters the display tree tells its nodes apart by (the dictionary's codes).
    static constexpr int32_t kButtonKind = 2;
    static constexpr int32_t kSpriteKind = 6;
    static constexpr int32_t kEditTextKind = 9;
    static constexpr int32_t kVideoKind = 10;
    static constexpr int32_t kTextLineKind = 14;
    static constexpr int32_t kLoadedMovieRootKind = 97;
    // A movie clip's kind: a sprite's, or a loaded movie's root.
    [[nodiscard]] static constexpr bool isClipKind(int32_t kind) {
        return kind == kSpriteKind || kind == kLoadedMovieRootKind;
    }
    // The LMV version a node without a timeline answers.
    static constexpr int32_t kVersionWithoutTimeline = 44;
    static constexpr double kDefaultScale = 100.0;

    // A node with every field at its default, on the host's shared auxiliary record.
    [[nodiscard]] static SObject* create(NodeHost& host);
    ~SObject() override;
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // The tree.
    [[nodiscard]] SObject* parent() const { return parent_; }
    [[nodiscard]] SObject* nextSibling() const { return nextSibling_; }
    [[nodiscard]] SObject* firstChild() const { return firstChild_; }
    [[nodiscard]] NodeHost& host() const { return *host_; }

    // The character the node shows and its kind (kNoCharacter for none); the movie owns the record.
    void setCharacter(const CharacterRecord* record, int32_t kind);
    // Shows a record made for this node alone (a bitmap a script attached): the node holds it until
    // its teardown or until it shows another character.
    void setOwnCharacter(std::shared_ptr<const CharacterRecord> record, int32_t kind);
    [[nodiscard]] const CharacterRecord* character() const { return character_; }
    [[nodiscard]] int32_t kind() const { return kind_; }

    int32_t depth = 0;
    MATRIX matrix;
    double rotation = 0.0;
    // The angles of the matrix's x and y axes, 16.16 degrees; their difference is the skew.
    int32_t xAxisAngle = 0;
    int32_t yAxisAngle = 0;
    double xScale = kDefaultScale;
    double yScale = kDefaultScale;
    SRECT drawnBounds;
    std::string name;
    // The encoded metadata value of the node's placement, in its movie's data (null when none).
    const uint8_t* placementMetadata = nullptr;
    int32_t placementMetadataLength = 0;
    // The legacy boolean properties scripts set on the node (enabled, useHandCursor, ...).
    LegacyBooleans legacyBooleans;

    [[nodiscard]] uint32_t flags() const { return flags_; }
    [[nodiscard]] bool has(SObjectFlag flag) const { return (flags_ & bits(flag)) != 0; }
    void set(SObjectFlag flag) { flags_ |= bits(flag); }
    void clear(SObjectFlag flag) { flags_ &= ~bits(flag); }
    void setBits(uint32_t mask) { flags_ |= mask; }

    // The timeline that drives the node, and the LMV version of its movie (44 without a timeline).
    void setTimeline(NodeTimeline* timeline);
    [[nodiscard]] NodeTimeline* timeline() const { return timeline_; }
    [[nodiscard]] int32_t lmvVersion() const;

    // The script object bound to the node, held counted.
    void setScriptObject(pelgc::RCObject* object) { scriptObject_ = object; }
    [[nodiscard]] pelgc::RCObject* scriptObject() const { return scriptObject_; }

    // The auxiliary record for reading (the shared default until the node has its own), and for
    // writing: the node's own record, made with the defaults on first use.
    [[nodiscard]] const SObjectAuxiliaryData& auxiliary() const;
    [[nodiscard]] bool hasOwnAuxiliaryData() const { return (aux_.get() != nullptr) && !auxIsShared_; }
    SObjectAuxiliaryData& ensureOwnAuxiliaryData();

    // Setters of auxiliary fields: each compares first and changes (and allocates) nothing when the
    // value is the same; none marks the node dirty unless it says so.
    void setColorTransform(const ColorTransform& transform);
    void setBlendMode(uint8_t mode);
    void setClipDepth(uint16_t depth);
    void setRatio(uint16_t ratio);
    void setScale9Grid(const SRECT& grid);
    void setTabIndex(int32_t index);
    void clearTabIndex() { setTabIndex(SObjectAuxiliaryData::kNoTabIndex); }
    // Takes -1, 0 or 1; reads back -1 while not set.
    void setFocusRect(int32_t setting);
    [[nodiscard]] int32_t focusRect() const;
    void setForceSmoothing(bool on);
    // Masks the node with mask (null unmasks it), stealing the mask from a node it masked before;
    // false when the mask is the node itself. Both sides are marked for a subtree redraw.
    bool setMask(SObject* mask);
    [[nodiscard]] SObject* maskPartner() const { return auxiliary().maskPartner; }
    // The drop target a drag found under the node (see SObjectAuxiliaryData).
    void setDropTargetName(const std::string& path);
    void setDropTarget(pelgc::RCObject* object);
    // A legacy button's hit-test state: a parentless subtree built once from its hit records, which
    // the pointer walk tests in the button's place. Setting one tears down the one before; the
    // button's teardown tears it down. Null for every other node.
    void setButtonHitState(SObject* state);
    [[nodiscard]] SObject* buttonHitState() const { return auxiliary().buttonHitState.get(); }

    // Change flags: ORs bits into the flags and marks the path to the root as holding a change.
    void invalidate(uint32_t changeBits);
    // The node's text content changed: marks it dirty, and lets the GPU walk try meshing its glyph
    // outlines as a clip again.
    void textContentChanged();
    // Sets childChanged on every ancestor up to the first that already carries it; a change under a
    // mask reaches the node it masks when that node draws from a bitmap cache.
    void propagateChange();
    // What the node and its subtree drew last goes from the stage: their device bounds are handed to
    // the host to repaint (a node leaving the tree).
    void invalidateDrawnArea();
    // Whether the node draws from a bitmap cache of its own (a cached node repaints when its mask
    // changes).
    [[nodiscard]] bool needsBitmapCache() const { return cachesAsBitmap; }
    bool cachesAsBitmap = false;

    // How scripts asked the node to be drawn (bitmap cache, 3D, projection); null until first asked.
    [[nodiscard]] NodeRenderingState* renderingState() const { return rendering_.get(); }
    NodeRenderingState& ensureRenderingState();
    // The node's 3D record, null while the node is 2D.
    [[nodiscard]] Display3DRecord* display3D() const;
    [[nodiscard]] bool is3D() const { return display3D() != nullptr; }
    // Makes a 2D node 3D: its 2D matrix moves into the new 3D record and becomes the identity of the
    // node's form; the cache target gets the 3D reason, the node is marked changed and the host hears
    // of cached content. Nothing for a node that is 3D already.
    void enable3DCache();
    // Drops the 3D record and the 3D reason; the 2D matrix stays as it is.
    void drop3D();

    // What scripts drew into the node through its Graphics object: null until first drawn into;
    // ensureGraphics gives the node an empty drawing when it has none.
    [[nodiscard]] NodeDrawing* graphics() const { return drawing_.get(); }
    NodeDrawing& ensureGraphics();

    // The text a text field node shows (its engine's drawing side), null for other nodes. Not owned.
    [[nodiscard]] NodeTextContent* textContent() const { return textContent_; }
    void setTextContent(NodeTextContent* content) { textContent_ = content; }
    // Makes the node show content it owns from now on (a legacy movie's field engine, which no script
    // object holds); it goes with the node's teardown.
    void adoptTextContent(std::unique_ptr<NodeTextContent> content);
    // The platform's text input shows a selection in the node's text field: begin..end, in the mode
    // the focus and the display's selection setting (0 or 1) give: a focused field shows it in the
    // setting's mode, an unfocused one in mode 2 under setting 1 and hides it (mode 3) under 0. The
    // node is drawn again whenever its text draws the selection (NodeTextContent::showSelection).
    // Nothing for a node without text.
    void setEditTextSelection(int64_t begin, int64_t end, bool focused, int32_t selectionSetting);

    // Frees what the node holds and unlinks it; runs once, later calls return at once.
    void teardown();
    [[nodiscard]] bool finalized() const { return finalized_; }

private:
    friend class ChildList;
    friend class ChildIndex;
    friend class Placement;
    friend class FrameRebuild;

    explicit SObject(NodeHost& host);

    NodeHost* host_;
    bool finalized_ = false;
    int32_t kind_ = 0;
    uint32_t flags_ = 0;
    const CharacterRecord* character_ = nullptr;
    std::shared_ptr<const CharacterRecord> ownCharacter_;
    pelgc::GCMember<SObject> parent_;
    pelgc::GCMember<SObject> nextSibling_;
    pelgc::GCMember<SObject> firstChild_;
    pelgc::GCMember<NodeTimeline> timeline_;
    pelgc::GCMember<pelgc::RCObject> scriptObject_;
    // The shared default record while auxIsShared_ is set, else the node's own.
    pelgc::GCMember<SObjectAuxiliaryData> aux_;
    bool auxIsShared_ = true;
    // Children by index, valid while childIndexStale is clear; childCount 0 means not counted. The
    // children are reachable through firstChild_, so the cache holds them untraced.
    std::vector<SObject*> childIndexCache_;
    int64_t childCount_ = 0;
    std::unique_ptr<NodeRenderingState> rendering_;
    std::unique_ptr<NodeDrawing> drawing_;
    NodeTextContent* textContent_ = nullptr;
    std::unique_ptr<NodeTextContent> ownedTextContent_;
};

// Whether ancestor is node itself or lies above it in its tree (node's parent, its parent's parent...).
[[nodiscard]] bool isSelfOrAncestor(const SObject& ancestor, const SObject& node);

}  // namespace lumio
