#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

class HostTextEditor;

// One line of a multi-line editor's text as it lies in the editor's frame (its units, points): the
// units [start, end) it shows (a line break after it not included) and where each of its positions
// start..end lies across, from the frame's left edge.
struct HostTextLine {
    size_t start = 0;
    size_t end = 0;
    std::vector<double> stops;
};

// A multi-line editor's text laid out at its frame's width, before any scrolling: its lines top to
// bottom, each lineHeight high, the first starting margin below the frame's top (the same margin is
// kept under the last).
struct HostTextLines {
    std::vector<HostTextLine> lines;
    double lineHeight = 0;
    double margin = 0;
};

// Lays an editor's text out in its look, wrapping its lines at the frame's width when the editor
// wraps; whoever draws the editor gives it, so that the caret moves and scrolls over what is shown.
class HostTextLayout {
public:
    virtual ~HostTextLayout() = default;
    [[nodiscard]] virtual HostTextLines layOut(const HostTextEditor& editor) = 0;
};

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
    // A multi-line editor's lines wrap at its frame's width (off: only line breaks end them).
    void setWordWrap(bool wrap) { wordWrap_ = wrap; }
    // What lays a multi-line editor's text out; without one it neither moves the caret between lines
    // nor scrolls.
    void setLayout(HostTextLayout* layout) { layout_ = layout; }
    // A multi-line editor's scrolling, as a scroll view's: the content's inset inside the frame (a
    // negative inset lets the content scroll that far past the frame's edge) and the content's offset,
    // which is the inset's negation while nothing is scrolled. The offset's y is kept inside the range
    // the text can scroll; the editor never scrolls sideways itself. The left inset is ignored: the
    // parameter is there only to keep the shape of the scroll view's native inset call, which takes
    // all four edges.
    void setContentInset(double top, double /*left*/) { insetTop_ = top; }
    void setContentOffset(double x, double y);

    [[nodiscard]] const std::u16string& text() const { return text_; }
    [[nodiscard]] size_t selectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    [[nodiscard]] size_t selectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
    [[nodiscard]] size_t caret() const { return caret_; }
    [[nodiscard]] const Frame& frame() const { return frame_; }
    [[nodiscard]] bool secure() const { return secure_; }
    [[nodiscard]] const Style& style() const { return style_; }
    [[nodiscard]] bool wordWrap() const { return wordWrap_; }
    [[nodiscard]] double contentOffsetX() const { return offsetX_; }
    [[nodiscard]] double contentOffsetY() const { return offsetY_; }
    // How far the text is scrolled down from its resting place (frame units): 0 while nothing is scrolled.
    [[nodiscard]] double scrolledY() const { return offsetY_ + insetTop_; }
    // The layout's lines of the text, none without a layout or in a single-line editor.
    [[nodiscard]] HostTextLines lines() const;
    // Scrolls a multi-line editor so that the caret's line shows whole inside the frame (with the
    // layout's margin), or as much of it as the frame holds; the editor does it after each input.
    void scrollSelectionIntoView();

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
    // Up (-1) or down (+1) arrow in a multi-line editor: the caret goes to the position of the line
    // above or below nearest across to where it is (where the first of successive up and down moves
    // started from), or to the text's start above the first line and its end below the last; with
    // extend the selection grows from its anchor. A single-line editor takes neither.
    bool moveCaretVertically(int direction, bool extend);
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
    // Keeps the caret in view after input that changed something (which forgets the place across
    // that up and down keep to); answers true.
    bool keptInView();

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
    bool wordWrap_ = false;
    HostTextLayout* layout_ = nullptr;
    double insetTop_ = 0;
    double offsetX_ = 0;
    double offsetY_ = 0;
    // Where across successive up and down moves keep to, until the caret moves otherwise.
    std::optional<double> goalX_;
};

}  // namespace host
