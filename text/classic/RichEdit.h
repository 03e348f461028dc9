#pragma once

#include <cstdint>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/geom/SRECT.h"
#include "text/classic/EditTextDefinition.h"
#include "text/classic/FieldDevice.h"
#include "text/classic/FieldFormats.h"
#include "text/classic/FieldImages.h"
#include "text/classic/LineBreakRules.h"
#include "text/classic/StyleSheetImpl.h"

namespace lumio::classic {

class FieldTextInput;
class InputRestriction;
struct HtmlToken;
class StyleSheetImpl;
struct TextFormatRecord;

// One stored character: a UTF-16 unit and its interned character and paragraph formats.
struct EChar {
    uint16_t code = 0;
    uint16_t charFormat = 0;
    uint16_t paraFormat = 0;
};

// One laid-out line with its measured metrics and its cached runs (character count, width).
struct ELine {
    std::vector<EChar> chars;
    bool metricsValid = false;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t leading = 0;
    int32_t height = 0;
    bool runsValid = false;
    std::vector<std::pair<int32_t, int32_t>> runs;

    void invalidate() {
        metricsValid = false;
        runsValid = false;
        runs.clear();
    }
};

// One glyph as drawn: its unit and format, the pen (x, baseline) in field twips.
struct FieldGlyph {
    uint16_t code = 0;
    uint16_t charFormat = 0;
    // The index of the character the glyph shows.
    int64_t index = 0;
    double x = 0;
    double baseline = 0;
};

// An underline as drawn: from x0 to x1 at y (field twips), in a format's colour.
struct FieldUnderline {
    double x0 = 0;
    double x1 = 0;
    double y = 0;
    uint16_t charFormat = 0;
};

// The link the pointer styles: state 0 none, 1 hover, 2 active; the range [start, end) of the link's
// characters and their records as they were before the hover or active style was applied.
struct AnchorStyleInfo {
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kHover = 1;
    static constexpr int32_t kActive = 2;
    int32_t state = kNone;
    int64_t start = -1;
    int64_t end = -1;
    std::vector<EChar> saved;
};

// A link of the text: its URL and target window.
struct FieldLink {
    std::string url;
    std::string target;
};

// The reasons an edit cannot go on: no memory for a line or format, or every 16-bit format index
// used even after unused formats were dropped.
enum class EditFailure { kNone, kFormatTableFull };

// The engine of one classic text field: the text as lines of characters with interned formats,
// its layout (wrapping, tabs, margins, alignment), measures, selection and scrolling, the
// insertion path every edit goes through, plain-text and HTML assignment and export.
//
// Units: positions, rectangles, margins and sizes in twips; layout arithmetic in layout units,
// which are twips for fields that embed fonts and device units (twips times the device scale)
// for the others.
class RichEdit {
public:
    // The field flags (the low 16 bits are the edit-text definition's flag word).
    static constexpr uint32_t kHasFont = 0x0001;
    static constexpr uint32_t kHasMaxChars = 0x0002;
    static constexpr uint32_t kHasTextColor = 0x0004;
    static constexpr uint32_t kReadOnly = 0x0008;
    static constexpr uint32_t kPassword = 0x0010;
    static constexpr uint32_t kMultiline = 0x0020;
    static constexpr uint32_t kWordWrap = 0x0040;
    static constexpr uint32_t kHasText = 0x0080;
    static constexpr uint32_t kEmbedFonts = 0x0100;
    static constexpr uint32_t kHtml = 0x0200;
    static constexpr uint32_t kWasStatic = 0x0400;
    static constexpr uint32_t kBorder = 0x0800;
    static constexpr uint32_t kNoSelect = 0x1000;
    static constexpr uint32_t kHasLayout = 0x2000;
    static constexpr uint32_t kAutoSizeDefinition = 0x4000;
    static constexpr uint32_t kHasFontClass = 0x8000;
    static constexpr uint32_t kScrollHSet = 0x80000;
    static constexpr uint32_t kRichClipboard = 0x100000;
    static constexpr uint32_t kBackground = 0x200000;
    // Set while the host's native editor shows the field's text over it: the field, while focused,
    // then draws its background and border but not its text, its selection or its caret.
    static constexpr uint32_t kNativelyEdited = 0x400000;

    enum AutoSize : int32_t { kAutoSizeNone = 0, kAutoSizeLeft = 1, kAutoSizeCenter = 2, kAutoSizeRight = 3 };

