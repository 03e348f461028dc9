#include "platform/host/HostTextEditor.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "api/text/ProcessDeviceFonts.h"
#include "api/text/EditorTextDrawing.h"
#include "platform/host/HostClipboard.h"
#include "tests/platform/host/support/MonospaceTextLayout.h"

namespace host {
namespace {

std::string narrow(std::u16string_view text) {
    std::string out;
    for (char16_t unit : text) out += unit < 0x80 ? static_cast<char>(unit) : '?';
    return out;
}

// Writes down every callback, and refuses edits that would make the text longer than `limit`.
class EditorLog final : public HostTextEditorDelegate {
public:
    void editorDidBegin(HostTextEditor&) override { calls.push_back("begin"); }
    void editorDidEnd(HostTextEditor&) override { calls.push_back("end"); }
    bool editorShouldChange(HostTextEditor& editor, size_t location, size_t length,
                            std::u16string_view replacement) override {
        calls.push_back("ask " + std::to_string(location) + "+" + std::to_string(length) + " \"" + narrow(replacement) + "\"");
        return limit == 0 || editor.text().size() - length + replacement.size() <= limit;
    }
    void editorDidChange(HostTextEditor& editor) override { calls.push_back("change \"" + narrow(editor.text()) + "\""); }
    void editorDidChangeSelection(HostTextEditor& editor) override {
        calls.push_back("selection " + std::to_string(editor.selectionStart()) + "-" + std::to_string(editor.selectionEnd()));
    }
    void editorShouldReturn(HostTextEditor&) override { calls.push_back("return"); }
    void editorDidMarkText(HostTextEditor&, std::u16string_view marked, size_t start, size_t end) override {
        calls.push_back("mark \"" + narrow(marked) + "\" " + std::to_string(start) + "-" + std::to_string(end));
    }
    void editorDidCommitText(HostTextEditor&, std::u16string_view committed) override {
        calls.push_back("commit \"" + narrow(committed) + "\"");
    }

