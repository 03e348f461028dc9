#pragma once

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"

namespace lumio {

class LegacyRuntime;
class ScriptObject;
class SObject;

// What a legacy TextField object holds: the node it shows and the legacy style sheet the field shows
// its text through. The field's engine keeps the style holder it looks styles up with: the holder finds
// the sheet through the node's object each time (none once that object has gone) and looks styles up
// in the sheet's "_styles" object, whose entries are legacy TextFormat objects.
class LegacyTextFieldRecord final : public pelgc::GCObject {
public:
    [[nodiscard]] static LegacyTextFieldRecord* create(LegacyRuntime& runtime, SObject& node);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] SObject* node() const { return node_.get(); }
    [[nodiscard]] ScriptObject* styleSheet() const { return styleSheet_.get(); }
    // Stores the sheet (null clears it) and attaches a holder to the field's engine, or detaches it:
    // the field's text is styled again.
    void setStyleSheet(ScriptObject* sheet);

private:
    LegacyTextFieldRecord(LegacyRuntime& runtime, SObject& node) : runtime_(runtime), node_(&node) {}

    LegacyRuntime& runtime_;
    pelgc::GCMember<SObject> node_;
    pelgc::GCMember<ScriptObject> styleSheet_;
};

// The record of a legacy TextField object; null for other objects and for a TextField made by its
// constructor, which shows no node.
[[nodiscard]] LegacyTextFieldRecord* legacyTextFieldRecordOf(const ScriptObject* object);

}  // namespace lumio
