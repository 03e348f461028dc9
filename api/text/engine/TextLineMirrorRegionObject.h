#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

class ContentElementObject;
class TextBlockObject;
class TextLineObject;
class Toplevel;

// The native record of lumio.text.engine::TextLineMirrorRegion: one box of a line over the text of
// an element whose mouse events are mirrored, linked to the element's boxes in the lines before and
// after it.
class TextLineMirrorRegionObject final : public ScriptObject {
public:
    TextLineMirrorRegionObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    pelgc::GCMember<TextLineObject> textLine;
    pelgc::GCMember<TextLineMirrorRegionObject> nextRegion;
    pelgc::GCMember<TextLineMirrorRegionObject> previousRegion;
    pelgc::GCMember<ScriptObject> mirror;
    pelgc::GCMember<ContentElementObject> element;
    // The box in the line's pixels, shared by the regions of every mirror over the same atoms.
    pelgc::GCMember<ScriptObject> bounds;
    // The pointer is over the region.
    bool hovered = false;
};

// Gives a freshly composed line one region per run of adjacent atoms of each element (and each
// enclosing group) that has an event mirror, linked to that element's regions in the previous line.
// Text from visibleEnd on (the spaces hanging at the line's end) takes no region. A line over no
// mirrored text keeps no region vector.
void collectLineMirrorRegions(Toplevel& toplevel, TextBlockObject& block, TextLineObject& line,
                              TextLineObject* previous, int32_t visibleEnd);

}  // namespace vexcore
