#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"
#include "text/classic/StyleSheetImpl.h"

namespace lumio {

class LegacyRuntime;
class ScriptObject;
class SObject;

// What a legacy TextField object holds: the node it shows and the field's style holder, the engine's
// handle on the legacy style sheet the field shows its text through. The holder looks styles up in the
// sheet's "_styles" object, whose entries are legacy TextFormat objects.
class LegacyTextFieldRecord final : public pelgc::GCObject {
public:
    [[nodiscard]] static LegacyTextFieldRecord* create(LegacyRuntime& runtime, SObject& node);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    [[nodiscard]] SObject* node() const { return node_.get(); }
    [[nodiscard]] ScriptObject* styleSheet() const { return styleSheet_.get(); }
    // Stores the sheet (null clears it) and attaches it to the field's engine, or detaches it: the
    // field's text is styled again.
    void setStyleSheet(ScriptObject* sheet);

private:
    class StyleHolder final : public classic::StyleSheetImpl {
    public:
        explicit StyleHolder(LegacyTextFieldRecord& record) : record_(record) {}
        [[nodiscard]] std::optional<classic::TextFormatRecord> lookup(std::string_view selector) override;

    private:
        LegacyTextFieldRecord& record_;
    };

    LegacyTextFieldRecord(LegacyRuntime& runtime, SObject& node) : runtime_(runtime), node_(&node) {}

    LegacyRuntime& runtime_;
    pelgc::GCMember<SObject> node_;
    pelgc::GCMember<ScriptObject> styleSheet_;
    // Made with the first sheet and kept while the record lives (the engine points at it).
    std::unique_ptr<StyleHolder> holder_;
};

// The record of a legacy TextField object; null for other objects and for a TextField made by its
// constructor, which shows no node.
[[nodiscard]] LegacyTextFieldRecord* legacyTextFieldRecordOf(const ScriptObject* object);

}  // namespace lumio
