/*
 * Keeps a text node's glyph selection in a record that is made by the first write that needs it.
 * Writers go through ensureTextSelection and then mark the node dirty; the query reads the
 * auxiliary data as it stands, so asking allocates nothing.
 */
#include "display/list/NodeTextSelection.h"

#include <memory>

#include "display/list/SObject.h"
#include "display/list/TextSelection.h"

namespace lumio {

namespace {

void redrawSelection(SObject& node) { node.invalidate(bits(SObjectFlag::Dirty)); }

}  // namespace

TextSelection* ensureTextSelection(SObject& node, int32_t glyphCount) {
    // Checked before the auxiliary data is touched, so a refused count does not move the node off
    // the shared record.
    if (glyphCount < 0) return nullptr;
    std::unique_ptr<TextSelection>& record = node.ensureOwnAuxiliaryData().textSelection;
    if (record == nullptr) record = std::make_unique<TextSelection>();
    return record->ensure(glyphCount) ? record.get() : nullptr;
}

void setTextSelectColor(SObject& node, int32_t glyphCount, int32_t color) {
    TextSelection* selection = ensureTextSelection(node, glyphCount);
    if (selection == nullptr) return;
    selection->color = color;
    redrawSelection(node);
}

void setTextSelected(SObject& node, int32_t glyphCount, int32_t first, int32_t last, bool selected) {
    // Clearing a node that never had a selection changes nothing: no record is made for it.
    if (!selected && node.auxiliary().textSelection == nullptr) return;
    TextSelection* selection = ensureTextSelection(node, glyphCount);
    if (selection != nullptr && selection->setSelected(first, last, selected)) redrawSelection(node);
}

bool isTextSelected(const SObject& node, int32_t first, int32_t last) {
    const TextSelection* selection = node.auxiliary().textSelection.get();
    return selection != nullptr && selection->isSelected(first, last);
}

}  // namespace lumio