    // A field of content version `version` measuring through the given fonts (either may be null).
    RichEdit(EmbeddedFontSource* embeddedFonts, DeviceFontProvider* deviceFonts, int32_t version);

    // Takes a definition's flags, limits, layout and formats (the font named fontName, with the
    // font's style flags), then its initial text.
    void initFromDefinition(const EditTextDefinition& definition, const std::string& fontName, uint32_t fontStyle);

    [[nodiscard]] int32_t contentVersion() const { return version_; }
    // The measuring device (its device font requests draw the field's device text).
    [[nodiscard]] EDevice& device() { return device_; }
    [[nodiscard]] uint32_t flags() const { return flags_; }
    [[nodiscard]] bool hasFlag(uint32_t flag) const { return (flags_ & flag) != 0; }
    // Sets or clears flags; a change of the embedding, word wrap or password flags lays out again.
    void setFlag(uint32_t flag, bool on);
    // A field showing its text through a style sheet takes no edits, as a read-only one.
    [[nodiscard]] bool editable() const { return !hasFlag(kReadOnly) && styleSheet_ == nullptr; }
    void setFontLanguage(FontLanguage language) { language_ = language; }

    // ---- Style sheets ------------------------------------------------------------------------------
    // Attaches a style sheet (null detaches it; the text keeps its formats) and restyles the text.
    // The sheet stays owned by the caller and must outlive its attachment.
    void setStyleSheet(StyleSheetImpl* sheet);
    // The same for a sheet the field keeps from now on (it replaces the one kept before), for callers
    // that may go while the field lives.
    void adoptStyleSheet(std::unique_ptr<StyleSheetImpl> sheet);
    [[nodiscard]] bool styleSheetAttached() const { return styleSheet_ != nullptr; }
    // Imports the kept source again (or the exported HTML when none is kept) through the attached
    // style sheet; nothing without one.
    void reapplyStyleSheet();
    // Restyles the link under a point in pixels of the field (the character under it, exactly):
    // "a:active" while the button is down, "a:hover" otherwise; the previous link gets its own
    // formats back. True when formats changed; false without a sheet or formats to give back.
    bool updateLinkStyle(double x, double y, bool buttonDown);
    [[nodiscard]] const AnchorStyleInfo& anchorStyle() const { return anchorStyle_; }
    // Writes copies of character records back from start on.
    void restoreFormatPairs(int64_t start, const std::vector<EChar>& saved);

    // ---- Formats -----------------------------------------------------------------------------------
    // The formats new text gets.
    [[nodiscard]] ECharFormat& charFormat() { return charFormat_; }
    [[nodiscard]] EParaFormat& paraFormat() { return paraFormat_; }
    [[nodiscard]] const FormatTable<ECharFormat>& charFormats() const { return charFormats_; }
    [[nodiscard]] const FormatTable<EParaFormat>& paraFormats() const { return paraFormats_; }
    // Interns a format; when its table is full the formats no character uses are dropped first.
    [[nodiscard]] std::optional<uint16_t> internCharFormat(const ECharFormat& format);
    [[nodiscard]] std::optional<uint16_t> internParaFormat(const EParaFormat& format);
    [[nodiscard]] EditFailure lastFailure() const { return failure_; }
    // The default format and every format of the text take the colour.
    void setTextColor(uint32_t argb);
    // Rewrites the formats of characters [begin, end): change is called on a copy of each format
    // met (character formats, then the paragraph formats of the paragraphs the range touches).
    bool changeCharFormats(int64_t begin, int64_t end, const std::function<void(ECharFormat&)>& change);
    bool changeParaFormats(int64_t begin, int64_t end, const std::function<void(EParaFormat&)>& change);

    // ---- Geometry ------------------------------------------------------------------------------------
    [[nodiscard]] const SRECT& frameRect() const { return frameRect_; }
    [[nodiscard]] uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(uint32_t argb) { backgroundColor_ = argb; }
    [[nodiscard]] uint32_t borderColor() const { return borderColor_; }
    void setBorderColor(uint32_t argb) { borderColor_ = argb; }
    void setFrameRect(const SRECT& frame);
    [[nodiscard]] const SRECT& textRect() const { return textRect_; }
    // Twips to device units of a field without embedded fonts (0.05 at a scale of 1).
    void setDeviceScale(double scale);
    [[nodiscard]] double deviceScale() const { return deviceScale_; }
    [[nodiscard]] int32_t toLayoutUnits(int32_t twips) const;
    // Layout units back to twips.
    [[nodiscard]] double toTwips(double layout) const;
    [[nodiscard]] int32_t autoSize() const { return autoSize_; }
    void setAutoSize(int32_t mode);

