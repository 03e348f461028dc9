// The text field engine: break rules, formats, layout and measures, editing and markup, over a
// small embedded font table made here (every glyph 130 units wide on a 1024-unit em).
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "text/classic/FieldKeyCommands.h"
#include "text/classic/FieldTextInput.h"
#include "text/classic/HtmlTokenizer.h"
#include "text/classic/InputRestriction.h"
#include "text/classic/LineBreakRules.h"
#include "text/classic/RichEdit.h"
#include "text/classic/StyleSheetImpl.h"
#include "text/classic/TextFormatRecord.h"
#include "text/classic/TextUnits.h"

namespace lumio::classic {
namespace {

class TableFont final : public EmbeddedFieldFont {
public:
    explicit TableFont(bool smallText, std::u16string missing = u"") : smallText_(smallText), missing_(missing) {}
    [[nodiscard]] uint16_t glyphIndex(uint16_t code) const override {
        return missing_.find(static_cast<char16_t>(code)) != std::u16string::npos || code < 32 ? kNoGlyph : code;
    }
    [[nodiscard]] int32_t advance(uint16_t glyph) const override { return glyph == ' ' ? 100 : 130; }
    [[nodiscard]] int32_t ascent() const override { return 800; }
    [[nodiscard]] int32_t descent() const override { return 200; }
    [[nodiscard]] int32_t emUnits() const override { return 1024; }
    [[nodiscard]] bool smallText() const override { return smallText_; }
    [[nodiscard]] int32_t kerning(uint16_t left, uint16_t right) const override {
        if (left == '*' && right == 'W') return -60;
        return left == 'A' && right == 'V' ? -30 : 0;
    }

private:
    bool smallText_;
    std::u16string missing_;
};

class TableFonts final : public EmbeddedFontSource {
public:
    explicit TableFonts(bool smallText, std::u16string missing = u"") : font_(smallText, std::move(missing)) {}
    const EmbeddedFieldFont* findEmbeddedFont(const std::string& name, bool, bool) override {
        return name == "Table" ? &font_ : nullptr;
    }

private:
    TableFont font_;
};

// An embedded-font field of 1024-twip text (glyphs 130 twips wide, spaces 100) in a frame of
// width x height twips.
struct TableField {
    explicit TableField(int32_t width = 4000, int32_t height = 4000, int32_t version = 10, bool smallText = false,
                        std::u16string missing = u"")
        : fonts(smallText, std::move(missing)), field(&fonts, nullptr, version) {
        field.setFlag(RichEdit::kEmbedFonts, true);
        field.charFormat().setFace("Table", 10);
        field.charFormat().size = -1024;
        field.setFrameRect(SRECT{0, width, 0, height});
    }
    TableFonts fonts;
    RichEdit field;
};

std::vector<std::string> lineTexts(const RichEdit& field) {
    std::vector<std::string> out;
    int64_t start = 0;
    for (int32_t i = 0; i < field.lineCount(); ++i) {
        const auto count = static_cast<int64_t>(field.line(i).chars.size());
        out.push_back(utf16ToUtf8(field.plainText(start, start + count, '|')));
        start += count;
    }
    return out;
}

TEST(LineBreakRules, RuleSetsByCase) {
    struct Case {
        char16_t c, n;
        bool simple, kinsoku, v6, v8;
    };
    const Case cases[] = {
        {u'A', u'-', false, true, true, false},     // before a hyphen: R2 and R3 only
        {u'-', u'B', true, true, true, true},       // after a hyphen everywhere
        {u'x', u' ', false, true, true, true},      // before a space
        {u'\u4E00', u'\u3001', false, false, false, false},  // never before an ideographic comma
        {u'\uFFE5', u'1', false, false, false, false},       // fullwidth yen before a digit
        {u'1', u'\uFF05', false, false, false, false},       // digit before fullwidth percent
        {u'\u4E00', u'\u4E8C', false, true, true, true},     // between ideographs
        {u'\u4E00', u'\uFF6D', false, false, false, false},  // small halfwidth katakana
        {u'\u4E00', u'\uFF9E', false, false, false, false},  // sound mark
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << static_cast<int>(k.c) << " " << static_cast<int>(k.n));
        EXPECT_EQ(breakAfterSimple(k.c, k.n, false, false), k.simple);
        EXPECT_EQ(breakAfterKinsoku(k.c, k.n), k.kinsoku);
        EXPECT_EQ(breakAfter(k.c, k.n, FontLanguage::kJapanese), k.v6);
        EXPECT_EQ(breakAfterV8(k.c, k.n, FontLanguage::kJapanese), k.v8);
    }
    // A surrogate pair never breaks inside under the version 8 rule; without a language only
    // spaces and hyphens break.
    EXPECT_FALSE(breakAfterV8(0xD840, 0xDC00, FontLanguage::kJapanese));
    EXPECT_FALSE(breakAfterV8(0x4E00, 0x4E8C, FontLanguage::kNone));
    EXPECT_TRUE(breakAfterV8(' ', 0x4E8C, FontLanguage::kNone));
    // The double-byte tables apply only on a double-byte code page.
    EXPECT_FALSE(breakAfterSimple(0x8140, 0x8141, true, true));
    EXPECT_TRUE(breakAfterSimple(0x8140, 0x8260, true, true));
}

TEST(FieldFormats, InterningTabStopsAndTargets) {
    FormatTable<ECharFormat> table;
    ECharFormat format;
    std::vector<std::size_t> capacities;
    for (uint32_t i = 0; i < 5; ++i) {
        format.color = i;
        EXPECT_EQ(table.intern(format), i);
        capacities.push_back(table.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<std::size_t>{1, 2, 4, 4, 8}));
    format.color = 2;
    EXPECT_EQ(table.intern(format), 2);
    format.styleFlags |= ECharFormat::kMetricsCached;
    EXPECT_EQ(table.intern(format), 2);  // the metrics bit is not compared
    for (uint32_t i = 5; i < FormatTable<ECharFormat>::kLimit; ++i) {
        format.color = i;
        ASSERT_TRUE(table.intern(format));
    }
    format.color = 0xFFFFFF;
    EXPECT_FALSE(table.intern(format));  // a 16-bit index never wraps
    EXPECT_EQ(parseTabStops("12, 24,,x36"), (std::vector<int32_t>{12, 24, 0, 36}));
    EXPECT_TRUE(parseTabStops("").empty());
    EXPECT_EQ(writeTabStops({12, 24, 0}), "12,24,0");
    format.setTarget(std::string(40, 't'));
    EXPECT_EQ(format.target.size(), 31u);
}

TEST(RichEditFormats, AFullTableDropsUnusedFormatsBeforeAnIndexWouldWrap) {
    TableField f;
    ASSERT_TRUE(f.field.setText("used", false));
    ECharFormat format = f.field.charFormat();
    for (uint32_t i = 1; f.field.charFormats().size() < FormatTable<ECharFormat>::kLimit; ++i) {
        format.color = i;
        ASSERT_TRUE(f.field.internCharFormat(format));
    }
    f.field.charFormat().color = 0xFF123456;
    f.field.setSelection(4, 4);
    ASSERT_TRUE(f.field.insertUtf8("!", false));
    EXPECT_EQ(f.field.charFormats().size(), 2u);
    EXPECT_EQ(utf16ToUtf8(f.field.plainText(0, 5)), "used!");
    EXPECT_EQ(f.field.charFormats()[f.field.charRecord(4)->charFormat].color, 0xFF123456u);
    EXPECT_EQ(f.field.charFormats()[f.field.charRecord(0)->charFormat].color, 0xFF000000u);
}

TEST(EDevice, EmbeddedRunsScaleRoundAndKern) {
    struct Case {
        bool smallText;
        int32_t version;
        uint32_t style;
        std::u16string text;
        int32_t width;
    };
    const Case cases[] = {
        {true, 10, 0, u"abc", 420},   // 130 rounded up to 140 each
        {true, 6, 0, u"abc", 390},    // no rounding before version 7
        {false, 10, 0, u"abc", 390},
        {false, 10, ECharFormat::kKerning, u"AV", 230},
        {false, 7, ECharFormat::kKerning, u"AV", 260},  // kerning from version 8 only
        {false, 10, 0, u"a\u00E9b", 260},                 // a missing glyph adds nothing
    };
    for (const Case& k : cases) {
        TableFonts fonts(k.smallText, u"\u00E9");
        EDevice device(&fonts, nullptr, k.version);
        device.setTwipMode(true);
        ECharFormat format;
        format.setFace("Table", 10);
        format.size = -1024;
        format.styleFlags = k.style;
        EXPECT_EQ(device.measureRun(format, reinterpret_cast<const uint16_t*>(k.text.data()),
                                    static_cast<int32_t>(k.text.size()), 0),
                  k.width);
    }
    // The one-pass prefix advances are the per-prefix ones, with kerning, spacing and rounding.
    for (const bool smallText : {false, true}) {
        TableFonts fonts(smallText, u"\u00E9");
        EDevice device(&fonts, nullptr, 10);
        device.setTwipMode(true);
        ECharFormat format;
        format.setFace("Table", 10);
        format.size = -1024;
        format.styleFlags = ECharFormat::kKerning;
        format.letterSpacing = 30;
        const std::u16string run = u"AVa\u00E9AVb";
        const auto* units = reinterpret_cast<const uint16_t*>(run.data());
        const auto count = static_cast<int32_t>(run.size());
        std::vector<double> advances;
        device.runAdvances(format, units, count, advances);
        ASSERT_EQ(advances.size(), run.size() + 1);
        for (int32_t k = 0; k <= count; ++k) EXPECT_EQ(advances[k], device.runAdvance(format, units, k)) << k;
    }
    TableFonts fonts(false);
    EDevice device(&fonts, nullptr, 10);
    device.setTwipMode(true);
    ECharFormat format;
    format.setFace("Table", 10);
    format.size = -240;
    const uint16_t a = 'a';
    EXPECT_EQ(device.measureRun(format, &a, 1, 0), 130 * 240 / 1024);
    EXPECT_EQ(device.fontMetrics(format).ascent, 800 * 240 / 1024);
    EXPECT_EQ(EDevice::divide(7, 0), 0);
    EXPECT_EQ(EDevice::divide(7, -1), -7);
}

TEST(RichEditLayout, WrapsAtSpacesKeepsTrailingSpacesAndBreaksLongWords) {
    // 1000 twips of text room: seven 130-twip glyphs fit on a line ("aa bb cc" is 980 wide).
    TableField f(1080, 4000);
    f.field.setFlag(RichEdit::kWordWrap, true);
    f.field.setFlag(RichEdit::kMultiline, true);
    f.field.setText("aa bb cc dddddddddddddddd\ree", false);
    EXPECT_EQ(lineTexts(f.field), (std::vector<std::string>{"aa bb cc ", "ddddddd", "ddddddd", "dd|", "ee"}));
    // Narrowing reflows; no line starts with a space.
    f.field.setFrameRect(SRECT{0, 700, 0, 4000});
    for (const std::string& text : lineTexts(f.field)) EXPECT_NE(text.front(), ' ') << text;
    EXPECT_EQ(utf16ToUtf8(f.field.plainText(0, f.field.length(), '|')), "aa bb cc dddddddddddddddd|ee");
}

TEST(RichEditLayout, ContentBeforeVersion8WrapsByTheOlderRule) {
    struct Case {
        int32_t version;
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // Version 7 breaks before a space too, so "cc" fits and its space follows it.
        {7, "aa bb cc dd", {"aa bb cc ", "dd"}},
        // Before version 6 a word is measured with its space: "cc " does not fit.
        {5, "aa bb cc dd", {"aa bb ", "cc dd"}},
        {6, "aa-bb-cc-dd", {"aa-bb-", "cc-dd"}},
        {7, "abcdefghij", {"abcdefg", "hij"}},
    };
    for (const Case& k : cases) {
        TableField f(1080, 4000, k.version);
        f.field.setFlag(RichEdit::kWordWrap, true);
        f.field.setText(k.text, false);
        EXPECT_EQ(lineTexts(f.field), k.lines) << k.version << " " << k.text;
    }
}

TEST(RichEditLayout, PasswordFieldsWrapAsTheirPasswordUnitsMeasure) {
    // Every character, a space too, is measured as '*' (130 twips). A line's last character is kerned
    // with the real character after it, one inside the line with the '*' after it: before a 'W' the
    // eighth '*' is 60 twips narrower, and eight fit the 1000 twips where seven did.
    struct Case {
        const char* text;
        bool kerning;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"aa bb cc dd", false, {"aa bb ", "cc dd"}},
        {"aaaaaaaaWbbb", false, {"aaaaaaa", "aWbbb"}},
        {"aaaaaaaaWbbb", true, {"aaaaaaaa", "Wbbb"}},
        {"aaaaaaaWWbbb", true, {"aaaaaaaW", "Wbbb"}},
    };
    for (const Case& k : cases) {
        TableField f(1080, 4000);
        if (k.kerning) f.field.charFormat().styleFlags |= ECharFormat::kKerning;
        f.field.setFlag(RichEdit::kPassword, true);
        f.field.setFlag(RichEdit::kWordWrap, true);
        f.field.setText(k.text, false);
        EXPECT_EQ(lineTexts(f.field), k.lines) << k.text << " " << k.kerning;
    }
}

