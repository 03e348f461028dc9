// The key binding table and the command table of text fields.
#include "text/classic/FieldKeyCommands.h"

#include <algorithm>
#include <array>

#include "text/classic/RichEdit.h"

namespace lumio::classic {

namespace {

// Ties a special key with an exact modifier mask to a command name. The name is the only link to
// the command tables further down, so a spelling that matches no row there leaves the key
// unhandled.
struct FieldKeyBinding {
    uint16_t keyId;
    uint8_t modifiers;
    std::string_view command;
};

// Modifiers are sums of the kMod bits: key 1 with 6 is Left with Option (2) and Shift (4), which
// extends the selection by a word. A pair must stay unique, because the first match wins.
// Combinations are listed one by one: Enter is bound with 0 only, so Shift+Enter finds no command.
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

// The condition a command needs before it may run, tested by commandEnabled. The last three also
// need a clipboard.
enum class Enabled { kEditable, kSelectable, kEditableWithSelection, kCopyable, kCuttable, kPastable };

// A command that needs nothing but the field. Rows hold plain function pointers, so the table can
// be constexpr, and a lambda used as run must not capture.
struct FieldCommand {
    std::string_view name;
    Enabled enabled;
    // False when the command is not handled.
    bool (*run)(RichEdit& field);
};

// Compares for equality only, since the selection's begin may lie after its end.
bool selectionEmpty(const RichEdit& field) { return field.selectionBegin() == field.selectionEnd(); }

// Fixes both flags at compile time, so that every row gets its own function with the run
// signature. In the rows below, First picks the larger step (word instead of character, document
// instead of line) and Second extends the selection instead of moving the caret.
template <void (RichEdit::*Move)(bool, bool), bool First, bool Second>
bool moveCommand(RichEdit& field) {
    (field.*Move)(First, Second);
    // The move reports no outcome, so the command counts as handled even when the caret had
    // nowhere to go.
    return true;
}

// The same adapter for moves with no larger step: up, down, page and paragraph, where the one flag
// extends the selection.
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

// Names must be unique across this table and the clipboard table, because lookups stop at the
// first match and search this one first. The enabled test covers only the general condition:
// InsertNewline passes it in an editable single-line field, and its run then returns false without
// inserting.
constexpr std::array kFieldCommands = {
    FieldCommand{"InsertSpace", Enabled::kEditable, [](RichEdit& f) { return f.insertTypedChar(32); }},
    FieldCommand{"InsertNonBreakingSpace", Enabled::kEditable, [](RichEdit& f) { return f.insertTypedChar(160); }},
    FieldCommand{"InsertNewline", Enabled::kEditable,
                 [](RichEdit& f) { return f.hasFlag(RichEdit::kMultiline) && f.insertTypedChar(10); }},
    FieldCommand{"Clear", Enabled::kEditableWithSelection, &plainCommand<&RichEdit::deleteSelection>},
    FieldCommand{"ToggleInsert", Enabled::kEditable,
                 [](RichEdit& f) {
                     // Flips the mode: insert mode on turns overwriting on, insert mode off turns
                     // it off.
                     f.setOverwrite(f.insertMode());
                     // Reported as not handled although the mode has changed, so a false result
                     // does not prove that the field was left alone.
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

// Content from this version on turns a pasted lone CR into LF in a multiline field.
constexpr int32_t kPasteLineFeedVersion = 13;

void copySelectionTo(RichEdit& field, FieldClipboard& clipboard) {
    // Returning here keeps what the clipboard already holds instead of replacing it with empty
    // text.
    if (selectionEmpty(field)) return;
    // A selection made backwards has its begin after its end: 7 and 3 must be read as the range 3
    // to 7.
    const int64_t anchor = field.selectionBegin();
    const int64_t caret = field.selectionEnd();
    clipboard.setText(field.plainText(std::min(anchor, caret), std::max(anchor, caret)));
}

bool cutSelection(RichEdit& field, FieldClipboard& clipboard) {
    // The copy has to come first, since the deletion takes away the selection it reads.
    copySelectionTo(field, clipboard);
    field.deleteSelection();
    return true;
}

bool copySelection(RichEdit& field, FieldClipboard& clipboard) {
    copySelectionTo(field, clipboard);
    return true;
}

// The clipboard's line ends as the field takes them: a single-line field drops them, a multiline one
// of recent content reads a lone CR as LF.
std::u16string pastedLines(const RichEdit& field, const std::u16string& text) {
    const bool multiline = field.hasFlag(RichEdit::kMultiline);
    // Older content gets the text unchanged, with any lone CR still in it; the loop below runs for
    // single-line fields of every version and for multiline fields from version 13 on.
    if (multiline && field.contentVersion() < kPasteLineFeedVersion) return text;
    std::u16string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (!multiline && (unit == u'\r' || unit == u'\n')) continue;
        // A CR is lone when it ends the text or when no LF follows. In a multiline field
        // "a\r\nb\rc" becomes "a\r\nb\nc", the CR LF pair staying whole; in a single-line field it
        // becomes "abc".
        const bool loneReturn = unit == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n');
        lines.push_back(multiline && loneReturn ? u'\n' : unit);
    }
    return lines;
}

bool pasteClipboard(RichEdit& field, FieldClipboard& clipboard) {
    // The enabled test has already asked the clipboard once, and this is a second read, so the
    // answer may differ and is checked again.
    const std::optional<std::u16string> text = clipboard.text();
    if (!text) return true;
    const std::u16string lines = pastedLines(field, *text);
    // The owner judges the converted text, exactly the units that would be inserted. On refusal
    // the selection is not replaced, but the view still scrolls to the caret and the command
    // returns false.
    if (!clipboard.acceptPaste(lines)) {
        field.scrollCaretIntoView();
        return false;
    }
    (void)field.insertAtSelection(reinterpret_cast<const uint16_t*>(lines.data()), static_cast<int32_t>(lines.size()),
                                  true);
    field.scrollCaretIntoView();
    return true;
}

// A command that also needs the clipboard. It takes a reference, so a null clipboard has to be
// ruled out before run is called.
struct FieldClipboardCommand {
    std::string_view name;
    Enabled enabled;
    bool (*run)(RichEdit& field, FieldClipboard& clipboard);
};

// Each row needs an enabled kind that fails without a clipboard, because runFieldCommand
// dereferences the pointer on the strength of that test alone.
constexpr std::array kFieldClipboardCommands = {
    FieldClipboardCommand{"Copy", Enabled::kCopyable, &copySelection},
    FieldClipboardCommand{"Cut", Enabled::kCuttable, &cutSelection},
    FieldClipboardCommand{"Paste", Enabled::kPastable, &pasteClipboard},
};

bool commandEnabled(const RichEdit& field, Enabled enabled, FieldClipboard* clipboard) {
    // A password field gives out no text, so Copy and Cut are disabled there, while Paste depends
    // only on the field being editable.
    const bool copyable = !field.hasFlag(RichEdit::kPassword) && !selectionEmpty(field);
    switch (enabled) {
    case Enabled::kEditable: return field.editable();
    case Enabled::kSelectable: return field.selectable();
    case Enabled::kEditableWithSelection: return field.editable() && !selectionEmpty(field);
    case Enabled::kCopyable: return clipboard != nullptr && copyable;
    case Enabled::kCuttable: return clipboard != nullptr && copyable && field.editable();
    // Asks the host for its clipboard text on each test, so merely querying whether Paste is
    // enabled reaches outside the field. The null check must come first.
    case Enabled::kPastable: {
        if (clipboard == nullptr || !field.editable()) return false;
        const std::optional<std::u16string> text = clipboard->text();
        return text && !text->empty();
    }
    }
    return false;
}

}  // namespace

std::string_view boundFieldCommand(uint16_t keyId, uint8_t modifiers) {
    for (const FieldKeyBinding& binding : kFieldKeyBindings) {
        // The mask must match as a whole; extra modifiers are not ignored. The returned view
        // points at a string literal and stays valid.
        if (binding.keyId == keyId && binding.modifiers == modifiers) return binding.command;
    }
    // An empty name matches no row of either table, so running it simply returns false.
    return {};
}

bool fieldCommandEnabled(const RichEdit& field, std::string_view command, FieldClipboard* clipboard) {
    for (const FieldCommand& entry : kFieldCommands) {
        if (entry.name == command) return commandEnabled(field, entry.enabled, clipboard);
    }
    for (const FieldClipboardCommand& entry : kFieldClipboardCommands) {
        if (entry.name == command) return commandEnabled(field, entry.enabled, clipboard);
    }
    return false;
}

bool runFieldCommand(RichEdit& field, std::string_view command, FieldClipboard* clipboard) {
    // This test also guards the clipboard dereference below, so it must stay ahead of both loops.
    if (!fieldCommandEnabled(field, command, clipboard)) return false;
    for (const FieldCommand& entry : kFieldCommands) {
        if (entry.name == command) return entry.run(field);
    }
    for (const FieldClipboardCommand& entry : kFieldClipboardCommands) {
        if (entry.name == command) return entry.run(field, *clipboard);
    }
    return false;
}

// A nonzero key id decides the path, and the character unit is then ignored. Only the typing path
// scrolls the caret into view here.
bool handleFieldKey(RichEdit& field, uint16_t unit, uint16_t keyId, uint8_t modifiers, FieldClipboard* clipboard) {
    if (keyId != 0) return runFieldCommand(field, boundFieldCommand(keyId, modifiers), clipboard);
    // A character held with Command is left to the caller as a possible shortcut; Control, Option
    // and Shift do not stop it from being typed.
    if ((modifiers & kModCommand) != 0 || !field.editable()) return false;
    const bool handled = field.insertTypedChar(unit);
    // Scrolls even when the character was not accepted.
    field.scrollCaretIntoView();
    return handled;
}

}  // namespace lumio::classic
