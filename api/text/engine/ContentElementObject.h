#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "vm/core/AtomMember.h"
#include "api/text/engine/ElementFormatObject.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/String.h"

namespace vexcore {

class VmCore;

// The native record of every lumio.text.engine content element: the block whose content holds it,
// its format, the dispatcher its mouse events are mirrored to, the group it sits in and its
// rotation code (0 "rotate0", 1 "rotate270", 2 "rotate180", 3 "rotate90"). Each kind answers its
// length in text indexes and its raw and display text; a graphic takes one index.
class ContentElementObject : public ScriptObject {
public:
    // The character a graphic stands for in the raw text.
    static constexpr char16_t kGraphicCharacter = 0xFDEF;

    ContentElementObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] virtual int32_t textLength() const { return 0; }
    [[nodiscard]] virtual String* rawText(VmCore& /*core*/) const { return nullptr; }
    [[nodiscard]] virtual String* displayText(VmCore& /*core*/) const { return nullptr; }
    // Sets the element's block (a group also sets its descendants').
    virtual void setTextBlock(ScriptObject* block) { textBlock = block; }

    // The element's first text index in its block: -1 when it is in none.
    [[nodiscard]] int32_t textBlockBeginIndex() const;

    pelgc::GCMember<ScriptObject> textBlock;
    pelgc::GCMember<ElementFormatObject> elementFormat;
    pelgc::GCMember<ScriptObject> eventMirror;
    pelgc::GCMember<ScriptObject> groupElement;
    int32_t textRotation = 0;
    // The script's own value; kept natively so that no script slot of the base lies under the
    // native fields of the element kinds.
    AtomMember userData{kUndefinedAtom};
};

}  // namespace vexcore