TEST(RichEditLayout, TabsAlignmentAndMeasures) {
    TableField f(4000 + 80, 4000);
    EParaFormat& para = f.field.paraFormat();
    para.tabStops = {10, 40};
    f.field.setText("a\tb", false);
    // The tab after x 130 moves to the stop at 200 twips, 'b' ends at 330.
    EXPECT_EQ(f.field.xOfOffset(0, 2, true), 40 + 200);
    EXPECT_EQ(f.field.textWidth(), 330);
    // A stop past the coordinates a line can hold is never reached: the next stop is taken, or the
    // tab does not advance. 214,748,465 pixels are 2^32 + 1,004 twips, which 32-bit arithmetic wrapped
    // to a stop of 1,004 twips inside the line.
    para.tabStops = {INT32_MAX, 10};
    f.field.setText("a\tbbb", false);
    EXPECT_EQ(f.field.xOfOffset(0, 2, true), 40 + 200);
    para.tabStops = {214748465};
    f.field.setText("a\tbb", false);
    EXPECT_EQ(f.field.xOfOffset(0, 2, true), 40 + 130);
    // Without stops the interval is 4 x halfHeight (halfHeight (800 + 200) / 2 = 500): the tab
    // after x 170 ends at 2000.
    para.tabStops.clear();
    f.field.setText("x\ty", false);
    EXPECT_EQ(f.field.xOfOffset(0, 2, true), 2000);
    // Right alignment leaves one unit free; centre shifts by half the free room.
    para.align = EParaFormat::kRight;
    f.field.setText("ab", false);
    EXPECT_EQ(f.field.xOfOffset(0, 0, false), 40 + 4000 - 260 - 1);
    para.align = EParaFormat::kCenter;
    f.field.setText("abc", false);
    EXPECT_EQ(f.field.xOfOffset(0, 0, false), 40 + ((4000 - 390) >> 1));
    // Three lines of 1000 twips; the last line's leading is not counted.
    para.align = EParaFormat::kLeft;
    para.leading = 40;
    f.field.setFlag(RichEdit::kMultiline, true);
    f.field.setText("a\rb\rc", false);
    EXPECT_EQ(f.field.lineCount(), 3);
    EXPECT_EQ(f.field.textHeight(), 3 * 1040 - 40);
}

TEST(RichEditLayout, AutoSizeFollowsTheText) {
    TableField f(400, 400);
    f.field.setAutoSize(RichEdit::kAutoSizeLeft);
    f.field.setFlag(RichEdit::kReadOnly, true);
    f.field.setText("abcd", false);
    // Content 520 plus 40 on each side; one 1000-twip line plus 80.
    EXPECT_EQ(f.field.frameRect(), (SRECT{0, 600, 0, 1080}));
    EXPECT_TRUE(f.field.boundsChanged());
    // An editable field leaves half the format's half height for the caret.
    f.field.setFlag(RichEdit::kReadOnly, false);
    f.field.setText("abc", false);
    EXPECT_EQ(f.field.frameRect().xmax, 390 + 250 + 80);
    f.field.setAutoSize(RichEdit::kAutoSizeRight);
    f.field.setText("ab", false);
    EXPECT_EQ(f.field.frameRect().xmax - f.field.frameRect().xmin, 260 + 250 + 80);
}

