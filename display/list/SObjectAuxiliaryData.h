#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/geom/BlendMode.h"
#include "base/geom/ColorTransform.h"
#include "base/geom/SRECT.h"
#include "display/list/NodeVideoState.h"
#include "display/list/TextSelection.h"
#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"
#include "platform/gc/RCObject.h"

namespace lumio {

class BitmapRef;
class SObject;

// The rarely used attributes of a display node. Every node starts on its host's shared default record
// (read only) and gets a record of its own on the first write of one of these fields.
class SObjectAuxiliaryData : public pelgc::GCObject {
public:
    static constexpr int32_t kNoTabIndex = -1;
    static constexpr uint8_t kNormalBlendMode = static_cast<uint8_t>(BlendMode::Normal);
    static constexpr int32_t kFocusRectNotSet = 2;

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // For a masked node its mask, for a mask node the node it masks.
    pelgc::GCMember<SObject> maskPartner;
    int32_t tabIndex = kNoTabIndex;
    ColorTransform colorTransform;
    SRECT scale9Grid;
    uint16_t videoFrame = 0;
    uint16_t clipDepth = 0;  // the clip depth of a mask placed by a timeline, 0 when none
    uint8_t blendMode = kNormalBlendMode;
    uint16_t ratio = 0;      // the morph ratio from the placement
    int32_t focusFlags = kFocusRectNotSet;
    // The legacy boolean properties written for the node (LegacyBooleanProperty.h): one bit per
    // property that has a value, and the values.
    uint8_t legacyBooleansSet = 0;
    uint8_t legacyBooleanValues = 0;
    // What lies under the node while it is dragged: the slash-syntax path of the named timeline under
    // the pointer (empty when none), and the script object of the node under the pointer (held counted).
    std::string dropTargetName;
    pelgc::GCMember<pelgc::RCObject> dropTarget;
    // A legacy button's hit-test state: the parentless root of the nodes of its hit records.
    pelgc::GCMember<SObject> buttonHitState;
    // The selected glyphs of a static text node and their highlight colour; null until selected.
    std::unique_ptr<TextSelection> textSelection;
    // An embedded video node's decoding and the picture it shows; null until it shows a frame.
    std::unique_ptr<NodeVideoState> videoStream;
    std::shared_ptr<BitmapRef> videoPicture;
};

}  // namespace lumio