    // ---- Text ------------------------------------------------------------------------------------------
    [[nodiscard]] int64_t length() const { return textLength_; }
    [[nodiscard]] int32_t lineCount() const { return static_cast<int32_t>(lines_.size()); }
    [[nodiscard]] const ELine& line(int32_t index) const { return *lines_[static_cast<std::size_t>(index)]; }
    // Replaces the whole text (plain or the field's HTML dialect); false when nothing was done.
    bool setText(std::string_view utf8, bool html);
    [[nodiscard]] std::u16string plainText(int64_t begin, int64_t end, char16_t separator = u'\r') const;
    [[nodiscard]] std::u16string textUtf16(int64_t begin, int64_t end) const;
    [[nodiscard]] std::string htmlText(int64_t begin, int64_t end);
    // The field's text in the form it was given: HTML for an HTML field, else plain with "\r".
    [[nodiscard]] std::string sourceText();
    [[nodiscard]] uint16_t charAt(int64_t index) const;
    [[nodiscard]] const EChar* charRecord(int64_t index) const;

    // ---- Editing ---------------------------------------------------------------------------------------
    // Replaces the selection with the units in the current formats. Typed text is filtered by the
    // restriction, the embedded font's glyphs and maxChars; CR and LF always pass.
    bool insertAtSelection(const uint16_t* units, int32_t count, bool typed);
    bool insertUtf8(std::string_view utf8, bool typed);
    void deleteRange(int64_t begin, int64_t end);
    // Replaces the selection with the text (not typed).
    bool replaceSelection(std::u16string_view text);
    // Replaces the units from begin to end with the text (not typed) and selects again what was
    // selected before, its lower end first.
    bool replaceRange(int64_t begin, int64_t end, std::u16string_view text);
    [[nodiscard]] int32_t maxChars() const { return maxChars_; }
    void setMaxChars(int32_t count) { maxChars_ = count; }
    // The input restriction (null clears it).
    void setRestrict(const std::optional<std::u16string>& restrict);
    [[nodiscard]] const std::optional<std::u16string>& restrict() const { return restrict_; }
    // Whether typed text passes the restriction whole (each unit, or a letter's other case).
    [[nodiscard]] bool restrictionAllows(std::u16string_view typed) const;
    void setCondenseWhite(bool on) { condenseWhite_ = on; }
    [[nodiscard]] bool condenseWhite() const { return condenseWhite_; }
    void setOverwrite(bool on) { overwrite_ = on; }
    // Font sizes above 127 points in markup (capped otherwise).
    void setLargeFontSizes(bool on) { largeFontSizes_ = on; }

    // ---- Deletion, caret moves and typing (no effect on a read-only or unselectable field) --------
    void deleteSelection();
    void deleteForward();
    void deleteBackward();
    void deleteWordForward();
    void deleteWordBackward();
    [[nodiscard]] int64_t wordStartBefore(int64_t index) const;
    [[nodiscard]] int64_t wordEndAfter(int64_t index) const;
    // The start and end of the word holding index (word selection).
    [[nodiscard]] int64_t wordStart(int64_t index) const;
    [[nodiscard]] int64_t wordEnd(int64_t index) const;
    void moveLeft(bool byWord, bool extend);
    void moveRight(bool byWord, bool extend);
    void moveUp(bool extend);
    void moveDown(bool extend);
    void moveToLineStart(bool toDocument, bool extend);
    void moveToLineEnd(bool toDocument, bool extend);
    void moveToParagraphStart(bool extend);
    void moveToParagraphEnd(bool extend);
    void pageUp(bool extend);
    void pageDown(bool extend);
    void selectAll();
    // A typed unit through the restriction, the embedded font and maxChars.
    bool insertTypedChar(uint16_t unit);
    [[nodiscard]] bool selectable() const { return !hasFlag(kNoSelect); }
    [[nodiscard]] bool insertMode() const { return !overwrite_; }

