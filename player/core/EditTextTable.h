#pragma once

#include "base/containers/StringKeyHashTable.h"

namespace lumio {

// What a classic text field bound to a variable carries for the table: the next field bound to the
// same variable name.
struct VariableBoundField {
    // Polymorphic, so that the player's runtime can tell its own fields from others.
    virtual ~VariableBoundField() = default;
    VariableBoundField* nextBoundField = nullptr;
};

// The player's text fields bound to variables: a variable name (ASCII case ignored, the name copied) to
// the first of the chain of fields bound to it. The fields are not owned.
class EditTextTable : public StringKeyHashTable {
public:
    static constexpr int32_t kBuckets = 15;
    EditTextTable() : StringKeyHashTable(kBuckets, kOwnsKeys) {}

    // Puts the field at the head of its name's chain. A null name does nothing.
    void bind(const char* name, VariableBoundField* field);
    // Takes the field out of its name's chain; the name goes with its last field. A null name does nothing.
    void unbind(const char* name, VariableBoundField* field);
    // The first field bound to the name, or null.
    [[nodiscard]] VariableBoundField* firstField(const char* name) const;

private:
    void setHead(const char* name, VariableBoundField* field);
};

}  // namespace lumio
