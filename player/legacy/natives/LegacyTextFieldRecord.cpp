/*
 * Ties a legacy TextField object to its node and lets the field's text engine fetch styles from a
 * script style sheet. Setting a sheet stores it in the traced record and gives the engine a
 * holder. When the engine asks for a selector, the holder goes from the node to its script object,
 * to that object's record, to the sheet, and copies the style found there. The runtime methods at
 * the end are the entry points that take only a node.
 */
#include "player/legacy/natives/LegacyTextFieldRecord.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "display/list/SObject.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyTextFormatNatives.h"
#include "text/classic/RichEdit.h"
#include "text/classic/StyleSheetImpl.h"
#include "text/classic/TextFormatRecord.h"

namespace lumio {

namespace text_field_record {

// An object's own value of a property, read without running accessors: the engine asks while it
// imports text, where script code must not run.
ScriptObject* ownObjectProperty(LegacyRuntime& runtime, ScriptObject& object, const char* name) {
    // A name the object does not hold itself gives null, as does a slot whose value is no object.
    ScriptVariable* slot = object.findSlotExact(runtime.internName(name));
    return slot != nullptr ? NativeCallRecord::objectOfValue(slot->value.unwrapped()) : nullptr;
}

// The style holder of a field's engine: the engine keeps it, so that it outlives the field's object
// however the collector orders them, and it reaches the sheet through the node.
class NodeStyleHolder final : public classic::StyleSheetImpl {
public:
    NodeStyleHolder(LegacyRuntime& runtime, SObject& node) : runtime_(runtime), node_(node) {}
    [[nodiscard]] std::optional<classic::TextFormatRecord> lookup(std::string_view selector) override;

private:
    LegacyRuntime& runtime_;
    SObject& node_;
};

std::optional<classic::TextFormatRecord> NodeStyleHolder::lookup(std::string_view selector) {
    // The sheet is fetched anew on each lookup, so a replaced sheet takes effect without a new
    // holder. A break anywhere along the chain means no style, and the result is a copy that does
    // not depend on the script object's lifetime.
    ScriptObject* sheet = runtime_.textFieldStyleSheet(node_);
    if (sheet == nullptr || sheet->kind() != ScriptObjectKind::kStyleSheet) return std::nullopt;
    ScriptObject* styles = ownObjectProperty(runtime_, *sheet, "_styles");
    if (styles == nullptr) return std::nullopt;
    const std::string name(selector);
    const classic::TextFormatRecord* style = legacyTextFormatOf(ownObjectProperty(runtime_, *styles, name.c_str()));
    if (style == nullptr) return std::nullopt;
    return *style;
}

}  // namespace text_field_record

LegacyTextFieldRecord* LegacyTextFieldRecord::create(LegacyRuntime& runtime, SObject& node) {
    return new (&runtime.gc()) LegacyTextFieldRecord(runtime, node);
}

bool LegacyTextFieldRecord::trace(pelgc::GC* gc, std::size_t) {
    node_.trace(gc);
    styleSheet_.trace(gc);
    return false;
}

void LegacyTextFieldRecord::setStyleSheet(ScriptObject* sheet) {
    // Stored before the engine is touched, because the holder reads the sheet back through this
    // record: a lookup made while the engine adopts the holder must already find the new one. It
    // also stays stored when the node has no engine.
    styleSheet_ = sheet;
    SObject* shown = node_.get();
    classic::RichEdit* engine = shown != nullptr ? runtime_.textFieldEngine(*shown) : nullptr;
    if (engine == nullptr) return;
    if (sheet != nullptr) {
        engine->adoptStyleSheet(std::make_unique<text_field_record::NodeStyleHolder>(runtime_, *shown));
    } else {
        engine->setStyleSheet(nullptr);
    }
    shown->invalidate(bits(SObjectFlag::Dirty));
}

LegacyTextFieldRecord* legacyTextFieldRecordOf(const ScriptObject* object) {
    if (object == nullptr || object->kind() != ScriptObjectKind::kTextField) return nullptr;
    return static_cast<LegacyTextFieldRecord*>(object->getNativeData());
}

ScriptObject* LegacyRuntime::textFieldStyleSheet(SObject& node) {
    // The cast gives null for a node with no script object or with one of another class, and the
    // record lookup accepts null.
    const LegacyTextFieldRecord* record = legacyTextFieldRecordOf(dynamic_cast<ScriptObject*>(node.scriptObject()));
    return record != nullptr ? record->styleSheet() : nullptr;
}

void LegacyRuntime::reformatTextField(SObject& node) {
    if (classic::RichEdit* engine = textFieldEngine(node)) engine->reapplyStyleSheet();
}

}  // namespace lumio