    // ---- Composition: the marked text an input method shows while it composes ---------------------
    // The composition range [begin, end); empty (begin >= end) while none runs.
    [[nodiscard]] std::pair<int64_t, int64_t> compositionRange() const { return {compositionBegin_, compositionEnd_}; }
    [[nodiscard]] bool composing() const { return compositionBegin_ < compositionEnd_; }
    // Selects the composition range when it is not empty.
    void selectComposition();
    // New marked text replaces the composition (the selection when none runs) and becomes the
    // composition; the selection goes to [selStart, selEnd) inside it. Empty text ends the
    // composition, removing the marked text. Nothing for a read-only or styled field.
    void setComposition(std::u16string_view text, int64_t selStart, int64_t selEnd);
    // Final text replaces the composition as typed input (restriction and maxChars apply) and the
    // composition ends, the caret after the text.
    void commitComposition(std::u16string_view text);

    // ---- Inline images ---------------------------------------------------------------------------------
    // Whether img tags of the markup make images (not in a field of a movie whose sandbox forbids them:
    // the tags then leave nothing in the text).
    void setImagesAllowed(bool allowed) { imagesAllowed_ = allowed; }
    // The images of the HTML text in text order, each with its placeholder character.
    [[nodiscard]] const std::vector<ImageTag>& images() const { return images_; }
    // Who makes, moves and takes off the images' display objects (null: none are made). It stays
    // owned by the caller and must outlive its attachment.
    void setImageHost(FieldImageHost* host) { imageHost_ = host; }
    // Moves every placed image's display object for the current layout and scroll position.
    void positionImages();
    // The content of an image loaded by URL arrived in its display object, of that natural size in
    // pixels. An image without a given size takes the content's: the text is laid out again around it
    // (kLaidOut: the field changed); one with a size keeps it (kSized: the host scales the content to it).
    enum class ImageArrival { kNotAnImage, kSized, kLaidOut };
    ImageArrival imageLoaded(const void* displayObject, int32_t naturalWidth, int32_t naturalHeight);

    // ---- Pointer selection (points in the field's own coordinates, twips) ---------------------------
    // A press with its click count: one places the caret (a press inside the selection keeps it
    // until the release), two select the word under the point (all of a password field's text),
    // three its paragraph. Moves while pressed extend the selection by characters, words or
    // paragraphs as the press chose; the release ends the drag. An unselectable field selects
    // nothing but still takes the press for its links. While the platform's text input composes in
    // an editable field, a single press outside the composition first has the input commit it; one
    // inside hands the input the caret it places.
    void pressPointer(int32_t xTwips, int32_t yTwips, int32_t clickCount, FieldTextInput* input = nullptr);
    void movePointer(int32_t xTwips, int32_t yTwips);
    // The release answers the link to activate: the one under it in an HTML field when the pointer
    // went up within 4 pixels of the press.
    std::optional<FieldLink> releasePointer(int32_t xTwips, int32_t yTwips);
    // One step of scrolling while a drag selection is held with the pointer outside the text
    // rectangle, called once a frame with the player's clock (ms): at most one step each 100 ms, a line
    // toward the pointer above or below the text and, without word wrap, a horizontal step toward it
    // left or right. True when the field is to be drawn again.
    bool autoScrollStep(int32_t nowMs);
    // Touch-style scrolling of a held press that the platform's text editor leaves to the field: the
    // pointer moved more than the first line's height from where it last scrolled scrolls one line
    // (down pulls the text back toward its start), the caret of a selectable field following by as many
    // lines; without a vertical change, a move of more than 5 units sideways on a field that may scroll
    // horizontally scrolls 16 units the other way. True when the field scrolled.
    bool dragScroll(int32_t xTwips, int32_t yTwips);

    // How the field takes the pointer: in "normal" mode a press places the caret, in "selection" mode
    // (a touch platform's selection gestures) it selects. Gaining or losing the focus goes back to
    // normal.
    static constexpr int32_t kInteractionNormal = 0;
    static constexpr int32_t kInteractionSelection = 1;
    [[nodiscard]] int32_t textInteractionMode() const { return textInteractionMode_; }

