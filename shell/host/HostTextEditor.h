#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace host {

class HostTextEditor;

// What an editor tells the one who placed it: the session's begin and end, each edit (asked first,
// then reported), each selection move and the Return key of a single-line editor. Every answer
// defaults to what an editor with no listener does.
class HostTextEditorDelegate {
public:
    virtual ~HostTextEditorDelegate() = default;
    virtual void editorDidBegin(HostTextEditor& editor) { (void)editor; }
    virtual void editorDidEnd(HostTextEditor& editor) { (void)editor; }
    // Asked before a typed edit replaces `length` units at `location` with `replacement`; false refuses it.
    virtual bool editorShouldChange(HostTextEditor& editor, size_t location, size_t length,
                                    std::u16string_view replacement) {
        (void)editor, (void)location, (void)length, (void)replacement;
        return true;
    }
    // A typed edit was applied (the text may read as before: replacing "a" with "a").
    virtual void editorDidChange(HostTextEditor& editor) { (void)editor; }
    // The user moved the caret or the selection (not told for the owner's own setSelection).
    virtual void editorDidChangeSelection(HostTextEditor& editor) { (void)editor; }
    // Return in a single-line editor; a multi-line editor types a line break instead.
    virtual void editorShouldReturn(HostTextEditor& editor) { (void)editor; }
    // An input method's marked text replaced the marked range (the selection when there was none),
    // with the selection [selStart, selEnd) inside it; empty text ended the composition.
    virtual void editorDidMarkText(HostTextEditor& editor, std::u16string_view marked, size_t selStart, size_t selEnd) {
        (void)editor, (void)marked, (void)selStart, (void)selEnd;
    }
    // The composition ended with final text in place of the marked text, the caret after it.
    virtual void editorDidCommitText(HostTextEditor& editor, std::u16string_view committed) {
        (void)editor, (void)committed;
    }
};

// The host's native text input: an editable text with its selection and caret, placed over a text field
// by the player's side and typed into by the host's input (the input script's text, key and select
// lines, the window's text input). There is no soft keyboard on this host; the editor's owner simulates
// its area. Text and positions are UTF-16 units, as the field counts them; the caret and the selection
// never split a surrogate pair the editor moves over itself.
class HostTextEditor {
public:
    // The editor's place over the stage, in points.
    struct Frame {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        friend bool operator==(const Frame&, const Frame&) = default;
    };

    // How the editor shows its text: the face (resolved by the device fonts with the bold and italic
    // bits), its size in points, its colour and the alignment of its lines.
    enum class Alignment : int32_t { kLeft = 0, kCenter = 1, kRight = 2 };
    struct Style {
        std::string fontName;
        bool bold = false;
        bool italic = false;
        int32_t pointSize = 17;
        uint32_t argb = 0xFF000000;
        Alignment alignment = Alignment::kLeft;
        friend bool operator==(const Style&, const Style&) = default;
    };

    explicit HostTextEditor(bool multiline) : multiline_(multiline) {}

    void setDelegate(HostTextEditorDelegate* delegate) { delegate_ = delegate; }
    [[nodiscard]] bool multiline() const { return multiline_; }

    // ---- What the owner sets; none of it is reported back ---------------------------------------------
    // The text; the selection is kept, cut to the new length. A single-line editor drops line breaks.
    void setText(std::u16string_view text);
    // Either order: `anchor` stays, `caret` moves with extending keys. Cut to the text's length.
    void setSelection(size_t anchor, size_t caret);
    void setFrame(const Frame& frame) { frame_ = frame; }
    void setSecure(bool secure) { secure_ = secure; }
    void setStyle(Style style) { style_ = std::move(style); }

    [[nodiscard]] const std::u16string& text() const { return text_; }
    [[nodiscard]] size_t selectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    [[nodiscard]] size_t selectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
    [[nodiscard]] size_t caret() const { return caret_; }
    [[nodiscard]] const Frame& frame() const { return frame_; }
    [[nodiscard]] bool secure() const { return secure_; }
    [[nodiscard]] const Style& style() const { return style_; }

    // ---- The session: shown and taking input between the two ------------------------------------------
    void beginEditing();
    void endEditing();
    [[nodiscard]] bool editing() const { return editing_; }

    // ---- Input while editing (ignored otherwise); each answers whether it changed something ------------
    // Typed text replaces the selection; the caret follows it. While an input method composes, the
    // text is the composition's final text: it replaces the marked text and ends the composition.
    bool insertText(std::u16string_view typed);
    // An input method's marked text: it replaces the marked range (the selection when none is marked)
    // and stays marked, the selection [selStart, selEnd) inside it; empty text removes the marked text
    // and ends the composition.
    bool setMarkedText(std::u16string_view marked, size_t selStart, size_t selEnd);
    // Ends the composition keeping the marked text as final text (also when the session ends).
    bool unmarkText();
    // The marked range [start, end), empty while no input method composes.
    [[nodiscard]] bool hasMarkedText() const { return markedStart_ < markedEnd_; }
    [[nodiscard]] std::pair<size_t, size_t> markedRange() const { return {markedStart_, markedEnd_}; }
    // Backspace: the selection, else the character before the caret.
    bool deleteBackward();
    // Left (-1) or right (+1) arrow: a selection collapses to its side, else the caret moves one
    // character; with extend the selection grows from its anchor.
    bool moveCaret(int direction, bool extend);
    // The user selects from anchor to caret (either order), as a drag or the input script's select line.
    bool select(size_t anchor, size_t caret);
    // Return: a line break in a multi-line editor, else the delegate's Return.
    void pressReturn();
    // The clipboard commands over the host clipboard: copy puts a selection there (a secure editor
    // keeps its text to itself), cut also deletes it, paste types the clipboard's text.
    bool copy();
    bool cut();
    bool paste();

private:
    bool replaceSelection(std::u16string_view replacement);
    // Moves the marked range over an edit that put inserted units in place of [location, location + length);
    // the composition ends when none of its text is left.
    void keepMarkedRange(size_t location, size_t length, size_t inserted);
    // Puts final text in place of the marked text and ends the composition.
    bool commitMarkedText(std::u16string_view text);
    // Moves the selection, telling the delegate when it moved; answers whether it did.
    bool reportSelection(size_t anchor, size_t caret);
    [[nodiscard]] size_t clamped(size_t index) const { return index < text_.size() ? index : text_.size(); }

    bool multiline_;
    HostTextEditorDelegate* delegate_ = nullptr;
    std::u16string text_;
    size_t anchor_ = 0;
    size_t caret_ = 0;
    size_t markedStart_ = 0;
    size_t markedEnd_ = 0;
    Frame frame_;
    bool secure_ = false;
    Style style_;
    bool editing_ = false;
};

}  // namespace host
