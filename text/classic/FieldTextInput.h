#pragma once

#include <cstdint>

namespace lumio::classic {

class RichEdit;

// The platform's text input while it edits a field (its input method composing the field's marked
// text), as a press on the field reaches it. Each call names the pressed field: an input editing
// another field, or none, ignores it.
class FieldTextInput {
public:
    virtual ~FieldTextInput() = default;
    // A press inside the composition moved the field's selection to [start, start + length): the
    // input's selection inside its marked text follows.
    virtual void setCompositionSelection(RichEdit& field, int64_t start, int64_t length) = 0;
    // A press outside the composition: the input ends it, committing the marked text as final text
    // (its "textInput" may still cancel it). Returns whether a composition was committed.
    virtual bool finishComposition(RichEdit& field) = 0;
};

}  // namespace lumio::classic