    // ---- Character and line queries (positions in pixels relative to the field) --------------------
    struct LineMetricsPixels {
        double x = 0, width = 0, height = 0, ascent = 0, descent = 0, leading = 0;
    };
    [[nodiscard]] std::optional<LineMetricsPixels> lineMetricsPixels(int32_t line);
    // (x, y, width, height) in pixels of the character's box, none when it has no visible box.
    [[nodiscard]] std::optional<std::array<double, 4>> charBoundaries(int64_t index);
    [[nodiscard]] int64_t charIndexAtPoint(double x, double y);
    // The character nearest a point in pixels, the point never rejected: 0 without lines; below the
    // line found, the index after its last character.
    [[nodiscard]] int64_t charIndexNearestPoint(double x, double y);
    // The runs [begin, end) of characters with the same character and paragraph formats within
    // [begin, end), in text order.
    [[nodiscard]] std::vector<std::pair<int64_t, int64_t>> formatRuns(int64_t begin, int64_t end) const;
    // The link target of the character under a point in pixels; empty when it has none.
    [[nodiscard]] std::string linkAtPoint(double x, double y);
    // The format of the character under a point in pixels when it has a link, with the character's
    // index; null when there is no link there.
    [[nodiscard]] const ECharFormat* linkFormatAtPoint(double x, double y, int64_t& index);
    [[nodiscard]] int32_t lineIndexAtPoint(double x, double y);
    [[nodiscard]] int64_t firstCharInParagraph(int64_t index) const;
    [[nodiscard]] int64_t paragraphLength(int64_t index) const;
    // The offset of a line whose character edge is nearest to x (layout units).
    [[nodiscard]] int32_t nearestOffsetInLine(int32_t line, double x);
    // The caret index nearest a point of the field's own coordinates (twips), the point first moved
    // into the text rectangle: the line under it, then the nearest character edge of that line.
    [[nodiscard]] int64_t caretIndexNearPoint(int32_t xTwips, int32_t yTwips);

    // ---- Selection and scrolling ------------------------------------------------------------------
    [[nodiscard]] int64_t selectionBegin() const { return selectionBegin_; }
    [[nodiscard]] int64_t selectionEnd() const { return selectionEnd_; }
    void setSelection(int64_t begin, int64_t end);
    // (line, offset) of a character index; the last line's end for the text's end.
    [[nodiscard]] std::pair<int32_t, int32_t> lineAndOffset(int64_t index) const;
    // Where the caret goes `lines` lines away: at its offset on that line, cut to the line's length;
    // the text's end past the last line, its start before the first.
    [[nodiscard]] int64_t caretLinesAway(int32_t lines) const;
    [[nodiscard]] int64_t lineOffset(int32_t line) const;
    [[nodiscard]] int32_t scrollV() const { return scrollV_; }
    void setScrollV(int32_t line);
    [[nodiscard]] int32_t maxScrollV();
    [[nodiscard]] int32_t bottomScrollV();
    [[nodiscard]] int32_t scrollH() const { return scrollH_; }
    void setScrollH(int32_t value);
    [[nodiscard]] int32_t maxScrollH();
    void scrollCaretIntoView();
    // True when scrollV, maxScrollV, scrollH or maxScrollH differ from what the previous call saw
    // (a new field starts at all 0); the values are kept for the next call. A field's "scroll"
    // notification asks this after each change.
    bool takeScrollChange();
    // Whether the field has the keyboard focus: a focused field shows its caret (editable fields) or
    // its selection. A change of focus goes back to the field's own rule for showing its selection
    // (shown while focused).
    void setFocused(bool focused) {
        focused_ = focused;
        textInteractionMode_ = kInteractionNormal;
        selectionDisplay_ = kSelectionFocused;
    }
    [[nodiscard]] bool focused() const { return focused_; }
    // How the platform's text input has the selection shown: as a focused field's (0, or 1 on a
    // display that shows unfocused selections too), shown by a field without the focus, or hidden.
    static constexpr int32_t kSelectionFocused = 0;
    static constexpr int32_t kSelectionFocusedAlwaysShown = 1;
    static constexpr int32_t kSelectionUnfocused = 2;
    static constexpr int32_t kSelectionHidden = 3;
    // Selects begin..end and shows it in the display mode (one of the four above).
    void showSelection(int64_t begin, int64_t end, int32_t mode);
    // What the field highlights, in field twips: the selection's box on each visible line it covers,
    // or, for a collapsed selection of an editable field, the caret's one-pixel box over its line.
    // Shown while the field has the focus, unless the display mode hides it, and without the focus
    // only in the unfocused display mode and only for a selection that covers text (no caret).
    [[nodiscard]] std::vector<SRECT> highlightBoxes();