    size_t limit = 0;
    std::vector<std::string> calls;
};

TEST(HostTextEditorTest, InputEditsTheSelectionAndReportsEachStep) {
    struct Case {
        const char* name;
        bool multiline;
        size_t limit;
        std::function<void(HostTextEditor&)> input;
        std::string text;
        size_t start, end;
        std::vector<std::string> calls;
    };
    // Every case starts from "abcd" with the caret at 2, editing.
    const std::vector<Case> cases{
        {"typing at the caret", false, 0, [](HostTextEditor& e) { e.insertText(u"xy"); }, "abxycd", 4, 4,
         {"ask 2+0 \"xy\"", "change \"abxycd\""}},
        {"typing over a selection", false, 0, [](HostTextEditor& e) { e.select(3, 1), e.insertText(u"Z"); }, "aZd", 2, 2,
         {"selection 1-3", "ask 1+2 \"Z\"", "change \"aZd\""}},
        {"a refused edit leaves everything", false, 5, [](HostTextEditor& e) { e.insertText(u"ef"); }, "abcd", 2, 2,
         {"ask 2+0 \"ef\""}},
        {"a replacement within the limit", false, 5, [](HostTextEditor& e) { e.select(3, 4), e.insertText(u"ef"); },
         "abcef", 5, 5, {"selection 3-4", "ask 3+1 \"ef\"", "change \"abcef\""}},
        {"backspace before the caret", false, 0, [](HostTextEditor& e) { e.deleteBackward(); }, "acd", 1, 1,
         {"ask 1+1 \"\"", "change \"acd\""}},
        {"backspace at the start does nothing", false, 0, [](HostTextEditor& e) { e.select(0, 0), e.deleteBackward(); },
         "abcd", 0, 0, {"selection 0-0"}},
        {"arrows collapse, then move", false, 0,
         [](HostTextEditor& e) { e.select(1, 3), e.moveCaret(-1, false), e.moveCaret(-1, false), e.moveCaret(-1, false); },
         "abcd", 0, 0, {"selection 1-3", "selection 1-1", "selection 0-0"}},
        {"an extending arrow keeps the anchor", false, 0, [](HostTextEditor& e) { e.moveCaret(1, true), e.moveCaret(1, true); },
         "abcd", 2, 4, {"selection 2-3", "selection 2-4"}},
        {"a selection past the end is cut", false, 0, [](HostTextEditor& e) { e.select(9, 0); }, "abcd", 0, 4,
         {"selection 0-4"}},
        {"a line drops its line breaks", false, 0, [](HostTextEditor& e) { e.insertText(u"x\ny"); }, "abxycd", 4, 4,
         {"ask 2+0 \"xy\"", "change \"abxycd\""}},
        {"Return in a line", false, 0, [](HostTextEditor& e) { e.pressReturn(); }, "abcd", 2, 2, {"return"}},
        {"Return in a text types a break", true, 0, [](HostTextEditor& e) { e.pressReturn(); }, "ab\ncd", 3, 3,
         {"ask 2+0 \"\n\"", "change \"ab\ncd\""}},
        {"marked text replaces the selection, then itself", false, 0,
         [](HostTextEditor& e) { e.select(1, 3), e.setMarkedText(u"xy", 1, 1), e.setMarkedText(u"pqr", 0, 9); }, "apqrd", 1, 4,
         {"selection 1-3", "mark \"xy\" 1-1", "mark \"pqr\" 0-3"}},
        {"typing commits the composition", false, 0, [](HostTextEditor& e) { e.setMarkedText(u"xy", 2, 2), e.insertText(u"XYZ"); },
         "abXYZcd", 5, 5, {"mark \"xy\" 2-2", "commit \"XYZ\""}},
        {"empty marked text ends the composition", false, 0,
         [](HostTextEditor& e) { e.setMarkedText(u"xy", 2, 2), e.setMarkedText(u"", 0, 0), e.insertText(u"z"); }, "abzcd", 3, 3,
         {"mark \"xy\" 2-2", "mark \"\" 0-0", "ask 2+0 \"z\"", "change \"abzcd\""}},
        {"the end of the session keeps the marked text", false, 0,
         [](HostTextEditor& e) { e.setMarkedText(u"xy", 0, 0), e.endEditing(); }, "abxycd", 4, 4,
         {"mark \"xy\" 0-0", "commit \"xy\"", "end"}},
        {"empty marked text with nothing marked keeps the selection", false, 0,
         [](HostTextEditor& e) { e.select(0, 2), e.setMarkedText(u"", 0, 0); }, "abcd", 0, 2, {"selection 0-2"}},
        {"backspace through the marked text ends it", false, 0,
         [](HostTextEditor& e) {
             e.setMarkedText(u"ab", 2, 2);
             for (int i = 0; i < 4; ++i) e.deleteBackward();
             e.insertText(u"z");
         },
         "zcd", 1, 1,
         {"mark \"ab\" 2-2", "ask 3+1 \"\"", "change \"abacd\"", "ask 2+1 \"\"", "change \"abcd\"", "ask 1+1 \"\"",
          "change \"acd\"", "ask 0+1 \"\"", "change \"cd\"", "ask 0+0 \"z\"", "change \"zcd\""}},
        {"the owner's empty text ends the composition", false, 0,
         [](HostTextEditor& e) { e.setMarkedText(u"xy", 0, 0), e.setText(u""), e.endEditing(); }, "", 0, 0,
         {"mark \"xy\" 0-0", "end"}},
        {"nothing is taken after the end", false, 0, [](HostTextEditor& e) { e.endEditing(), e.insertText(u"x"), e.pressReturn(); },
         "abcd", 2, 2, {"end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorLog log;
        log.limit = c.limit;
        HostTextEditor editor(c.multiline);
        editor.setDelegate(&log);
        editor.setText(u"abcd");
        editor.setSelection(2, 2);
        editor.beginEditing();
        editor.beginEditing();  // already editing: no second begin
        log.calls.erase(log.calls.begin());
        c.input(editor);
        EXPECT_EQ(narrow(editor.text()), c.text);
        EXPECT_EQ(editor.selectionStart(), c.start);
        EXPECT_EQ(editor.selectionEnd(), c.end);
        EXPECT_EQ(log.calls, c.calls);
    }
}

TEST(HostTextEditorTest, UpAndDownGoToTheNearestPositionOfTheNextLine) {
    struct Case {
        const char* text;
        bool wrap;
        size_t anchor, caret;
        int direction;
        bool extend;
        size_t start, end;
    };
    // Lines of "abcdef|ab|abcdefgh" unwrapped; "abcde|abcdefgh" wraps into abcd, e, abcd, efgh.
    const Case cases[] = {
        {"abcdef\nab\nabcdefgh", false, 5, 5, 1, false, 9, 9},    // past a short line's end: its end
        {"abcdef\nab\nabcdefgh", false, 9, 9, 1, false, 12, 12},  // the same place across
        {"abcdef\nab\nabcdefgh", false, 17, 17, -1, false, 9, 9},
        {"abcdef\nab\nabcdefgh", false, 3, 3, -1, false, 0, 0},     // above the first line: the start
        {"abcdef\nab\nabcdefgh", false, 15, 15, 1, false, 18, 18},  // below the last: the end
        {"abcdef\nab\nabcdefgh", false, 5, 5, 1, true, 5, 9},       // extending from the anchor
        {"abcdef\nab\nabcdefgh", false, 2, 4, 1, false, 9, 9},      // a selection moves from its caret
        {"abcde\nabcdefgh", true, 1, 1, 1, false, 5, 5},            // onto a wrapped line's remainder
        {"abcde\nabcdefgh", true, 14, 14, -1, false, 9, 9},         // a wrapped line's end is the next's start
        {"abcde\nabcdefgh", true, 12, 12, -1, false, 8, 8},
        {"abcde\nabcdefgh", true, 10, 10, -1, false, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.caret));
        testing::MonospaceTextLayout layout;
        HostTextEditor editor(true);
        editor.setLayout(&layout);
        editor.setWordWrap(c.wrap);
        editor.setFrame({0, 0, 100, 100});
        std::u16string text;
        for (const char* p = c.text; *p != 0; ++p) text.push_back(static_cast<char16_t>(*p));
        editor.setText(text);
        editor.setSelection(c.anchor, c.caret);
        editor.beginEditing();
        EXPECT_TRUE(editor.moveCaretVertically(c.direction, c.extend));
        EXPECT_EQ(editor.selectionStart(), c.start);
        EXPECT_EQ(editor.selectionEnd(), c.end);
    }
    // A single-line editor takes neither.
    HostTextEditor line(false);
    line.beginEditing();
    EXPECT_FALSE(line.moveCaretVertically(1, false));
}

TEST(HostTextEditorTest, SuccessiveUpAndDownMovesKeepToWhereTheFirstStartedAcross) {
    testing::MonospaceTextLayout layout;
    HostTextEditor editor(true);
    editor.setLayout(&layout);
    editor.setFrame({0, 0, 100, 100});
    editor.setText(u"abcdef\nab\nabcdef");
    editor.setSelection(5, 5);
    editor.beginEditing();
    EXPECT_TRUE(editor.moveCaretVertically(1, false));
    EXPECT_EQ(editor.caret(), 9u);  // the short line's end
    EXPECT_TRUE(editor.moveCaretVertically(1, false));
    EXPECT_EQ(editor.caret(), 15u);  // back at the fifth column
    EXPECT_TRUE(editor.moveCaretVertically(1, false));
    EXPECT_EQ(editor.caret(), 16u);  // below the last line: the end
    EXPECT_TRUE(editor.moveCaretVertically(-1, false));
    EXPECT_EQ(editor.caret(), 9u);
    EXPECT_TRUE(editor.moveCaretVertically(-1, false));
    EXPECT_EQ(editor.caret(), 5u);  // still the fifth column
    // Any other move forgets it.
    EXPECT_TRUE(editor.moveCaret(-1, false));
    EXPECT_TRUE(editor.moveCaretVertically(1, false));
    EXPECT_TRUE(editor.moveCaretVertically(1, false));
    EXPECT_EQ(editor.caret(), 14u);  // the fourth column, where this run started
}

TEST(HostTextEditorTest, AMultiLineEditorScrollsToKeepTheCaretsLineInView) {
    // Lines 10 points high under a 2-point margin in a frame 35 points high, at rest 7 points down.
    struct Case {
        const char* name;
        double frameHeight;
        std::function<void(HostTextEditor&)> input;
        double scrolled;
        size_t caret;
    };
    const auto typeLines = [](HostTextEditor& e, int lines) {
        for (int i = 0; i < lines; ++i) {
            if (i > 0) e.pressReturn();
            e.insertText(u"ab");
        }
    };
    const std::vector<Case> cases{
        {"three lines fit", 35, [&](HostTextEditor& e) { typeLines(e, 3); }, 0, 8},
        {"the fourth scrolls the text up", 35, [&](HostTextEditor& e) { typeLines(e, 4); }, 9, 11},
        {"up to the first line scrolls back", 35,
         [&](HostTextEditor& e) {
             typeLines(e, 4);
             for (int i = 0; i < 3; ++i) e.moveCaretVertically(-1, false);
         },
         0, 2},
        {"deleting a line scrolls back as far as the text goes", 35,
         [&](HostTextEditor& e) { typeLines(e, 4), e.deleteBackward(), e.deleteBackward(), e.deleteBackward(); }, 0, 8},
        {"moving the caret left onto a line above the frame", 25,
         [&](HostTextEditor& e) {
             typeLines(e, 4);
             for (int i = 0; i < 6; ++i) e.moveCaret(-1, false);
         },
         10, 5},
        {"a frame lower than a line shows the line's top", 8, [&](HostTextEditor& e) { typeLines(e, 3); }, 20, 8},
        {"the owner's offset is kept within the text", 35,
         [&](HostTextEditor& e) { typeLines(e, 4), e.setContentOffset(-1, 100); }, 9, 11},
        {"and not above it", 35, [&](HostTextEditor& e) { typeLines(e, 4), e.setContentOffset(-1, -50); }, 0, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::MonospaceTextLayout layout;
        HostTextEditor editor(true);
        editor.setLayout(&layout);
        editor.setFrame({0, 0, 100, c.frameHeight});
        editor.setContentInset(-7, 1);
        editor.setContentOffset(-1, 7);
        editor.beginEditing();
        c.input(editor);
        EXPECT_EQ(editor.caret(), c.caret);
        EXPECT_DOUBLE_EQ(editor.scrolledY(), c.scrolled);
        EXPECT_DOUBLE_EQ(editor.contentOffsetY(), c.scrolled + 7);
        EXPECT_DOUBLE_EQ(editor.contentOffsetX(), -1) << "never scrolled across";
    }
}

// The device fonts' layout of an editor's lines in a look, at its frame's width (points are pixels).
class DeviceTextLayout final : public HostTextLayout {
public:
    explicit DeviceTextLayout(lumio::StageTextLook look) : look_(std::move(look)) {}
    HostTextLines layOut(const HostTextEditor& editor) override {
        return lumio::editorTextLines(editor, editor.frame().width, 1, look_, 0);
    }

private:
    lumio::StageTextLook look_;
};

// A face's glyphs as FreeType renders them unhinted, composited in black where the device text
// rules put them: pens from the unscaled advances from a whole-pixel start, white space ending on a
// whole pixel.
class FreetypeLines {
public:
    FreetypeLines(const std::string& file, uint32_t faceIndex, double size) : size_(size) {
        EXPECT_EQ(FT_Init_FreeType(&library_), 0);
        EXPECT_EQ(FT_New_Face(library_, file.c_str(), static_cast<FT_Long>(faceIndex), &face_), 0);
        EXPECT_EQ(FT_Set_Char_Size(face_, 0, std::lround(size * 64), 72, 72), 0);
    }
    ~FreetypeLines() {
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    FreetypeLines(const FreetypeLines&) = delete;
    FreetypeLines& operator=(const FreetypeLines&) = delete;

    // Where each character of a line starts and where the line ends.
    std::vector<double> pens(std::u16string_view line) {
        std::vector<double> pens{0};
        for (char16_t unit : line) {
            EXPECT_EQ(FT_Load_Glyph(face_, FT_Get_Char_Index(face_, unit), FT_LOAD_NO_SCALE), 0);
            double advance = static_cast<double>(face_->glyph->advance.x) * size_ / face_->units_per_EM;
            if (unit == u' ') advance = std::ceil(pens.back() + std::round(advance)) - pens.back();
            pens.push_back(pens.back() + advance);
        }
        return pens;
    }

    // Alpha coverage (one byte a pixel) of a line drawn from x on the baseline y of a width x height image.
    void draw(std::u16string_view line, double x, double y, std::vector<double>& alpha, int32_t width, int32_t height) {
        const std::vector<double> at = pens(line);
        for (size_t i = 0; i < line.size(); ++i) {
            EXPECT_EQ(FT_Load_Glyph(face_, FT_Get_Char_Index(face_, line[i]), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP),
                      0);
            EXPECT_EQ(FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL), 0);
            const FT_Bitmap& bitmap = face_->glyph->bitmap;
            const auto left = static_cast<int32_t>(std::lround(x + at[i])) + face_->glyph->bitmap_left;
            const auto top = static_cast<int32_t>(std::lround(y)) - face_->glyph->bitmap_top;
            for (int32_t row = 0; row < static_cast<int32_t>(bitmap.rows); ++row) {
                for (int32_t column = 0; column < static_cast<int32_t>(bitmap.width); ++column) {
                    const int32_t px = left + column, py = top + row;
                    if (px < 0 || py < 0 || px >= width || py >= height) continue;
                    const double cover = bitmap.buffer[row * bitmap.pitch + column] / 255.0;
                    double& below = alpha[static_cast<size_t>(py) * width + px];
                    below = cover + below * (1 - cover);
                }
            }
        }
    }

private:
    double size_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// The process's device fonts, which live in its heap (kept for the rest of the process); null
// without them.
vexcore::ProcessDeviceFonts* processDeviceFonts() {
    pelgc::GCHeap::initInstanceLock();
    if (pelgc::GCHeap::init(pelgc::GCHeapSettings{}) == nullptr) return nullptr;
    vexcore::ProcessDeviceFonts* fonts = vexcore::ProcessDeviceFonts::shared();
    return fonts != nullptr && fonts->drawing() != nullptr ? fonts : nullptr;
}

// Verdana 16, left-aligned.
lumio::StageTextLook verdana16() {
    lumio::StageTextLook look;
    look.fontFamily = "Verdana";
    look.fontSize = 16;
    look.align = 0;
    return look;
}

TEST(HostTextEditorTest, WrappedAndScrolledLinesDrawAsFreetypeRendersThemCutAtTheirPlace) {
    vexcore::ProcessDeviceFonts* fonts = processDeviceFonts();
    ASSERT_NE(fonts, nullptr);
    const lumio::StageTextLook look = verdana16();
    lumio::classic::DeviceFontRequest request{"Verdana", 16, 0, 0, 0};
    const auto match = fonts->measuring().fonts().provider().platformFontOf(fonts->measuring().faceFor(request));
    ASSERT_TRUE(match);
    const lumio::classic::DeviceFontMetrics metrics = fonts->measuring().metrics(request);
    FreetypeLines freetype(match->path, match->faceIndex, 16);

    // Wide enough for "tea cup" and its space, not for the next word's first letter.
    const std::u16string text = u"tea cup tea cup tea";
    const std::vector<double> pens = freetype.pens(text);
    const double width = 2 * lumio::kEditorTextInset + (pens[7] + pens[9]) / 2;
    const double lineHeight = metrics.ascent + metrics.descent;
    const double height = std::floor(2 * lineHeight);  // two lines and most of their margins
    struct Case {
        const char* what;
        int32_t align;  // 0 left, 1 right, 2 centre
        size_t caret;
        double scrolled;
        double offsetX;  // the content's resting offset across
    };
    // The caret at the end scrolls the third line into view, with the margin under it. An offset
    // across moves every line by its negation, whatever the alignment, and leaves the wrap as it is;
    // what it moves past the place's edges is cut.
    const double lastLineScrolled = 3 * lineHeight + 2 * lumio::kEditorTextInset - height;
    const Case cases[] = {
        {"the caret on the first line", 0, 0, 0, 0},
        {"the caret on the last line", 0, text.size(), lastLineScrolled, 0},
        // A field with a left margin of 10 pixels on a screen of scale 1 rests its editor at 6 - 7 - 10.
        {"a field's left margin moves the text right", 0, text.size(), lastLineScrolled, -11},
        {"an offset right moves left-aligned text left", 0, 0, 0, 3},
        // On a screen of scale 1 a centred field rests its editor at 6 + 4 - 7, a right-aligned one
        // at 6 + 8 - 7.
        {"a centred field's offset", 2, text.size(), lastLineScrolled, 3},
        {"a right-aligned field's offset", 1, 0, 0, 7},
        {"a right-aligned field's left margin moves the text right", 1, 0, 0, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lumio::StageTextLook aligned = look;
        aligned.align = c.align;
        DeviceTextLayout layout(aligned);
        HostTextEditor editor(true);
        editor.setLayout(&layout);
        editor.setWordWrap(true);
        editor.setFrame({0, 0, width, height});
        editor.setContentInset(0, -c.offsetX);
        editor.setContentOffset(c.offsetX, 0);
        editor.setText(text);
        editor.setSelection(c.caret, c.caret);
        editor.scrollSelectionIntoView();
        EXPECT_NEAR(editor.scrolledY(), c.scrolled, 1e-9);
        const HostTextLines laid = editor.lines();
        std::vector<std::pair<size_t, size_t>> lines;
        for (const HostTextLine& line : laid.lines) lines.emplace_back(line.start, line.end);
        EXPECT_EQ(lines, (std::vector<std::pair<size_t, size_t>>{{0, 8}, {8, 16}, {16, 19}}));

        // Drawn into pixels reaching past the editor's place on the right and below.
        const int32_t canvasWidth = static_cast<int32_t>(width) + 20, canvasHeight = static_cast<int32_t>(height) + 20;
        std::vector<uint32_t> pixels(static_cast<size_t>(canvasWidth) * canvasHeight, 0);
        ASSERT_TRUE(lumio::drawEditorTextOverlay(editor, pixels.data(), canvasWidth, canvasHeight, canvasWidth, 0, 0,
                                                 width, height, 1, aligned, 0));
        std::vector<double> alpha(pixels.size(), 0);
        const auto placeWidth = static_cast<int32_t>(std::ceil(width)),
                   placeHeight = static_cast<int32_t>(std::ceil(height));
        for (size_t i = 0; i < laid.lines.size(); ++i) {
            const std::u16string_view line =
                std::u16string_view(text).substr(laid.lines[i].start, laid.lines[i].end - laid.lines[i].start);
            // Aligned by its width in whole pixels, as the device fonts measure a line.
            const double lineWidth = std::floor(freetype.pens(line).back());
            double textX = lumio::kEditorTextInset;
            if (c.align == 1) textX = width - lumio::kEditorTextInset - lineWidth;
            if (c.align == 2) textX = (width - lineWidth) / 2;
            textX -= c.offsetX;
            EXPECT_NEAR(laid.lines[i].stops.front(), textX, 1e-9) << "line " << i;
            freetype.draw(line, textX,
                          lumio::kEditorTextInset + metrics.ascent + static_cast<double>(i) * lineHeight - c.scrolled,
                          alpha, placeWidth, placeHeight);
        }
        int32_t worst = 0;
        int64_t inked = 0;
        for (int32_t y = 0; y < canvasHeight; ++y) {
            for (int32_t x = 0; x < canvasWidth; ++x) {
                const size_t i = static_cast<size_t>(y) * canvasWidth + x;
                const auto want =
                    x < placeWidth && y < placeHeight
                        ? static_cast<int32_t>(std::lround(alpha[static_cast<size_t>(y) * placeWidth + x] * 255))
                        : 0;
                worst = std::max(worst, std::abs(static_cast<int32_t>(pixels[i] >> 24) - want));
                inked += want > 0;
            }
        }
        EXPECT_GT(inked, 100);
        EXPECT_LE(worst, 1);
    }
}

TEST(HostTextEditorTest, AtAStageScaleTheEditorsOwnLinesAreDrawn) {
    ASSERT_NE(processDeviceFonts(), nullptr);
    // Laid out in the frame's points at 16; drawn at a stage scale of 2 with the same font (8 at 2)
    // into a place as many device pixels as the frame has points.
    const lumio::StageTextLook framePoints = verdana16();
    lumio::StageTextLook atScale = framePoints;
    atScale.fontSize = 8;
    DeviceTextLayout layout(framePoints);
    for (const double width : {65.0, 66.0, 67.0, 68.0}) {
        SCOPED_TRACE(width);
        HostTextEditor editor(true);
        editor.setLayout(&layout);
        editor.setWordWrap(true);
        editor.setText(u"tea cup tea cup tea cup");
        const HostTextLines laid = editor.lines();
        ASSERT_FALSE(laid.lines.empty());
        const double height = 2 * laid.margin + 8 * laid.lineHeight;
        editor.setFrame({0, 0, width, height});
        const HostTextLines shown = editor.lines();
        const int32_t canvasWidth = static_cast<int32_t>(width), canvasHeight = static_cast<int32_t>(height);
        std::vector<uint32_t> pixels(static_cast<size_t>(canvasWidth) * canvasHeight, 0);
        ASSERT_TRUE(lumio::drawEditorTextOverlay(editor, pixels.data(), canvasWidth, canvasHeight, canvasWidth, 0, 0,
                                                 width, height, 2, atScale, 0));
        // Ink down to the last laid line and none under it.
        int32_t lowestInk = -1;
        for (int32_t y = 0; y < canvasHeight; ++y) {
            for (int32_t x = 0; x < canvasWidth; ++x) {
                if ((pixels[static_cast<size_t>(y) * canvasWidth + x] >> 24) != 0) lowestInk = y;
            }
        }
        const double linesBottom = shown.margin + static_cast<double>(shown.lines.size()) * shown.lineHeight;
        EXPECT_GT(lowestInk, linesBottom - shown.lineHeight);
        EXPECT_LT(lowestInk, linesBottom);
    }
}

TEST(HostTextEditorTest, ParagraphsWrapAtTheirLastSpaceOrBeforeTheUnitThatOverflows) {
    struct Case {
        const char* paragraph;
        double room;
        std::vector<size_t> ends;
    };
    // Every unit is 10 wide but "W", 30.
    const Case cases[] = {
        {"a bW", 35, {2, 3, 4}},   // back to the space, "bW" still overflows: "W" alone
        {"a bc", 35, {2, 4}},      // back to the space, "bc" fits
        {"abcd", 25, {2, 4}},      // no space: before the overflowing unit
        {"ab  cd", 25, {4, 6}},    // spaces hang past the edge
        {"W", 5, {1}},             // a unit wider than the room keeps its line
        {"a W b", 15, {2, 4, 5}},  // "W" wider than the room keeps the line from its space
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paragraph);
        const std::string ascii = c.paragraph;
        const std::u16string paragraph(ascii.begin(), ascii.end());
        std::vector<double> prefixes{0};
        for (char16_t unit : paragraph) prefixes.push_back(prefixes.back() + (unit == u'W' ? 30 : 10));
        EXPECT_EQ(lumio::wrappedLineEnds(paragraph, prefixes, c.room), c.ends);
    }
}

TEST(HostTextEditorTest, SurrogatePairsMoveAndDeleteAsOneCharacter) {
    HostTextEditor editor(false);
    editor.setText(u"a\U0001F600b");  // a, a pair, b
    editor.setSelection(3, 3);
    editor.beginEditing();
    EXPECT_TRUE(editor.moveCaret(-1, false));
    EXPECT_EQ(editor.caret(), 1u);
    EXPECT_TRUE(editor.moveCaret(1, false));
    EXPECT_EQ(editor.caret(), 3u);
    EXPECT_TRUE(editor.deleteBackward());
    EXPECT_EQ(editor.text(), u"ab");
    EXPECT_EQ(editor.caret(), 1u);
}

TEST(HostTextEditorTest, TheOwnersSettingsAreNotReportedAndKeepTheSelectionInTheText) {
    EditorLog log;
    HostTextEditor editor(true);
    editor.setDelegate(&log);
    editor.setText(u"one\ntwo");
    editor.setSelection(7, 4);
    editor.setText(u"on");
    EXPECT_EQ(editor.selectionStart(), 2u);
    EXPECT_EQ(editor.selectionEnd(), 2u);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_FALSE(editor.insertText(u"x"));  // not editing yet
    editor.beginEditing();
    editor.endEditing();
    editor.endEditing();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"begin", "end"}));
}

TEST(HostTextEditorTest, ClipboardCommandsGoThroughTheHostClipboard) {
    hostClipboard().clearText();
    EditorLog log;
    HostTextEditor editor(false);
    editor.setDelegate(&log);
    editor.setText(u"caf\u00E9 \U0001F600!");
    editor.beginEditing();
    EXPECT_FALSE(editor.paste());  // nothing to paste
    EXPECT_FALSE(editor.copy());   // nothing selected
    editor.setSelection(0, 7);
    EXPECT_TRUE(editor.copy());
    EXPECT_EQ(hostClipboard().text(), std::optional<std::string>("caf\xC3\xA9 \xF0\x9F\x98\x80"));
    EXPECT_TRUE(editor.cut());
    EXPECT_EQ(editor.text(), u"!");
    hostClipboard().setText("a\r\nb");
    EXPECT_TRUE(editor.paste());  // a single line drops the breaks
    EXPECT_EQ(editor.text(), u"ab!");
    editor.setSecure(true);
    editor.setSelection(0, 3);
    EXPECT_FALSE(editor.copy());
    EXPECT_FALSE(editor.cut());
    EXPECT_EQ(hostClipboard().text(), std::optional<std::string>("a\r\nb"));
    EXPECT_EQ(log.calls[1], "ask 0+7 \"\"");
    hostClipboard().clearText();
}

}  // namespace
}  // namespace host