TEST(RichEditEditing, InsertionFiltersRestrictsAndLimits) {
    struct Case {
        const char16_t* restrict;
        int32_t maxChars;
        std::u16string typed;
        std::string result;
        bool passesWhole;  // restrictionAllows: every typed unit passes
    };
    const Case cases[] = {
        {u"a-z", 0, u"AbC1", "abc", false},     // the other case of a letter passes
        {u"a-z", 0, u"AbC", "abc", true},
        {u"^0-9", 0, u"a1b2", "ab", false},     // excluded digits
        {u"0-9\\-", 0, u"-1x", "-1", false},    // an escaped hyphen
        {nullptr, 3, u"abcdef", "abc", true},   // maxChars
        {u"", 0, u"abc", "", false},            // an empty restriction lets nothing through
        {nullptr, 0, u"a\u00E9b", "ab", true},  // no glyph in the embedded font
    };
    for (const Case& k : cases) {
        TableField f(4000, 4000, 10, false, u"\u00E9");
        if (k.restrict != nullptr) f.field.setRestrict(std::u16string(k.restrict));
        f.field.setMaxChars(k.maxChars);
        f.field.insertAtSelection(reinterpret_cast<const uint16_t*>(k.typed.data()),
                                  static_cast<int32_t>(k.typed.size()), true);
        EXPECT_EQ(utf16ToUtf8(f.field.plainText(0, f.field.length())), k.result) << k.result;
        EXPECT_EQ(f.field.restrictionAllows(k.typed), k.passesWhole) << k.result;
    }
    // Script text keeps a character without a glyph; deletion and the caret.
    TableField f(4000, 4000, 10, false, u"\u00E9");
    f.field.setText("a\xC3\xA9" "b", false);
    EXPECT_EQ(f.field.length(), 3);
    f.field.setSelection(1, 2);
    f.field.replaceSelection(u"XY");
    EXPECT_EQ(utf16ToUtf8(f.field.plainText(0, f.field.length())), "aXYb");
    EXPECT_EQ(f.field.selectionEnd(), 3);
    f.field.deleteRange(0, 2);
    EXPECT_EQ(utf16ToUtf8(f.field.plainText(0, f.field.length())), "Yb");
    // A range replaced keeps the selection made backwards, lower end first.
    f.field.setSelection(2, 1);
    EXPECT_TRUE(f.field.replaceRange(0, 1, u"WV"));
    EXPECT_EQ(utf16ToUtf8(f.field.plainText(0, f.field.length())), "WVb");
    EXPECT_EQ(f.field.selectionBegin(), 1);
    EXPECT_EQ(f.field.selectionEnd(), 2);
    // Overwrite replaces as many characters as it brings, a surrogate pair counting as one.
    f.field.setText("ab\xF0\x9F\x98\x80" "c", false);
    f.field.setOverwrite(true);
    f.field.setSelection(0, 0);
    f.field.replaceSelection(u"XYZ");
    EXPECT_EQ(utf16ToUtf8(f.field.plainText(0, f.field.length())), "XYZc");
}

TEST(RichEditHtml, ImportTable) {
    struct Case {
        const char* html;
        bool multiline;
        int32_t version;
        const char* text;
    };
    const Case cases[] = {
        {"a<br>b", false, 8, "ab"},
        {"a<br>b", false, 6, "a|b"},
        {"<p>one</p><p>two</p>", true, 10, "one|two|"},
        {"x &amp; &lt;y&gt; &quot;&apos; &bogus; &#65;&#x42;", false, 10, "x & <y> \"' &bogus; AB"},
        {"<b>bold<i>both</b>still</i>", false, 10, "boldbothstill"},
        {"cut <font color=\"#f00", false, 10, "cut "},  // a malformed tag ends the import
        {"<unknown>kept</unknown><!-- gone -->", false, 10, "kept"},
        {"<li>one</li><li>two</li>", true, 10, "one|two|"},
        {"a<tab/>b", false, 10, "a\tb"},
    };
    for (const Case& k : cases) {
        TableField f(4000, 4000, k.version);
        f.field.setFlag(RichEdit::kHtml, true);
        f.field.setFlag(RichEdit::kMultiline, k.multiline);
        EXPECT_TRUE(f.field.setText(k.html, true));
        EXPECT_EQ(utf16ToUtf8(f.field.plainText(0, f.field.length(), '|')), k.text) << k.html;
    }
}

TEST(RichEditHtml, FormatsFromMarkup) {
    TableField f;
    f.field.setFlag(RichEdit::kHtml, true);
    f.field.setFlag(RichEdit::kMultiline, true);
    f.field.charFormat().size = -240;
    f.field.setText("<p align=\"CENTER\"><font size=\"+2\" color=\"#f00\">a</font><font size=\"0\">b</font>"
                    "<font size=\"200\" color=\"ff0000\">c</font><b>d<i>e</b>f</i></p><p align=\"middle\">g</p>",
                    true);
    const auto charAt = [&](int64_t i) { return f.field.charFormats()[f.field.charRecord(i)->charFormat]; };
    const auto paraAt = [&](int64_t i) { return f.field.paraFormats()[f.field.charRecord(i)->paraFormat]; };
    EXPECT_EQ(charAt(0).size, -280);
    EXPECT_EQ(charAt(0).color, 0xFF000F00u);
    EXPECT_EQ(charAt(1).size, -20);
    EXPECT_EQ(charAt(2).size, -2540);
    EXPECT_EQ(charAt(2).color, 0xFF000000u);  // no number sign: unchanged
    EXPECT_EQ(charAt(3).styleFlags & 3u, 1u);
    EXPECT_EQ(charAt(4).styleFlags & 3u, 3u);
    EXPECT_EQ(charAt(5).styleFlags & 3u, 3u);  // the closing b did not match the open i
    EXPECT_EQ(paraAt(0).align, EParaFormat::kCenter);
    EXPECT_EQ(paraAt(7).align, EParaFormat::kLeft);
}

TEST(RichEditHtml, MarkupNumbersPastTheInt64RangeSaturate) {
    TableField f;
    f.field.setFlag(RichEdit::kHtml, true);
    f.field.setFlag(RichEdit::kMultiline, true);
    f.field.charFormat().size = -240;
    // strtoll holds each number at 2^63 - 1 or -2^63; in twips they are the largest and smallest sizes.
    f.field.setText("<textformat leftmargin=\"99999999999999999999\"><p><font size=\"99999999999999999999\">a</font>"
                    "<font size=\"-99999999999999999999\">b</font></p></textformat>",
                    true);
    const auto charAt = [&](int64_t i) { return f.field.charFormats()[f.field.charRecord(i)->charFormat]; };
    EXPECT_EQ(charAt(0).size, -2540);
    EXPECT_EQ(charAt(1).size, -20);
    EXPECT_EQ(f.field.paraFormats()[f.field.charRecord(0)->paraFormat].leftMargin, INT32_MAX);
    // The largest margin puts the line's start at the text's right edge (a 32-bit sum of margin and
    // edge wrapped it far to the left).
    EXPECT_EQ(f.field.xOfOffset(0, 0, false), 4000 - 40);
}

TEST(RichEditHtml, ExportAndRoundTrip) {
    TableField f(4000, 4000, 10);
    f.field.setFlag(RichEdit::kHtml, true);
    f.field.setFlag(RichEdit::kMultiline, true);
    f.field.charFormat().size = -240;
    f.field.setText("a&b", true);
    EXPECT_EQ(f.field.htmlText(0, f.field.length()),
              "<P ALIGN=\"LEFT\"><FONT FACE=\"Table\" SIZE=\"12\" COLOR=\"#000000\" LETTERSPACING=\"0\" "
              "KERNING=\"0\">a&amp;b</FONT></P>");
    EXPECT_EQ(f.field.htmlText(1, 1), "");
    const std::string markup =
        "<TEXTFORMAT LEFTMARGIN=\"20\"><P ALIGN=\"LEFT\"><FONT FACE=\"Table\" SIZE=\"12\" COLOR=\"#000000\" "
        "LETTERSPACING=\"0\" KERNING=\"0\">x<B>y</B>z</FONT></P></TEXTFORMAT><P ALIGN=\"RIGHT\"><FONT FACE=\"Table\" "
        "SIZE=\"12\" COLOR=\"#000000\" LETTERSPACING=\"0\" KERNING=\"0\"><A HREF=\"u\" TARGET=\"\">l</A></FONT></P>";
    f.field.setText(markup, true);
    EXPECT_EQ(utf16ToUtf8(f.field.plainText(0, f.field.length(), '|')), "xyz|l|");
    EXPECT_EQ(f.field.htmlText(0, f.field.length()), markup);
    EXPECT_FALSE(f.field.setText(markup, true));  // the same text again does nothing
}

TEST(TextUnits, Utf8RoundTrip) {
    const std::string text = "a\xC2\xA0\xE2\x82\xAC\xF0\x9F\x98\x80";
    const std::u16string units = utf8ToUtf16(text);
    EXPECT_EQ(units.size(), 5u);
    EXPECT_EQ(utf16ToUtf8(units), text);
    EXPECT_EQ(utf8ToUtf16("\xFF" "a"), u"\uFFFDa");
}

}  // namespace
}  // namespace lumio::classic