    // ---- Layout and measures ----------------------------------------------------------------------
    void relayoutAll();
    [[nodiscard]] int32_t textWidth();
    [[nodiscard]] int32_t textHeight();
    // The metrics of line i (layout units).
    const ELine& lineMetrics(int32_t index);
    // x of the gap before character offset of a line, alignment applied unless noAlign; lineEnd
    // receives the x where the line ends.
    [[nodiscard]] double xOfOffset(int32_t line, int32_t offset, bool noAlign, double* lineEnd = nullptr);
    // The frame after autoSize (and stores it); the frame unchanged without autoSize.
    SRECT updateAutoSizeBounds();
    [[nodiscard]] bool boundsChanged() const { return boundsChanged_; }
    void clearBoundsChanged() { boundsChanged_ = false; }

    // The glyphs of the visible lines (from scrollV, within the text rectangle, scrollH applied),
    // each at its pen in field twips; password fields show asterisks; line ends and tabs draw nothing.
    // With underlines, the underlines of the visible runs of underlined formats and of the marked
    // text of a composition.
    [[nodiscard]] std::vector<FieldGlyph> placedGlyphs(std::vector<FieldUnderline>* underlines = nullptr);

    // Break opportunities and word boundaries of the text.
    [[nodiscard]] bool isBreakAfter(int64_t index) const;
    [[nodiscard]] bool isWordBoundary(int64_t index) const;

private:
    struct LineLayout {
        const EParaFormat* para = nullptr;
        int32_t startIndent = 0;
        int32_t leftMargin = 0;
        int32_t rightMargin = 0;
    };

