// The key binding table and the command table of text fields.
#include "text/classic/FieldKeyCommands.h"

#include <array>

#include "text/classic/RichEdit.h"

namespace lumio::classic {

namespace {

struct FieldKeyBinding {
    uint16_t keyId;
    uint8_t modifiers;
    std::string_view command;
};

constexpr std::array kFieldKeyBindings = {
    FieldKeyBinding{32, 0, "InsertSpace"}, FieldKeyBinding{32, 4, "InsertSpace"},
    FieldKeyBinding{13, 0, "InsertNewline"}, FieldKeyBinding{7, 0, "Clear"}, FieldKeyBinding{5, 0, "ToggleInsert"},
    FieldKeyBinding{9, 0, "Cut"}, FieldKeyBinding{10, 0, "Copy"}, FieldKeyBinding{11, 0, "Paste"},
    FieldKeyBinding{12, 0, "SelectAll"}, FieldKeyBinding{6, 0, "ForwardDelete"}, FieldKeyBinding{6, 4, "ForwardDelete"},
    FieldKeyBinding{8, 0, "BackwardDelete"}, FieldKeyBinding{8, 4, "BackwardDelete"}, FieldKeyBinding{1, 0, "MoveLeft"},
    FieldKeyBinding{1, 4, "MoveLeftAndModifySelection"}, FieldKeyBinding{2, 0, "MoveRight"},
    FieldKeyBinding{2, 4, "MoveRightAndModifySelection"}, FieldKeyBinding{14, 0, "MoveUp"},
    FieldKeyBinding{14, 4, "MoveUpAndModifySelection"}, FieldKeyBinding{15, 0, "MoveDown"},
    FieldKeyBinding{15, 4, "MoveDownAndModifySelection"}, FieldKeyBinding{16, 0, "MoveUpByPageAndModifyCaret"},
    FieldKeyBinding{17, 0, "MoveDownByPageAndModifyCaret"}, FieldKeyBinding{16, 4, "MovePageUpAndModifySelection"},
    FieldKeyBinding{17, 4, "MovePageDownAndModifySelection"}, FieldKeyBinding{32, 2, "InsertNonBreakingSpace"},
    FieldKeyBinding{32, 6, "InsertNonBreakingSpace"}, FieldKeyBinding{6, 2, "DeleteWordForward"},
    FieldKeyBinding{8, 2, "DeleteWordBackward"}, FieldKeyBinding{1, 2, "MoveWordLeft"},
    FieldKeyBinding{1, 6, "MoveWordLeftAndModifySelection"}, FieldKeyBinding{2, 2, "MoveWordRight"},
    FieldKeyBinding{2, 6, "MoveWordRightAndModifySelection"}, FieldKeyBinding{1, 8, "MoveToBeginningOfLine"},
    FieldKeyBinding{1, 12, "MoveToBeginningOfLineAndModifySelection"}, FieldKeyBinding{2, 8, "MoveToEndOfLine"},
    FieldKeyBinding{2, 12, "MoveToEndOfLineAndModifySelection"}, FieldKeyBinding{1, 1, "MoveToBeginningOfLine"},
    FieldKeyBinding{1, 5, "MoveToBeginningOfLineAndModifySelection"}, FieldKeyBinding{2, 1, "MoveToEndOfLine"},
    FieldKeyBinding{2, 5, "MoveToEndOfLineAndModifySelection"},
    FieldKeyBinding{14, 2, "MoveBackwardAndToBeginningOfParagraph"},
    FieldKeyBinding{14, 6, "MoveToBeginningOfParagraphAndModifySelection"},
    FieldKeyBinding{15, 2, "MoveForwardAndToEndOfParagraph"},
    FieldKeyBinding{15, 6, "MoveToEndOfParagraphAndModifySelection"}, FieldKeyBinding{14, 8, "MoveToBeginningOfDocument"},
    FieldKeyBinding{14, 12, "MoveToBeginningOfDocumentAndModifySelection"},
    FieldKeyBinding{15, 8, "MoveToEndOfDocument"}, FieldKeyBinding{15, 12, "MoveToEndOfDocumentAndModifySelection"},
    FieldKeyBinding{3, 0, "MoveToBeginningOfDocument"},
    FieldKeyBinding{3, 4, "MoveToBeginningOfDocumentAndModifySelection"}, FieldKeyBinding{4, 0, "MoveToEndOfDocument"},
    FieldKeyBinding{4, 4, "MoveToEndOfDocumentAndModifySelection"},
};

enum class Enabled { kEditable, kSelectable, kEditableWithSelection };

struct FieldCommand {
    std::string_view name;
    Enabled enabled;
    // False when the command is not handled.
    bool (*run)(RichEdit& field);
};

bool selectionEmpty(const RichEdit& field) { return field.selectionBegin() == field.selectionEnd(); }

template <void (RichEdit::*Move)(bool, bool), bool First, bool Second>
bool moveCommand(RichEdit& field) {
    (field.*Move)(First, Second);
    return true;
}

template <void (RichEdit::*Move)(bool), bool Extend>
bool moveOneCommand(RichEdit& field) {
    (field.*Move)(Extend);
    return true;
}

template <void (RichEdit::*Action)()>
bool plainCommand(RichEdit& field) {
    (field.*Action)();
    return true;
}

constexpr std::array kFieldCommands = {
    FieldCommand{"InsertSpace", Enabled::kEditable, [](RichEdit& f) { return f.insertTypedChar(32); }},
    FieldCommand{"InsertNonBreakingSpace", Enabled::kEditable, [](RichEdit& f) { return f.insertTypedChar(160); }},
    FieldCommand{"InsertNewline", Enabled::kEditable,
                 [](RichEdit& f) { return f.hasFlag(RichEdit::kMultiline) && f.insertTypedChar(10); }},
    FieldCommand{"Clear", Enabled::kEditableWithSelection, &plainCommand<&RichEdit::deleteSelection>},
    FieldCommand{"ToggleInsert", Enabled::kEditable,
                 [](RichEdit& f) {
                     f.setOverwrite(f.insertMode());
                     return false;
                 }},
    FieldCommand{"SelectAll", Enabled::kSelectable, &plainCommand<&RichEdit::selectAll>},
    FieldCommand{"ForwardDelete", Enabled::kEditable, &plainCommand<&RichEdit::deleteForward>},
    FieldCommand{"BackwardDelete", Enabled::kEditable, &plainCommand<&RichEdit::deleteBackward>},
    FieldCommand{"DeleteWordForward", Enabled::kEditable, &plainCommand<&RichEdit::deleteWordForward>},
    FieldCommand{"DeleteWordBackward", Enabled::kEditable, &plainCommand<&RichEdit::deleteWordBackward>},
    FieldCommand{"MoveLeft", Enabled::kSelectable, &moveCommand<&RichEdit::moveLeft, false, false>},
    FieldCommand{"MoveLeftAndModifySelection", Enabled::kSelectable, &moveCommand<&RichEdit::moveLeft, false, true>},
    FieldCommand{"MoveRight", Enabled::kSelectable, &moveCommand<&RichEdit::moveRight, false, false>},
    FieldCommand{"MoveRightAndModifySelection", Enabled::kSelectable, &moveCommand<&RichEdit::moveRight, false, true>},
    FieldCommand{"MoveWordLeft", Enabled::kSelectable, &moveCommand<&RichEdit::moveLeft, true, false>},
    FieldCommand{"MoveWordLeftAndModifySelection", Enabled::kSelectable, &moveCommand<&RichEdit::moveLeft, true, true>},
    FieldCommand{"MoveWordRight", Enabled::kSelectable, &moveCommand<&RichEdit::moveRight, true, false>},
    FieldCommand{"MoveWordRightAndModifySelection", Enabled::kSelectable,
                 &moveCommand<&RichEdit::moveRight, true, true>},
    FieldCommand{"MoveUp", Enabled::kSelectable, &moveOneCommand<&RichEdit::moveUp, false>},
    FieldCommand{"MoveUpAndModifySelection", Enabled::kSelectable, &moveOneCommand<&RichEdit::moveUp, true>},
    FieldCommand{"MoveDown", Enabled::kSelectable, &moveOneCommand<&RichEdit::moveDown, false>},
    FieldCommand{"MoveDownAndModifySelection", Enabled::kSelectable, &moveOneCommand<&RichEdit::moveDown, true>},
    FieldCommand{"MoveUpByPageAndModifyCaret", Enabled::kSelectable, &moveOneCommand<&RichEdit::pageUp, false>},
    FieldCommand{"MoveDownByPageAndModifyCaret", Enabled::kSelectable, &moveOneCommand<&RichEdit::pageDown, false>},
    FieldCommand{"MovePageUpAndModifySelection", Enabled::kSelectable, &moveOneCommand<&RichEdit::pageUp, true>},
    FieldCommand{"MovePageDownAndModifySelection", Enabled::kSelectable, &moveOneCommand<&RichEdit::pageDown, true>},
    FieldCommand{"MoveToBeginningOfLine", Enabled::kSelectable,
                 &moveCommand<&RichEdit::moveToLineStart, false, false>},
    FieldCommand{"MoveToBeginningOfLineAndModifySelection", Enabled::kSelectable,
                 &moveCommand<&RichEdit::moveToLineStart, false, true>},
    FieldCommand{"MoveToEndOfLine", Enabled::kSelectable, &moveCommand<&RichEdit::moveToLineEnd, false, false>},
    FieldCommand{"MoveToEndOfLineAndModifySelection", Enabled::kSelectable,
                 &moveCommand<&RichEdit::moveToLineEnd, false, true>},
    FieldCommand{"MoveBackwardAndToBeginningOfParagraph", Enabled::kSelectable,
                 &moveOneCommand<&RichEdit::moveToParagraphStart, false>},
    FieldCommand{"MoveToBeginningOfParagraphAndModifySelection", Enabled::kSelectable,
                 &moveOneCommand<&RichEdit::moveToParagraphStart, true>},
    FieldCommand{"MoveForwardAndToEndOfParagraph", Enabled::kSelectable,
                 &moveOneCommand<&RichEdit::moveToParagraphEnd, false>},
    FieldCommand{"MoveToEndOfParagraphAndModifySelection", Enabled::kSelectable,
                 &moveOneCommand<&RichEdit::moveToParagraphEnd, true>},
    FieldCommand{"MoveToBeginningOfDocument", Enabled::kSelectable,
                 &moveCommand<&RichEdit::moveToLineStart, true, false>},
    FieldCommand{"MoveToBeginningOfDocumentAndModifySelection", Enabled::kSelectable,
                 &moveCommand<&RichEdit::moveToLineStart, true, true>},
    FieldCommand{"MoveToEndOfDocument", Enabled::kSelectable, &moveCommand<&RichEdit::moveToLineEnd, true, false>},
    FieldCommand{"MoveToEndOfDocumentAndModifySelection", Enabled::kSelectable,
                 &moveCommand<&RichEdit::moveToLineEnd, true, true>},
};

bool commandEnabled(const RichEdit& field, Enabled enabled) {
    switch (enabled) {
    case Enabled::kEditable: return field.editable();
    case Enabled::kSelectable: return field.selectable();
    case Enabled::kEditableWithSelection: return field.editable() && !selectionEmpty(field);
    }
    return false;
}

}  // namespace

std::string_view boundFieldCommand(uint16_t keyId, uint8_t modifiers) {
    for (const FieldKeyBinding& binding : kFieldKeyBindings) {
        if (binding.keyId == keyId && binding.modifiers == modifiers) return binding.command;
    }
    return {};
}

bool runFieldCommand(RichEdit& field, std::string_view command) {
    for (const FieldCommand& entry : kFieldCommands) {
        if (entry.name != command) continue;
        return commandEnabled(field, entry.enabled) && entry.run(field);
    }
    return false;
}

bool handleFieldKey(RichEdit& field, uint16_t unit, uint16_t keyId, uint8_t modifiers) {
    if (keyId != 0) return runFieldCommand(field, boundFieldCommand(keyId, modifiers));
    if ((modifiers & kModCommand) != 0 || !field.editable()) return false;
    const bool handled = field.insertTypedChar(unit);
    field.scrollCaretIntoView();
    return handled;
}

}  // namespace lumio::classic