namespace lumio::classic {
namespace {

TEST(FieldKeyCommands, KeysEditAndMoveTheCaret) {
    struct Step {
        uint16_t unit;
        uint16_t key;
        uint8_t modifiers;
        const char* text;  // "|" marks the caret, "[...]" a selection from anchor to caret
    };
    const Step steps[] = {
        {'a', 0, 0, "a|"},
        {'b', 0, 0, "ab|"},
        {0, kKeySpace, 0, "ab |"},
        {'c', 0, 0, "ab c|"},
        {0, kKeyLeft, 0, "ab |c"},
        {0, kKeyLeft, kModShift, "ab[| ]c"},
        {0, kKeyBackspace, 0, "ab|c"},
        {0, kKeyEnd, 0, "abc|"},
        {0, kKeyLeft, kModOption, "|abc"},
        {0, kKeyForwardDelete, 0, "|bc"},
        {0, kKeyRight, kModCommand, "bc|"},
        {0, kKeyEnter, 0, "bc|"},  // a single-line field takes no newline
        {0, kKeySelectAll, 0, "[bc|]"},
        {'x', 0, 0, "x|"},
        {0, kKeyHome, kModShift, "[|x]"},
        {0, kKeyBackspace, 0, "|"},
    };
    TableField f;
    std::string trace;
    for (const Step& step : steps) {
        (void)handleFieldKey(f.field, step.unit, step.key, step.modifiers);
        const std::string text = utf16ToUtf8(f.field.plainText(0, f.field.length()));
        const auto begin = static_cast<std::size_t>(f.field.selectionBegin());
        const auto end = static_cast<std::size_t>(f.field.selectionEnd());
        std::string shown = text;
        if (begin == end) {
            shown.insert(end, "|");
        } else {
            shown.insert(std::max(begin, end), begin < end ? "|]" : "]");
            shown.insert(std::min(begin, end), begin < end ? "[" : "[|");
        }
        EXPECT_EQ(shown, step.text) << "key " << step.key << " unit " << step.unit;
    }
    EXPECT_EQ(boundFieldCommand(kKeyRight, kModShift | kModOption), "MoveWordRightAndModifySelection");
    EXPECT_TRUE(boundFieldCommand(kKeyLeft, kModControl | kModOption).empty());
}

// A clipboard that keeps its text and every text offered for pasting, refusing them when told to.
struct RecordingClipboard final : FieldClipboard {
    std::optional<std::u16string> text() override { return held; }
    void setText(std::u16string_view text) override { held = std::u16string(text); }
    bool acceptPaste(std::u16string_view text) override {
        offered.emplace_back(text);
        return !refuse;
    }
    std::optional<std::u16string> held;
    std::vector<std::u16string> offered;
    bool refuse = false;
};

TEST(FieldKeyCommands, ClipboardCommandsFollowTheFieldsFlags) {
    struct Case {
        const char* name;
        uint32_t flags;
        bool withClipboard;
        bool cut, copy, paste, clear;
    };
    const Case cases[] = {
        {"editable", 0, true, true, true, true, true},
        {"password", RichEdit::kPassword, true, false, false, true, true},
        {"read only", RichEdit::kReadOnly, true, false, true, false, false},
        {"no clipboard", 0, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        TableField f;
        (void)f.field.setText("hello world", false);
        for (uint32_t flag : {RichEdit::kPassword, RichEdit::kReadOnly}) f.field.setFlag(flag, (c.flags & flag) != 0);
        f.field.setSelection(5, 0);
        RecordingClipboard clipboard;
        clipboard.held = u"x";
        FieldClipboard* given = c.withClipboard ? &clipboard : nullptr;
        EXPECT_EQ(fieldCommandEnabled(f.field, "Cut", given), c.cut) << c.name;
        EXPECT_EQ(fieldCommandEnabled(f.field, "Copy", given), c.copy) << c.name;
        EXPECT_EQ(fieldCommandEnabled(f.field, "Paste", given), c.paste) << c.name;
        EXPECT_EQ(fieldCommandEnabled(f.field, "Clear", given), c.clear) << c.name;
        EXPECT_EQ(runFieldCommand(f.field, "Copy", given), c.copy) << c.name;
        EXPECT_EQ(clipboard.held, c.copy ? u"hello" : u"x") << c.name;
    }

    // Cut keeps the cut text; paste offers it again and inserts it at the caret; a refused paste
    // leaves the text alone.
    TableField f;
    (void)f.field.setText("hello world", false);
    f.field.setSelection(0, 6);
    RecordingClipboard clipboard;
    EXPECT_FALSE(fieldCommandEnabled(f.field, "Paste", &clipboard));
    EXPECT_TRUE(handleFieldKey(f.field, 0, kKeyCut, 0, &clipboard));
    EXPECT_EQ(clipboard.held, u"hello ");
    EXPECT_EQ(utf16ToUtf8(f.field.plainText(0, f.field.length())), "world");
    f.field.setSelection(5, 5);
    EXPECT_TRUE(handleFieldKey(f.field, 0, kKeyPaste, 0, &clipboard));
    EXPECT_EQ(utf16ToUtf8(f.field.plainText(0, f.field.length())), "worldhello ");
    clipboard.refuse = true;
    EXPECT_FALSE(handleFieldKey(f.field, 0, kKeyPaste, 0, &clipboard));
    EXPECT_EQ(utf16ToUtf8(f.field.plainText(0, f.field.length())), "worldhello ");
    EXPECT_EQ(clipboard.offered.size(), 2u);
}

TEST(RichEditEditing, LinkUnderAPoint) {
    TableField f;
    f.field.setFlag(RichEdit::kHtml, true);
    (void)f.field.setText("<a href=\"http://a.example/\">ab</a>cd", true);
    const auto box = f.field.charBoundaries(0);
    ASSERT_TRUE(box.has_value());
    const auto inside = [&](int64_t index) {
        const auto b = *f.field.charBoundaries(index);
        return std::pair<int32_t, double>{static_cast<int32_t>(b[0] + b[2] / 2), b[1] + b[3] / 2};
    };
    EXPECT_EQ(f.field.linkAtPoint(inside(1).first, inside(1).second), "http://a.example/");
    EXPECT_EQ(f.field.linkAtPoint(inside(3).first, inside(3).second), "");
    EXPECT_EQ(f.field.linkAtPoint(-50, -50), "");
}

// A sheet of one style: a red "a:hover".
class HoverSheet final : public StyleSheetImpl {
public:
    std::optional<TextFormatRecord> lookup(std::string_view selector) override {
        if (selector != "a:hover") return std::nullopt;
        TextFormatRecord red;
        red.color = 0xFF0000;
        red.present = TextFormatRecord::kColor;
        return red;
    }
};

TEST(RichEditStyles, HoveredLinkGetsItsFormatsBackAfterTheTableWasCompacted) {
    TableField f;
    HoverSheet sheet;
    f.field.setFlag(RichEdit::kHtml, true);
    f.field.setStyleSheet(&sheet);
    (void)f.field.setText("<a href=\"x\">ab</a>cd", true);
    const auto b = *f.field.charBoundaries(0);
    const auto colorAt = [&](int64_t i) { return f.field.charFormats()[f.field.charRecord(i)->charFormat].color; };
    ASSERT_TRUE(f.field.updateLinkStyle(b[0] + b[2] / 2, b[1] + b[3] / 2, false));
    EXPECT_EQ(f.field.anchorStyle().state, AnchorStyleInfo::kHover);
    EXPECT_EQ(f.field.anchorStyle().end, 2);
    EXPECT_EQ(colorAt(1), 0xFFFF0000u);
    EXPECT_EQ(colorAt(2), 0xFF000000u);
    // The link's own format is used by no character while hovered; a full table drops unused ones.
    ECharFormat format = f.field.charFormat();
    for (uint32_t i = 1; f.field.charFormats().size() < FormatTable<ECharFormat>::kLimit; ++i) {
        format.color = i;
        ASSERT_TRUE(f.field.internCharFormat(format));
    }
    format.color = 0xFF00FF00;
    ASSERT_TRUE(f.field.internCharFormat(format));
    ASSERT_TRUE(f.field.updateLinkStyle(-1, -1, false));
    EXPECT_EQ(f.field.anchorStyle().state, AnchorStyleInfo::kNone);
    EXPECT_EQ(colorAt(0), 0xFF000000u);
    EXPECT_EQ(f.field.charFormats()[f.field.charRecord(1)->charFormat].url, "x");
}

TEST(RichEditStyles, AHoveredLinkWithoutASheetKeepsNothingToWriteBack) {
    // An editable field without a sheet: an edit while a link is hovered must survive the pointer
    // leaving the link.
    TableField f;
    f.field.setFlag(RichEdit::kHtml, true);
    (void)f.field.setText("<a href=\"x\">ab</a>cd", true);
    const auto b = *f.field.charBoundaries(0);
    EXPECT_FALSE(f.field.updateLinkStyle(b[0] + b[2] / 2, b[1] + b[3] / 2, false));
    f.field.setSelection(0, 0);
    ASSERT_TRUE(f.field.replaceSelection(u"XY"));
    (void)f.field.updateLinkStyle(-1, -1, false);
    EXPECT_EQ(utf16ToUtf8(f.field.plainText(0, f.field.length())), "XYabcd");
}

TEST(FieldKeyCommands, PastedLineEndsByFieldAndVersion) {
    struct Case {
        bool multiline;
        int32_t version;
        std::u16string offered;
    };
    const Case cases[] = {
        {false, 13, u"abcd"},
        {true, 12, u"a\r\nb\rc\nd"},
        {true, 13, u"a\r\nb\nc\nd"},
    };
    for (const Case& c : cases) {
        TableField f(4000, 4000, c.version);
        f.field.setFlag(RichEdit::kMultiline, c.multiline);
        RecordingClipboard clipboard;
        clipboard.held = u"a\r\nb\rc\nd";
        EXPECT_TRUE(runFieldCommand(f.field, "Paste", &clipboard));
        ASSERT_EQ(clipboard.offered.size(), 1u);
        EXPECT_EQ(clipboard.offered[0], c.offered) << "multiline " << c.multiline << " version " << c.version;
    }
}

TEST(RichEditEditing, WordsLinesAndReadOnlyFields) {
    TableField f(1080, 4000);
    f.field.setFlag(RichEdit::kMultiline, true);
    f.field.setText("one two-three\rfour", false);
    EXPECT_EQ(f.field.wordEndAfter(0), 3);
    EXPECT_EQ(f.field.wordEndAfter(3), 7);
    EXPECT_EQ(f.field.wordStartBefore(13), 8);
    EXPECT_EQ(f.field.firstCharInParagraph(16), 14);
    EXPECT_EQ(f.field.paragraphLength(2), 14);
    // Down from the start keeps the column; the second line is shorter, so the caret ends there.
    f.field.setSelection(2, 2);
    f.field.moveDown(false);
    EXPECT_EQ(f.field.selectionEnd(), 16);
    f.field.moveUp(false);
    EXPECT_EQ(f.field.selectionEnd(), 2);
    f.field.setSelection(1, 1);
    f.field.deleteWordForward();
    EXPECT_EQ(utf16ToUtf8(f.field.plainText(0, f.field.length(), '|')), "o two-three|four");
    // A read-only field ignores deletion; an unselectable one ignores moves.
    f.field.setFlag(RichEdit::kReadOnly, true);
    f.field.deleteBackward();
    EXPECT_EQ(f.field.length(), 16);
    f.field.setFlag(RichEdit::kNoSelect, true);
    f.field.moveRight(false, false);
    EXPECT_EQ(f.field.selectionEnd(), 1);
    // Queries: the box of 'o' and the index under a point inside it.
    const auto box = f.field.charBoundaries(0);
    ASSERT_TRUE(box);
    EXPECT_EQ((*box)[0], 2);
    EXPECT_EQ((*box)[2], 130 / 20.0);
    EXPECT_EQ(f.field.charIndexAtPoint(4, 5), 0);
    EXPECT_EQ(f.field.lineIndexAtPoint(4, 60), 1);
    EXPECT_EQ(f.field.charIndexAtPoint(-5, 5), -1);
}

TEST(RichEditPointer, ClicksSelectCharactersWordsAndParagraphs) {
    // Glyphs 130 twips wide from x 40, spaces 100: "a" 40-170, "b" -300, " " -400, "c" -530, "d" -660.
    struct Case {
        const char* what;
        bool password;
        int32_t clicks;
        int32_t pressX;
        int32_t dragX;  // 0: no move before the release
        int64_t begin, end;
    };
    const Case cases[] = {
        {"click", false, 1, 450, 0, 3, 3},
        {"drag by characters", false, 1, 100, 450, 0, 3},
        {"double click: the word and the line end after it", false, 2, 450, 0, 3, 6},
        {"double click then drag: whole words", false, 2, 100, 450, 0, 6},
        {"triple click: the paragraph", false, 3, 100, 0, 0, 6},
        {"double click in a password field: everything", true, 2, 450, 0, 0, 8},
    };
    for (const Case& c : cases) {
        TableField f;
        f.field.setFlag(RichEdit::kMultiline, true);
        f.field.setFlag(RichEdit::kPassword, c.password);
        f.field.setText("ab cd\ref", false);
        f.field.pressPointer(c.pressX, 500, c.clicks);
        if (c.dragX != 0) f.field.movePointer(c.dragX, 500);
        f.field.releasePointer(c.dragX != 0 ? c.dragX : c.pressX, 500);
        EXPECT_EQ(f.field.selectionBegin(), c.begin) << c.what;
        EXPECT_EQ(f.field.selectionEnd(), c.end) << c.what;
        // Moves after the release select nothing more.
        f.field.movePointer(40, 1500);
        EXPECT_EQ(f.field.selectionEnd(), c.end) << c.what;
    }

    // A click inside the selection keeps it until the release, which collapses it there.
    TableField f;
    f.field.setText("ab cd", false);
    f.field.setSelection(0, 5);
    f.field.pressPointer(450, 500, 1);
    EXPECT_EQ(f.field.selectionEnd(), 5);
    f.field.releasePointer(200, 500);
    EXPECT_EQ(f.field.selectionBegin(), 1);
    EXPECT_EQ(f.field.selectionEnd(), 1);
}

TEST(RichEditQueries, NearestCharacterAndFormatRuns) {
    // Points in pixels, moved by (-1, -2): glyphs 130 twips wide from x 40, lines 1000 twips high.
    TableField f;
    EXPECT_EQ(f.field.charIndexNearestPoint(50, 50), 0);
    f.field.setFlag(RichEdit::kMultiline, true);
    f.field.setFlag(RichEdit::kHtml, true);
    (void)f.field.setText("<a href=\"u\">ab</a><b>\rcd</b>", true);
    struct Case {
        double x, y;
        int64_t index;
    };
    const Case cases[] = {
        {6, 10, 0},      // over "a"
        {10, 10, 1},     // over "b"
        {200, 10, 2},    // right of the first line: its last character (the CR)
        {6, 60, 3},      // the second line
        {6, 5000, 5},    // below the last line: after it
        {-50, -50, 0},   // left of and above the text
    };
    for (const Case& c : cases) EXPECT_EQ(f.field.charIndexNearestPoint(c.x, c.y), c.index) << c.x << "," << c.y;

    using Runs = std::vector<std::pair<int64_t, int64_t>>;
    EXPECT_EQ(f.field.formatRuns(0, 5), (Runs{{0, 2}, {2, 5}}));
    EXPECT_EQ(f.field.formatRuns(1, 3), (Runs{{1, 2}, {2, 3}}));
    EXPECT_TRUE(f.field.formatRuns(4, 4).empty());
}

TEST(RichEditScrolling, ScrollChangesAreTakenOnce) {
    TableField f(4000, 1500);
    f.field.setFlag(RichEdit::kMultiline, true);
    EXPECT_FALSE(f.field.takeScrollChange());
    f.field.setText("a\rb\rc\rd", false);
    EXPECT_TRUE(f.field.takeScrollChange());  // maxScrollV grew
    EXPECT_FALSE(f.field.takeScrollChange());
    f.field.setScrollV(2);
    EXPECT_TRUE(f.field.takeScrollChange());
    f.field.setScrollV(2);
    EXPECT_FALSE(f.field.takeScrollChange());
}

TEST(RichEditPointer, DragSelectionOutsideTheFieldScrollsAStepPer100Ms) {
    // One line of four shows; the drag goes below the field, then above it.
    TableField f(4000, 1500);
    f.field.setFlag(RichEdit::kMultiline, true);
    f.field.setText("a\rb\rc\rd", false);
    f.field.pressPointer(100, 500, 1);
    EXPECT_FALSE(f.field.autoScrollStep(0));  // no drag yet
    f.field.movePointer(100, 5000);
    const int32_t maxScroll = f.field.maxScrollV();
    ASSERT_GE(maxScroll, 2);
    struct Step {
        int32_t ms;
        bool redraw;
        int32_t scrollV;
    };
    const Step down[] = {{1000, true, 1}, {1050, false, 1}, {1100, true, 2}};
    for (const Step& s : down) {
        EXPECT_EQ(f.field.autoScrollStep(s.ms), s.redraw) << s.ms;
        EXPECT_EQ(f.field.scrollV(), s.scrollV) << s.ms;
    }
    f.field.movePointer(100, -3000);
    EXPECT_TRUE(f.field.autoScrollStep(1200));
    EXPECT_EQ(f.field.scrollV(), 1);
    // Back inside the field, and after the release, nothing scrolls.
    f.field.movePointer(100, 500);
    EXPECT_FALSE(f.field.autoScrollStep(1300));
    f.field.movePointer(100, 5000);
    (void)f.field.releasePointer(100, 5000);
    EXPECT_FALSE(f.field.autoScrollStep(1400));
    EXPECT_EQ(f.field.scrollV(), 1);

    // Without word wrap a drag right of a long line scrolls it by steps.
    TableField wide(1000, 1500);
    wide.field.setText("abcdefghijklmnopqrst", false);
    wide.field.pressPointer(100, 500, 1);
    wide.field.movePointer(5000, 500);
    wide.field.setSelection(2, 2);
    EXPECT_TRUE(wide.field.autoScrollStep(0));
    EXPECT_EQ(wide.field.scrollH(), 230);  // a quarter of the 920-twip text rectangle
}

TEST(RichEditPointer, TouchDragScrollsALinePerLineHeightMoved) {
    TableField f(4000, 1500);
    f.field.setFlag(RichEdit::kMultiline, true);
    f.field.setText("ab\rcd\ref\rgh", false);
    EXPECT_FALSE(f.field.dragScroll(100, 3000));  // no press
    f.field.setScrollV(2);
    f.field.pressPointer(200, 500, 1);
    ASSERT_EQ(f.field.selectionEnd(), 7);  // line 2, offset 1
    struct Move {
        int32_t y;
        bool scrolled;
        int32_t scrollV;
        int64_t caret;
    };
    const Move moves[] = {
        {1600, true, 1, 4},    // down by more than a line: the text comes back a line, the caret too
        {2000, false, 1, 4},   // less than a line further
        {4000, true, 0, 1},
        {5200, false, 0, 1},   // already at the top
        {3000, true, 1, 4},    // up by more than a line
    };
    for (const Move& m : moves) {
        EXPECT_EQ(f.field.dragScroll(200, m.y), m.scrolled) << m.y;
        EXPECT_EQ(f.field.scrollV(), m.scrollV) << m.y;
        EXPECT_EQ(f.field.selectionEnd(), m.caret) << m.y;
    }

    // Sideways on a field without word wrap: 16 units the other way.
    TableField wide(1000, 1500);
    wide.field.setText("abcdefghijklmnopqrst", false);
    wide.field.pressPointer(500, 500, 1);
    EXPECT_FALSE(wide.field.dragScroll(503, 500));
    EXPECT_TRUE(wide.field.dragScroll(400, 500));
    EXPECT_EQ(wide.field.scrollH(), 16);
    EXPECT_TRUE(wide.field.dragScroll(500, 500));
    EXPECT_EQ(wide.field.scrollH(), 0);
}

TEST(RichEditEditing, CaretNearPointAndHighlightBoxes) {
    // Glyphs 130 twips wide from x 40; lines 1000 twips high from y 40.
    TableField f(4000, 4000);
    f.field.setFlag(RichEdit::kMultiline, true);
    f.field.setText("ab\rcd", false);
    struct Case {
        int32_t x, y;
        int64_t caret;
    };
    const Case cases[] = {
        {100, 500, 0},     // left of the middle of "a"
        {110, 500, 1},     // right of it
        {-500, 500, 0},    // left of the text rectangle
        {3999, 500, 2},    // past the line's end: before its CR
        {110, 1500, 4},    // the second line
        {110, -900, 1},    // above the text: the first line
        {110, 99999, 4},   // below the text: the last line
    };
    for (const Case& c : cases) EXPECT_EQ(f.field.caretIndexNearPoint(c.x, c.y), c.caret) << c.x << "," << c.y;

    f.field.setSelection(1, 4);
    EXPECT_TRUE(f.field.highlightBoxes().empty());
    f.field.setFocused(true);
    const std::vector<SRECT> selection = f.field.highlightBoxes();
    ASSERT_EQ(selection.size(), 2u);
    EXPECT_EQ(selection[0].xmin, 170);
    EXPECT_EQ(selection[1].xmin, 40);
    EXPECT_EQ(selection[1].xmax, 170);
    f.field.setSelection(2, 2);
    const std::vector<SRECT> caret = f.field.highlightBoxes();
    ASSERT_EQ(caret.size(), 1u);
    EXPECT_EQ(caret[0].xmin, 300);
    EXPECT_EQ(caret[0].xmax, 320);
    EXPECT_EQ(caret[0].ymin, 40);
    // A read-only field shows no caret.
    f.field.setFlag(RichEdit::kReadOnly, true);
    EXPECT_TRUE(f.field.highlightBoxes().empty());
}

TEST(RichEditEditing, TheSelectionShowsByFocusAndDisplayMode) {
    TableField f(4000, 4000);
    f.field.setFlag(RichEdit::kMultiline, true);
    f.field.setText("ab\rcd", false);
    // Each mode with and without the focus, over text and collapsed (a caret or nothing).
    struct Case {
        bool focused;
        int32_t mode;
        size_t spanBoxes, collapsedBoxes;
    };
    const Case cases[] = {
        {true, RichEdit::kSelectionFocused, 2, 1},   {true, RichEdit::kSelectionFocusedAlwaysShown, 2, 1},
        {true, RichEdit::kSelectionUnfocused, 2, 1}, {true, RichEdit::kSelectionHidden, 0, 0},
        {false, RichEdit::kSelectionFocused, 0, 0},  {false, RichEdit::kSelectionFocusedAlwaysShown, 0, 0},
        {false, RichEdit::kSelectionUnfocused, 2, 0}, {false, RichEdit::kSelectionHidden, 0, 0},
    };
    for (const Case& c : cases) {
        f.field.setFocused(c.focused);
        f.field.showSelection(4, 1, c.mode);
        EXPECT_EQ(f.field.selectionBegin(), 4);
        EXPECT_EQ(f.field.selectionEnd(), 1);
        EXPECT_EQ(f.field.highlightBoxes().size(), c.spanBoxes) << c.focused << " " << c.mode;
        f.field.showSelection(2, 2, c.mode);
        EXPECT_EQ(f.field.highlightBoxes().size(), c.collapsedBoxes) << c.focused << " " << c.mode << " collapsed";
    }
    // A mode out of range is taken as the nearest (hidden above, focused below); a change of focus
    // goes back to the field's own rule.
    f.field.setFocused(true);
    f.field.showSelection(0, 2, 7);
    EXPECT_TRUE(f.field.highlightBoxes().empty());
    f.field.showSelection(0, 2, -1);
    EXPECT_EQ(f.field.highlightBoxes().size(), 1u);
    f.field.showSelection(0, 2, RichEdit::kSelectionHidden);
    f.field.setFocused(true);
    EXPECT_EQ(f.field.highlightBoxes().size(), 1u);
}

}  // namespace
}  // namespace lumio::classic

namespace lumio::classic {
namespace {

TEST(RichEditComposition, MarkedTextReplacedCommittedAndUnderlined) {
    TableField f;
    f.field.setText("ab", false);
    f.field.setSelection(1, 1);
    // Two marked characters with the inner selection (1, 1): the caret between them.
    f.field.setComposition(u"xy", 1, 1);
    EXPECT_EQ(utf16ToUtf8(f.field.plainText(0, f.field.length())), "axyb");
    EXPECT_EQ(f.field.compositionRange(), (std::pair<int64_t, int64_t>{1, 3}));
    EXPECT_EQ(f.field.selectionBegin(), 2);
    EXPECT_EQ(f.field.selectionEnd(), 2);
    // The marked text is underlined from its first to its last character.
    std::vector<FieldUnderline> underlines;
    (void)f.field.placedGlyphs(&underlines);
    ASSERT_EQ(underlines.size(), 1U);
    EXPECT_DOUBLE_EQ(underlines[0].x1 - underlines[0].x0, 260);
    // New marked text replaces the old wholly, its selection cut to it.
    f.field.setComposition(u"pqr", 0, 9);
    EXPECT_EQ(utf16ToUtf8(f.field.plainText(0, f.field.length())), "apqrb");
    EXPECT_EQ(f.field.selectionBegin(), 1);
    EXPECT_EQ(f.field.selectionEnd(), 4);
    // Committing three characters replaces the marked ones and ends the composition.
    f.field.commitComposition(u"XYZ");
    EXPECT_EQ(utf16ToUtf8(f.field.plainText(0, f.field.length())), "aXYZb");
    EXPECT_FALSE(f.field.composing());
    EXPECT_EQ(f.field.selectionEnd(), 4);
    underlines.clear();
    (void)f.field.placedGlyphs(&underlines);
    EXPECT_TRUE(underlines.empty());
}

TEST(RichEditComposition, EmptyTextRemovesTheMarkedTextAndFieldsRefusingEditsTakeNone) {
    struct Case {
        int32_t version;
        bool readOnly;
        bool commitEmpty;  // end by an empty commit (a cancelled one) rather than empty marked text
        std::string result;
    };
    const Case cases[] = {
        {7, false, false, "ab"},  // empty text removes the marked text even where an empty insertion does nothing
        {10, false, true, "ab"},
        {10, true, false, "ab"},  // a read-only field takes no marked text
    };
    for (const Case& k : cases) {
        TableField f(4000, 4000, k.version);
        f.field.setText("ab", false);
        f.field.setFlag(RichEdit::kReadOnly, k.readOnly);
        f.field.setSelection(2, 2);
        f.field.setComposition(u"\u65E5\u672C", 2, 2);
        if (k.commitEmpty) {
            f.field.commitComposition(u"");
        } else {
            f.field.setComposition(u"", 0, 0);
        }
        EXPECT_EQ(utf16ToUtf8(f.field.plainText(0, f.field.length())), k.result) << k.version;
        EXPECT_FALSE(f.field.composing()) << k.version;
        EXPECT_EQ(f.field.selectionEnd(), 2) << k.version;
    }
    // The commit is typed text: maxChars holds; new text ends the composition.
    TableField f;
    f.field.setMaxChars(3);
    f.field.setComposition(u"ab", 2, 2);
    f.field.commitComposition(u"abcd");
    EXPECT_EQ(utf16ToUtf8(f.field.plainText(0, f.field.length())), "abc");
    f.field.setComposition(u"x", 1, 1);
    f.field.setText("new", false);
    EXPECT_FALSE(f.field.composing());
}

TEST(RichEditComposition, TheCompositionIsOnlyWhatWasInserted) {
    // Marked text the embedded font has no glyphs for is not inserted at content version 5: the
    // text before it is not the composition, and a cancelled commit keeps it.
    TableField dropped(4000, 4000, 5, false, u"\u65E5\u672C");
    dropped.field.setText("ab", false);
    dropped.field.setSelection(2, 2);
    dropped.field.setComposition(u"\u65E5\u672C", 2, 2);
    EXPECT_FALSE(dropped.field.composing());
    dropped.field.commitComposition(u"");
    EXPECT_EQ(utf16ToUtf8(dropped.field.plainText(0, dropped.field.length())), "ab");
    // Empty marked text with no composition running keeps the selection and its text.
    TableField reset;
    reset.field.setText("abc", false);
    reset.field.setSelection(0, 2);
    reset.field.setComposition(u"", 0, 0);
    EXPECT_EQ(utf16ToUtf8(reset.field.plainText(0, reset.field.length())), "abc");
    EXPECT_EQ(reset.field.selectionEnd(), 2);
    // Another edit moves the composition with its text.
    TableField moved;
    moved.field.setText("ab", false);
    moved.field.setSelection(2, 2);
    moved.field.setComposition(u"xy", 2, 2);
    (void)moved.field.replaceRange(0, 2, u"c");
    EXPECT_EQ(moved.field.compositionRange(), (std::pair<int64_t, int64_t>{1, 3}));
    moved.field.commitComposition(u"Z");
    EXPECT_EQ(utf16ToUtf8(moved.field.plainText(0, moved.field.length())), "cZ");
}

TEST(RichEditComposition, APressOutsideTheMarkedTextCommitsItAndOneInsideMovesTheInputsCaret) {
    // The platform's input: a commit puts its final text in place of the marked text.
    struct RecordingInput final : FieldTextInput {
        void setCompositionSelection(RichEdit&, int64_t start, int64_t length) override {
            calls.push_back("select " + std::to_string(start) + " " + std::to_string(length));
        }
        bool finishComposition(RichEdit& field) override {
            calls.push_back("finish");
            field.commitComposition(committed);
            return true;
        }
        std::u16string committed;
        std::vector<std::string> calls;
    };
    struct Case {
        const char* what;
        int32_t clicks;
        bool readOnly;
        int32_t pressX;
        const char16_t* committed;
        std::vector<std::string> calls;
        const char* text;
        int64_t caret;  // -1: not checked
    };
    // "a" and "d" around the marked "bc" [1, 3): gaps at x 40, 170, 300, 430 and 560.
    const Case cases[] = {
        {"inside: the input's caret follows the press", 1, false, 180, u"", {"select 1 0"}, "abcd", 1},
        {"outside: committed first", 1, false, 550, u"BC", {"finish"}, "aBCd", 4},
        {"a cancelled commit: the press finds its place in what is left", 1, false, 550, u"", {"finish"}, "ad", 2},
        {"a double press commits nothing", 2, false, 550, u"X", {}, "abcd", -1},
        {"a read-only field commits nothing", 1, true, 550, u"X", {}, "abcd", 4},
    };
    for (const Case& c : cases) {
        TableField f;
        f.field.setText("ad", false);
        f.field.setSelection(1, 1);
        f.field.setComposition(u"bc", 1, 1);
        f.field.setFlag(RichEdit::kReadOnly, c.readOnly);
        RecordingInput input;
        input.committed = c.committed;
        f.field.pressPointer(c.pressX, 500, c.clicks, &input);
        (void)f.field.releasePointer(c.pressX, 500);
        EXPECT_EQ(input.calls, c.calls) << c.what;
        EXPECT_EQ(utf16ToUtf8(f.field.plainText(0, f.field.length())), c.text) << c.what;
        if (c.caret >= 0) {
            EXPECT_EQ(f.field.selectionEnd(), c.caret) << c.what;
        }
    }
}

}  // namespace
}  // namespace lumio::classic

namespace lumio::classic {
namespace {

// Makes a display object for every image and writes down where each goes and which are taken off.
class RecordingImageHost final : public FieldImageHost {
public:
    void attachImage(ImageTag& image) override {
        objects.push_back(image.src);
        image.displayObject = &objects.back();
    }
    void placeImage(const ImageTag& image, double x, double y) override { places[image.src] = {x, y}; }
    void detachImage(const ImageTag& image) override { detached.push_back(image.src); }