    void invalidateLayout();
    void invalidateMeasures();
    void updateTextRect();
    void insertLine(int32_t index);
    void removeLine(int32_t index);
    void insertChars(ELine& line, int32_t position, const EChar* chars, int32_t count);
    void removeChars(ELine& line, int32_t position, int32_t count);
    [[nodiscard]] const EParaFormat& paraOf(const ELine& line) const;
    [[nodiscard]] bool startsParagraph(int32_t line) const;
    [[nodiscard]] LineLayout lineLayout(int32_t line);
    void buildRuns(int32_t line);
    [[nodiscard]] int32_t startX(const LineLayout& layout) const;
    // The farthest x, in layout units, a tab moves to (a quarter of the int32 range).
    static constexpr int64_t kLargestTabPosition = int64_t{1} << 29;
    [[nodiscard]] int32_t tabAdvance(const ECharFormat& format, const LineLayout& layout, int32_t x);
    // A format with its font's ascent, descent and half height, measured once and kept on it.
    [[nodiscard]] const ECharFormat& withMetrics(ECharFormat& format);
    [[nodiscard]] const ECharFormat& measuredFormat(uint16_t index);
    [[nodiscard]] const ECharFormat& measuredCurrentFormat();
    // Width of characters [first, last) of a line from x = startX, runs of equal format as one
    // measure, tabs placed, a trailing CR or LF left out.
    [[nodiscard]] int32_t measureChars(int32_t line, int32_t first, int32_t last, int32_t startX);
    // The x after character last of a line being wrapped, its characters measured from startX, as
    // startX + measureChars(line, 0, last + 1, startX). With embedded fonts and no password a
    // character's width depends on itself, its successor and the x it starts at (a tab's), never on
    // where the measure ends: each prefix is then the one before it and one character more, and known
    // keeps the line's prefixes from call to call, so a wrap that tries many ends measures each
    // character once. A password field's prefixes are kept too (passwordXAfterChar). With device
    // fonts, whose runs are rounded whole, each prefix is measured whole.
    [[nodiscard]] int32_t xAfterChar(int32_t line, int32_t last, int32_t startX, std::vector<int32_t>& known);
    // Appends to known the x after each character from known.size() to last, in one pass: each run
    // of one format is measured at once, its font looked up once (measured a character at a time,
    // with a font lookup and a measure call each, the prefixes took a third of text_field_fuzz's time).
    void extendCharEnds(int32_t line, int32_t last, int32_t startX, std::vector<int32_t>& known);
    // xAfterChar of a password field with embedded fonts. Every character is measured as the password
    // unit, kerned with the next one inside a run of one format and with the real character after the
    // run at its end: the last character of a measure kerns with the real character after it, the same
    // character inside a longer measure with a password unit. known keeps the x after each character as
    // inside a longer measure (whole runs at a time), and a measure is the x before its last character
    // plus that character kerned with its real successor.
    [[nodiscard]] int32_t passwordXAfterChar(int32_t line, int32_t last, int32_t startX, std::vector<int32_t>& known);
    [[nodiscard]] int32_t alignOffset(int32_t line, const LineLayout& layout, double width, double trailing,
                                      int32_t start);
    void relayout(int32_t firstLine);
    // The img tag of an import: the image record and its placeholder character, with the markup the
    // export gives back; textBefore tells whether text came before it in the import.
    void addImageTag(const HtmlToken& tag, bool textBefore);
    // The layout's placement of the images at line `line` of running totals (characters and height
    // of lines 0..line), and the insets they give the line after (line -1: the insets of the first
    // line from an image placed before all text).
    void placeImagesAfterLine(int32_t line, int64_t charTotal, int32_t heightTotal);
    // The composition range after the characters [begin, end) were deleted; it ends when none of it is left.
    void keepCompositionOverDeletion(int64_t begin, int64_t end);
    // Removes the images of the characters [begin, end) from the list, moving those after back, and
    // gives them for detachImages once the edit is done.
    std::vector<ImageTag> takeImagesInRange(int64_t begin, int64_t end);
    // Takes the images' display objects off the field. The host runs script there, which may change
    // the text: nothing of the edit that removed them may follow.
    void detachImages(const std::vector<ImageTag>& taken);
    // Makes the display objects of the placed images that have none. The host may run script that
    // changes the text: an image whose text went meanwhile has its new display object taken off.
    void attachPlacedImages();
    // The pixels of one layout unit where images are placed.
    [[nodiscard]] double imagePixelsPerLayoutUnit() const;
    // The height in layout units of the lines above scrollV.
    [[nodiscard]] int32_t heightAboveScroll();
    // Normalises and wraps one line; answers the index of the last line it produced.
    int32_t wrapLine(int32_t line, int32_t averageAdvance);
    void wrapLineLegacy(int32_t line, int32_t averageAdvance);
    [[nodiscard]] bool wrapBreakAfter(const ELine& line, int32_t index) const;
    void splitLine(int32_t line, int32_t at);
    [[nodiscard]] bool compactCharFormats();
    [[nodiscard]] bool compactParaFormats();
    [[nodiscard]] std::vector<uint16_t> filterTyped(const uint16_t* units, int32_t count);
    // setText; force imports even a text equal to the field's source.
    bool assignText(std::string_view utf8, bool html, bool force);
    void importHtml(std::string_view html);
    // Looks a style up ("." + name for a class, else the tag name, lower-cased) and applies it to
    // the current formats; display takes the style's display. False when no style is found.
    bool applyStyleByName(std::string_view name, bool isTagSelector, int32_t& display);
    void resetAnchorStyle();
    // The run of characters around under whose format has url, as copies of their records; start
    // takes the run's first index.
    [[nodiscard]] std::vector<EChar> linkRun(int64_t under, const std::string& url, int64_t& start) const;
    // The line walked to for a point's y (from scrollV), with the top of that line; -1 without lines.
    [[nodiscard]] std::pair<int32_t, double> lineAtY(double layoutY);
    // A point in pixels of the field moved by the query offset (-1, -2) into layout units, or none
    // outside the text rectangle.
    [[nodiscard]] std::optional<std::pair<double, double>> pointInText(double x, double y) const;
    // The same point in layout units, not rejected.
    [[nodiscard]] std::pair<double, double> textPoint(double x, double y) const;
    // The number of character gaps of a line at or left of x (layout units, alignment applied).
    [[nodiscard]] int32_t gapsLeftOf(int32_t line, double x);
    // The horizontal scroll step: a quarter of the text rectangle's width, at least 16 units.
    [[nodiscard]] int32_t horizontalScrollStep() const;
    [[nodiscard]] int64_t snapLeft(int64_t index) const;
    [[nodiscard]] int64_t snapRight(int64_t index) const;
    // Selects from a to b by characters (mode 0), whole words (1) or whole paragraphs (2).
    void selectByMode(int32_t mode, int64_t a, int64_t b);
    // Moves the caret (and with extend clear the anchor) to index.
    void placeCaret(int64_t index, bool extend);

