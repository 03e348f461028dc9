/*
 * Links the fields bound to one name through a pointer in each field, so the table stores just the
 * chain's head for a name.
 */
#include "player/core/EditTextTable.h"

#include "platform/gc/SystemAlloc.h"
#include "base/text/CText.h"

namespace lumio {

void EditTextTable::setHead(const char* name, VariableBoundField* field) {
    // The table keeps its own copy of the name; a replaced entry gives up its old copy.
    char* key = stringDuplicate(name);
    if (key == nullptr) return;
    // A false answer leaves the copy with this method, which frees it.
    if (!insert(key, reinterpret_cast<uintptr_t>(field))) pelgc::systemFree(key);
}

void EditTextTable::bind(const char* name, VariableBoundField* field) {
    if (name == nullptr) return;
    // The old head is read before setHead replaces it: binding A, then B gives the chain B, A.
    field->nextBoundField = firstField(name);
    setHead(name, field);
}

void EditTextTable::unbind(const char* name, VariableBoundField* field) {
    if (name == nullptr) return;
    VariableBoundField* head = firstField(name);
    if (head == field) {
        if (field->nextBoundField == nullptr) {
            remove(name);
        } else {
            setHead(name, field->nextBoundField);
        }
    } else {
        for (VariableBoundField* link = head; link != nullptr; link = link->nextBoundField) {
            if (link->nextBoundField == field) {
                link->nextBoundField = field->nextBoundField;
                break;
            }
        }
    }
    // Cleared last, because the steps above still read this link to join the chain around the
    // field.
    field->nextBoundField = nullptr;
}

VariableBoundField* EditTextTable::firstField(const char* name) const {
    uintptr_t head = 0;
    return lookup(name, &head) ? reinterpret_cast<VariableBoundField*>(head) : nullptr;
}

}  // namespace lumio