    std::list<std::string> objects;
    std::map<std::string, std::pair<double, double>> places;
    std::vector<std::string> detached;
};

TEST(RichEditImages, ImageTagsKeepTheirMarkupAndMoveWithTheText) {
    TableField f(4000, 4000, 10);
    f.field.setFlag(RichEdit::kHtml | RichEdit::kMultiline | RichEdit::kWordWrap, true);
    RecordingImageHost host;
    f.field.setImageHost(&host);
    f.field.setText("<p>ab<img src='a.png' hspace='2' align='RIGHT' checkPolicyFile='TRUE' id='pic' width='10' "
                    "height='5' alt='A' vspace='1'>cd</p>",
                    true);
    ASSERT_EQ(f.field.images().size(), 1U);
    const ImageTag& image = f.field.images()[0];
    EXPECT_EQ(image.position, 2);
    EXPECT_TRUE(image.loadByUrl);
    EXPECT_FALSE(image.atTextStart);
    EXPECT_EQ(image.align, ImageTag::kAlignLeft);  // only the lower-case word floats right
    EXPECT_TRUE(image.checkPolicyFile);
    EXPECT_EQ(utf16ToUtf8(f.field.plainText(0, f.field.length())), "ab cd\r");
    // The export gives the markup back, its attributes in a fixed order.
    EXPECT_NE(f.field.htmlText(0, f.field.length())
                  .find("<IMG SRC=\"a.png\" WIDTH=\"10\" HEIGHT=\"5\" ALT=\"A\" ID=\"pic\" ALIGN=\"left\" VSPACE=\"1\" "
                        "HSPACE=\"2\" CHECKPOLICYFILE=\"true\">"),
              std::string::npos)
        << f.field.htmlText(0, f.field.length());
    // Deleting the character before the image moves it back; deleting its placeholder takes it off.
    f.field.deleteRange(0, 1);
    EXPECT_EQ(f.field.images()[0].position, 1);
    f.field.setSelection(0, 0);
    f.field.replaceSelection(u"xy");
    EXPECT_EQ(f.field.images()[0].position, 3);
    f.field.deleteRange(3, 4);
    EXPECT_TRUE(f.field.images().empty());
    EXPECT_EQ(host.detached, std::vector<std::string>{"a.png"});
    // A host whose script replaces the text while an image is made: the object made for the image
    // that went is taken off again, and the new text's image gets its own.
    struct ReplacingHost final : FieldImageHost {
        void attachImage(ImageTag& image) override {
            made.push_back(image.src);
            image.displayObject = &made.back();
            if (image.src == "old.png") field->setText("<img src='new.png' width='1' height='1'>x", true);
        }
        void placeImage(const ImageTag&, double, double) override {}
        void detachImage(const ImageTag& image) override { detached.push_back(image.src); }
        RichEdit* field = nullptr;
        std::list<std::string> made;
        std::vector<std::string> detached;
    } replacing;
    replacing.field = &f.field;
    f.field.setImageHost(&replacing);
    f.field.setText("<img src='old.png' width='1' height='1'>y", true);
    EXPECT_EQ(replacing.made, (std::list<std::string>{"old.png", "new.png"}));
    EXPECT_EQ(replacing.detached, std::vector<std::string>{"old.png"});
    ASSERT_EQ(f.field.images().size(), 1U);
    EXPECT_NE(f.field.images()[0].displayObject, nullptr);
    // Older content, tags without a source and fields whose movie forbids images make no image, and
    // leave nothing in the text.
    const struct {
        int32_t version;
        const char* markup;
        bool allowed;
    } none[] = {{6, "<img src='a.png'>", true}, {10, "<img width='3'>", true}, {10, "<img src='a.png'>", false}};
    for (const auto& k : none) {
        TableField old(4000, 4000, k.version);
        old.field.setFlag(RichEdit::kHtml, true);
        old.field.setImagesAllowed(k.allowed);
        old.field.setText(std::string("x") + k.markup, true);
        EXPECT_TRUE(old.field.images().empty()) << k.markup;
        EXPECT_EQ(old.field.length(), 1) << k.markup;
    }
}

TEST(RichEditImages, ScriptRunWhileImagesGoSeesTheEditDone) {
    // The host's script sets the text when the first image is taken off: each image goes once, and
    // the text the script set stays.
    struct SettingHost final : FieldImageHost {
        void attachImage(ImageTag& image) override { image.displayObject = this; }
        void placeImage(const ImageTag&, double, double) override {}
        void detachImage(const ImageTag& image) override {
            detached.push_back(image.src);
            if (detached.size() == 1) field->setText("z", false);
        }
        RichEdit* field = nullptr;
        std::vector<std::string> detached;
    } host;
    TableField f(4000, 4000, 10);
    f.field.setFlag(RichEdit::kHtml, true);
    host.field = &f.field;
    f.field.setImageHost(&host);
    f.field.setText("a<img src='a.png' width='1' height='1'>b<img src='b.png' width='1' height='1'>c", true);
    ASSERT_EQ(f.field.images().size(), 2U);
    f.field.deleteRange(0, f.field.length());
    EXPECT_EQ(host.detached, (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(utf16ToUtf8(f.field.plainText(0, f.field.length())), "z");
}

TEST(RichEditImages, ImagesFloatBesideTheLinesBelowTheirTagAndStackFromVersion9) {
    struct Case {
        int32_t version;
        const char* markup;
        // Where the images' display objects go (pixels), by source.
        std::map<std::string, std::pair<double, double>> places;
    };
    // Glyphs are 130 twips wide and lines 1000 twips high in a 4000-twip (200-pixel) frame.
    const Case cases[] = {
        // An image before all text: at the top, beside the first line, inset by its width and both spaces.
        {10, "<img src='a.png' width='40' height='90'>abc", {{"a.png", {10, 10}}}},
        // Two right-floating images of version 9 stack; in version 8 they overlap.
        {9, "abc<img src='r1.png' width='30' height='20' align='right'><img src='r2.png' width='30' height='20' align='right'>",
         {{"r1.png", {162, 60}}, {"r2.png", {162, 96}}}},
        {8, "abc<img src='r1.png' width='30' height='20' align='right'><img src='r2.png' width='30' height='20' align='right'>",
         {{"r1.png", {158, 58}}, {"r2.png", {158, 58}}}},
    };
    for (const Case& k : cases) {
        TableField f(4000, 4000, k.version);
        f.field.setFlag(RichEdit::kHtml | RichEdit::kMultiline | RichEdit::kWordWrap, true);
        RecordingImageHost host;
        f.field.setImageHost(&host);
        f.field.setText(k.markup, true);
        EXPECT_EQ(host.places, k.places) << k.markup;
    }
    // The lines beside an image start after it: 40 pixels wide with 8 on each side is 56 pixels.
    TableField f(4000, 3000, 10);
    f.field.setFlag(RichEdit::kHtml | RichEdit::kMultiline | RichEdit::kWordWrap, true);
    RecordingImageHost host;
    f.field.setImageHost(&host);
    std::string words = "<img src='a.png' width='40' height='90'>";
    for (int i = 0; i < 20; ++i) words += "aaaa ";
    f.field.setText(words, true);
    const double margin = f.field.xOfOffset(4, 0, false);
    // Lines 0 to 2 lie beside the image (90 + 16 pixels over lines of 50), four words each; the text
    // after them starts at the margin again.
    ASSERT_EQ(f.field.lineCount(), 5);
    for (int32_t line = 0; line < 3; ++line) {
        EXPECT_DOUBLE_EQ(f.field.xOfOffset(line, 0, false), margin + 56 * 20) << line;
        EXPECT_EQ(f.field.line(line).chars.size(), line == 0 ? 21U : 20U) << line;
    }
    EXPECT_DOUBLE_EQ(f.field.xOfOffset(3, 0, false), margin);
    // Scrolling moves the image up with the text.
    f.field.setScrollV(2);
    EXPECT_EQ(host.places["a.png"].second, 10 - 100);
    // A field sized to its text grows to hold an image taller than the text: 90 pixels and both spaces.
    TableField sized(4000, 1000, 10);
    sized.field.setFlag(RichEdit::kHtml, true);
    sized.field.setAutoSize(RichEdit::kAutoSizeLeft);
    sized.field.setText("<img src='a.png' width='40' height='90'>a", true);
    EXPECT_EQ(sized.field.frameRect().ymax, (90 + 16) * 20);
    // From version 11 a field without word wrap is as wide as an image with its spaces, grown from the
    // side it is anchored to; a size from markup is cut to a pixel range.
    const struct {
        int32_t autoSize;
        const char* width;
        int32_t xmin, xmax;
    } wide[] = {
        {RichEdit::kAutoSizeLeft, "200", 1000, 1000 + (200 + 16) * 20},
        {RichEdit::kAutoSizeRight, "200", 5000 - (200 + 16) * 20, 5000},
        {RichEdit::kAutoSizeLeft, "2147483647", 1000, 1000 + ((1 << 20) + 16) * 20},
    };
    for (const auto& k : wide) {
        TableField grown(4000, 1000, 11);
        grown.field.setFlag(RichEdit::kHtml, true);
        grown.field.setFrameRect(SRECT{1000, 5000, 0, 1000});
        grown.field.setAutoSize(k.autoSize);
        // The image below the only line: the text is narrower.
        grown.field.setText(std::string("a<img src='a.png' width='") + k.width + "' height='9'>", true);
        EXPECT_EQ(grown.field.frameRect().xmin, k.xmin) << k.width;
        EXPECT_EQ(grown.field.frameRect().xmax, k.xmax) << k.width;
    }
}

TEST(RichEditImages, AnImageWithoutASizeIsPlacedWhenItsContentArrives) {
    // Fields of 200 pixels sized to their text, each with its images' objects made.
    struct Field {
        explicit Field(const char* markup) : f(4000, 1000, 10) {
            f.field.setFlag(RichEdit::kHtml | RichEdit::kMultiline | RichEdit::kWordWrap, true);
            f.field.setAutoSize(RichEdit::kAutoSizeLeft);
            f.field.setImageHost(&host);
            f.field.setText(markup, true);
        }
        TableField f;
        RecordingImageHost host;
    };
    Field unsized("<img src='free.png'>aaaa aaaa");
    RichEdit& field = unsized.f.field;
    ASSERT_EQ(unsized.host.objects.size(), 1U);
    const void* free = &unsized.host.objects.front();
    // Until then it is not moved, and the first line is inset by its spaces alone.
    EXPECT_EQ(unsized.host.places.count("free.png"), 0U);
    TableField plain(4000, 1000, 10);
    plain.field.setText("a", false);
    const double margin = plain.field.xOfOffset(0, 0, false);
    EXPECT_DOUBLE_EQ(field.xOfOffset(0, 0, false), margin + 16 * 20);
    // An object that is no image of the field lays nothing out.
    EXPECT_EQ(field.imageLoaded(&unsized.host, 40, 90), RichEdit::ImageArrival::kNotAnImage);
    // The content's size is the image's: it is placed, the lines beside it start after its 40 pixels
    // and both spaces, and the field grows to hold its 90 pixels.
    EXPECT_EQ(field.imageLoaded(free, 40, 90), RichEdit::ImageArrival::kLaidOut);
    EXPECT_TRUE(field.images()[0].loaded);
    EXPECT_EQ(unsized.host.places["free.png"], (std::pair<double, double>{10, 10}));
    EXPECT_DOUBLE_EQ(field.xOfOffset(0, 0, false), margin + 56 * 20);
    EXPECT_EQ(field.frameRect().ymax, (90 + 16) * 20);
    // An image with a size keeps it; a content size past the pixel range is cut to it.
    Field sized("<img src='sized.png' width='10' height='10'>a<img src='huge.png'>");
    EXPECT_EQ(sized.f.field.imageLoaded(&sized.host.objects.front(), 40, 90), RichEdit::ImageArrival::kSized);
    EXPECT_EQ(sized.f.field.images()[0].width, 10);
    EXPECT_EQ(sized.f.field.imageLoaded(&sized.host.objects.back(), INT32_MAX, 1), RichEdit::ImageArrival::kLaidOut);
    EXPECT_EQ(sized.f.field.images()[1].width, 1 << 20);
}

}  // namespace
}  // namespace lumio::classic