    EDevice device_;
    int32_t version_;
    uint32_t flags_ = 0;
    FontLanguage language_ = FontLanguage::kLatin;
    SRECT frameRect_{0, 0, 0, 0};
    uint32_t backgroundColor_ = 0xFFFFFFFF;
    uint32_t borderColor_ = 0xFF000000;
    SRECT textRect_{0, 0, 0, 0};
    double deviceScale_ = 0.05;
    std::vector<std::unique_ptr<ELine>> lines_;
    // measureChars' run of units, kept from call to call: a wrap measures a line's prefixes many
    // times, and a fresh buffer for each was an allocation every measure.
    std::vector<uint16_t> measuredUnits_;
    // The widths of the units of a run the prefix measures take, kept from call to call as
    // measuredUnits_ is.
    std::vector<int32_t> measuredWidths_;
    int64_t textLength_ = 0;
    FormatTable<ECharFormat> charFormats_;
    FormatTable<EParaFormat> paraFormats_;
    ECharFormat charFormat_;
    EParaFormat paraFormat_;
    ECharFormat savedCharFormat_;
    EParaFormat savedParaFormat_;
    bool formatPickedUp_ = false;
    std::vector<ImageTag> images_;
    bool imagesAllowed_ = true;
    uint64_t nextImageSerial_ = 1;
    bool attachingImages_ = false;
    FieldImageHost* imageHost_ = nullptr;
    // The insets (twips, left and right) the images give each line index of the layout.
    std::vector<std::pair<int32_t, int32_t>> imageInsets_;
    StyleSheetImpl* styleSheet_ = nullptr;
    std::unique_ptr<StyleSheetImpl> adoptedStyleSheet_;
    // The source last given while a style sheet was attached, imported again when the sheet changes.
    std::optional<std::string> styledSource_;
    AnchorStyleInfo anchorStyle_;
    // The pointer's press on the field: held, dragging a selection, pressed inside the selection;
    // the unit of the drag (0 characters, 1 words, 2 paragraphs), its anchor and the press point.
    struct PointerDrag {
        bool down = false;
        bool selecting = false;
        bool pressInSelection = false;
        int32_t mode = 0;
        int64_t anchor = 0;
        int32_t pressX = 0;
        int32_t pressY = 0;
        // The pointer's last position and where drag scrolling last scrolled, in layout units.
        int32_t pointerX = 0;
        int32_t pointerY = 0;
        int32_t scrollX = 0;
        int32_t scrollY = 0;
        std::optional<int32_t> lastAutoScrollMs;
    } pointerDrag_;
    std::array<int32_t, 4> lastScroll_{0, 0, 0, 0};
    int32_t textInteractionMode_ = kInteractionNormal;
    EditFailure failure_ = EditFailure::kNone;
    int64_t selectionBegin_ = 0;
    int64_t selectionEnd_ = 0;
    int64_t compositionBegin_ = 0;
    int64_t compositionEnd_ = 0;
    int32_t scrollV_ = 0;
    int32_t scrollH_ = 0;
    int32_t autoSize_ = kAutoSizeNone;
    bool autoSizeValid_ = false;
    bool boundsChanged_ = false;
    int32_t textWidthCache_ = -1;
    int32_t maxChars_ = 0;
    std::optional<std::u16string> restrict_;
    // What typed text must meet, parsed once from restrict_: null without a restriction, and for an
    // empty one before version 9.
    std::shared_ptr<const InputRestriction> typedRestriction_;
    bool condenseWhite_ = false;
    bool overwrite_ = false;
    bool textNeverSet_ = true;
    bool htmlImporting_ = false;
    bool keepCaretAfterInsert_ = false;
    bool typed_ = false;
    bool largeFontSizes_ = false;
    double caretX_ = 0;
    bool focused_ = false;
    int32_t selectionDisplay_ = kSelectionFocused;
    bool keepCaretX_ = false;  // the insertion under way is typed text
};

// Whether a field draws with the movie's embedded fonts (its flag bit 8) rather than device fonts.
[[nodiscard]] inline bool fieldUsesEmbeddedFonts(const RichEdit& field) { return field.hasFlag(RichEdit::kEmbedFonts); }

}  // namespace lumio::classic
