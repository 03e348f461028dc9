/*
 * Checks the 8-bit and UTF-16 tokenizers by turning their token streams into one text notation and
 * comparing it with expected strings. A document goes through init, then next fills a single
 * reused token until a status other than kNoError ends the loop; that status closes the dump, so
 * errors are compared along with the tokens before them. The 8-bit form hands out decoded text,
 * while the UTF-16 form hands out spans of its source, and the reference tests differ between the
 * two for that reason. Further tests query attributes directly, stress long input and compare
 * event lists with those of Python's expat parser.
 */
#include "player/legacy/xml/LegacyXmlTokenizer.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "player/legacy/xml/LegacyXmlReferences.h"
#include "player/legacy/xml/LegacyXmlTokenizer16.h"
#include "tests/player/legacy/RandomXmlDocuments.h"

namespace lumio {
namespace {

// Turns a token kind into the letter that opens its dump entry. A kNone token gives '?', a kind no
// expected string holds, so one returned with kNoError fails the comparison.
char kindLetter(LegacyXmlTokenType type) {
    switch (type) {
        case LegacyXmlTokenType::kElement: return 'E';
        case LegacyXmlTokenType::kText: return 'T';
        case LegacyXmlTokenType::kXmlDeclaration: return 'X';
        case LegacyXmlTokenType::kDoctype: return 'D';
        case LegacyXmlTokenType::kCdata: return 'C';
        case LegacyXmlTokenType::kNone: break;
    }
    return '?';
}

// Reader settings for one case. The tables fill these by position, as in {6, false, true} for
// version 6 with the code page, so reordering the fields would silently change what the cases
// test. collapseWhite reaches only the 8-bit form; tokens16 ignores it.
struct Reading {
    int32_t version = 7;
    bool skipWhite = false;
    bool useCodePage = false;
    bool collapseWhite = false;
};

// The tokens of the 8-bit form as "E[name]{last=1,first=2}/ T[text] ... =status".
std::string tokens8(const std::string& text, Reading reading = {}) {
    LegacyXmlTokenizer tokenizer;
    // Only a pointer is passed, without a length, so the input ends at its terminating null. The
    // caller's string outlives the loop, which keeps the pointer valid throughout.
    tokenizer.init(text.c_str(), reading.version, reading.useCodePage, true, reading.skipWhite);
    tokenizer.collapseWhite = reading.collapseWhite;
    LegacyXmlToken token;
    std::string dump;
    for (;;) {
        const LegacyXmlStatus status = tokenizer.next(token, kLegacyXmlEntities);
        if (status != LegacyXmlStatus::kNoError) return dump + "=" + std::to_string(static_cast<int32_t>(status));
        // The parentheses matter: they build a std::string first, to which the letter is then
        // added. Without them, a char plus a string literal would be pointer arithmetic.
        dump += kindLetter(token.type()) + ("[" + std::string(token.text(), token.length()) + "]");
        if (token.attributes() != nullptr) {
            dump += "{";
            // The list runs from the last attribute in the tag to the first, and the dump keeps
            // that order: <a b="1" c='2'> gives {c=2,b=1}.
            for (const LegacyXmlAttribute* a = token.attributes(); a != nullptr; a = a->next.get()) {
                dump += std::string(a->name.get()) + "=" + a->value.get() + (a->next != nullptr ? "," : "");
            }
            dump += "}";
        }
        dump += token.empty() ? "/ " : " ";
    }
}

// Makes one unit from each byte, with no UTF-8 decoding. The cast to unsigned char keeps bytes
// from 0x80 up from being sign-extended where char is signed: 0xE9 must become 0x00E9, not 0xFFE9.
std::u16string widened(const std::string& text) {
    std::u16string wide;
    for (const char c : text) wide.push_back(static_cast<unsigned char>(c));
    return wide;
}

// Keeps the low eight bits of each unit, the reverse of widened for units up to 0xFF. Higher units
// lose information (0x263A would become 0x3A, a colon), so tests with such characters must compare
// the UTF-16 strings directly.
std::string narrowed(std::u16string_view text) {
    std::string narrow;
    for (const char16_t c : text) narrow.push_back(static_cast<char>(c));
    return narrow;
}

// The same dump from the UTF-16 form: spans cut from the source as they are, attributes decoded.
std::string tokens16(const std::string& text, Reading reading = {}) {
    // Must stay alive and unchanged for the whole loop, because a token's offset and length are
    // cut out of this string.
    const std::u16string source = widened(text);
    LegacyXmlTokenizer16 tokenizer;
    tokenizer.init(source.c_str(), reading.version, reading.useCodePage, reading.skipWhite);
    LegacyXmlToken16 token;
    std::string dump;
    for (;;) {
        const LegacyXmlStatus status = tokenizer.next(token);
        if (status != LegacyXmlStatus::kNoError) return dump + "=" + std::to_string(static_cast<int32_t>(status));
        // An offset past the end, or a negative one made huge by the cast, makes substr throw,
        // whereas an excessive length is merely clamped to the end of the source.
        dump += kindLetter(token.type) +
                ("[" + narrowed(std::u16string_view(source).substr(static_cast<size_t>(token.offset), static_cast<size_t>(token.length))) + "]");
        if (token.attributes != nullptr) {
            dump += "{";
            for (const LegacyXmlAttribute16* a = token.attributes.get(); a != nullptr; a = a->next.get()) {
                dump += narrowed(a->name.get()) + "=" + narrowed(a->value.get()) + (a->next != nullptr ? "," : "");
            }
            dump += "}";
        }
        dump += token.empty ? "/ " : " ";
    }
}

// The grammar, the same in both forms (the cases hold no references in names or texts).
TEST(LegacyXmlTokenizer, GrammarAndStatusCodes) {
    struct Case {
        const char* text;
        Reading reading;
        const char* tokens;
    };
    // The number after "=" is the final status: -1 is a normal end, -2 an unclosed CDATA section,
    // -3 an unclosed XML declaration, -4 an unclosed doctype, -5 an unclosed comment, -6 a
    // malformed tag and -8 a bad attribute value. White space skipping drops runs made only of
    // white space and leaves the blanks around "text" alone. Some rows differ only in version: a
    // line break inside a value fails in 6 but is kept in 7, and trailing white space under
    // skipping yields an empty text token in 5 but none in 6.
    const Case cases[] = {
        {"<a b=\"1\" c='2'>hi</a>", {}, "E[a]{c=2,b=1} T[hi] E[/a] =-1"},
        {"<a  b = \"1\"\t/><b/>", {}, "E[a]{b=1}/ E[b]/ =-1"},
        {"<!-- note -->text", {}, "T[text] =-1"},
        {"<a><!-- note --><!-- two --></a>", {}, "E[a] E[/a] =-1"},
        {"text<!-- never closed", {}, "T[text] =-5"},
        {"  <a>  text  <b/>  ", {7, true}, "E[a] T[  text  ] E[b]/ =-1"},
        {"  <a>  text  <b/>  ", {}, "T[  ] E[a] T[  text  ] E[b]/ T[  ] =-1"},
        {"<a/>  \n", {6, true}, "E[a]/ =-1"},
        {"<a/>  \n", {5, true}, "E[a]/ T[] =-1"},
        {"<a b=\"x<y\">", {}, "=-8"},
        {"<a b=\"open>", {}, "=-8"},
        {"<a b=c>", {}, "=-6"},
        {"<a b>", {}, "=-6"},
        {"<a =\"1\">", {}, "=-6"},
        {"<a b=\"1\"", {}, "=-6"},
        {"<a b=\"x\ny\">", {6}, "=-8"},
        {"<a b=\"x\ry\">", {6}, "=-8"},
        {"<a b=\"x\ny\">", {7}, "E[a]{b=x\ny} =-1"},
        {"<a", {}, "=-6"},
        {"<>", {}, "=-6"},
        {"</>", {}, "=-6"},
        {"<a></a >", {}, "E[a] E[/a] =-1"},
        {"<a/b>", {}, "E[a/b] =-1"},
        {"<?xml version=\"1.0\"?><a/>", {}, "X[<?xml version=\"1.0\"?>] E[a]/ =-1"},
        {"<?XML v?>", {}, "X[<?XML v?>] =-1"},
        {"<?xml version", {}, "=-3"},
        // From version 6 the character after "encoding=" is passed over unread.
        {"<?xml encoding=?>x?>", {6}, "X[<?xml encoding=?>x?>] =-1"},
        {"<?xml encoding=?>x?>", {5}, "X[<?xml encoding=?>] T[x?>] =-1"},
        {"<?xml encoding=", {6}, "=-3"},
        {"<!DOCTYPE a [<!ENTITY b \"c\">]><a/>", {}, "D[<!DOCTYPE a [<!ENTITY b \"c\">]>] E[a]/ =-1"},
        {"<!doctype a [<x>", {}, "=-4"},
        {"<![CDATA[<raw> & ]]>after", {}, "C[<raw> & ] T[after] =-1"},
        {"<![CDATA[open", {}, "=-2"},
        // Processing instructions and other declarations read as element tags.
        {"<?pi?>", {}, "E[?pi?] =-1"},
        {"<?pi x ?>", {}, "=-6"},
        {"<!ELEMENT>", {}, "E[!ELEMENT] =-1"},
        {"", {}, "=-1"},
    };
    // One expected string serves both forms, so a change to the grammar in one tokenizer has to be
    // made in the other too.
    for (const Case& c : cases) {
        EXPECT_EQ(tokens8(c.text, c.reading), c.tokens) << c.text;
        EXPECT_EQ(tokens16(c.text, c.reading), c.tokens) << c.text;
    }
}

// Runs the table through tokens8 only, since tokens16 would show the references in texts and names
// undecoded.
TEST(LegacyXmlTokenizer, DecodesReferencesInTheEightBitForm) {
    struct Case {
        const char* text;
        Reading reading;
        std::string tokens;
    };
    // Names match whatever their case, but the hexadecimal marker must be a small x, so &#X43;
    // stays as written. Digits are read up to the first character that does not fit: &#12z; gives
    // 12, the byte 0x0C. In version 5, 321 is 0x141 and comes out as the bytes 0x01 0x41. Element
    // and attribute names are decoded as well, CDATA and doctype contents are not.
    const Case cases[] = {
        {"&lt;a&gt; &amp; &quot;&apos;", {}, "T[<a> & \"'] =-1"},
        {"&AMP;&Lt;", {}, "T[&<] =-1"},
        {"&nbsp;", {}, "T[\xA0] =-1"},
        {"&#65;&#x42;&#X43;&#12z;", {}, "T[AB&#X43;\x0C] =-1"},
        {"&bogus; & &amp", {}, "T[&bogus; & &amp] =-1"},
        // Values wrap in 32 bits digit by digit: 2^64 + 66 is 'B' (a double sum would lose the 66).
        {"&#18446744073709551682;&#x10000000000000043;", {}, "T[BC] =-1"},
        {"&#233;", {6}, "T[\xC3\xA9] =-1"},
        {"&#x263A;", {6}, "T[\xE2\x98\xBA] =-1"},
        // Below version 6 the value's bytes are written as they are.
        {"&#233;&#321;", {5}, "T[\xE9\x01\x41] =-1"},
        {"<a&#x41; b&amp;c=\"&lt;\"/>", {}, "E[aA]{b&c=<}/ =-1"},
        {"<![CDATA[&amp;]]>&amp;", {}, "C[&amp;] T[&] =-1"},
        {"<!DOCTYPE &amp;>", {}, "D[<!DOCTYPE &amp;>] =-1"},
        {"a \t\n\r b  &amp;  c", {7, false, false, true}, "T[a b & c] =-1"},
        {"a \t\n\r b", {}, "T[a \t\n\r b] =-1"},
    };
    for (const Case& c : cases) EXPECT_EQ(tokens8(c.text, c.reading), c.tokens) << c.text;
    // From version 6 with the code-page reading, the value's bytes (the high byte first) are read in the
    // system code page, Mac Roman (the expected texts come from Python's mac_roman codec); a zero byte
    // ends them. The UTF-16 form decodes attribute values the same way, to units.
    const struct {
        // Worked example: 33635 is 0x8363, so the bytes are 0x83, which is U+00C9 in Mac Roman,
        // and 0x63, the letter c. For &#0; the first byte is already zero, which leaves an empty
        // text token, not a missing one.
        const char* reference;
        // The literals are split before "c" because c is a hexadecimal digit and would otherwise
        // be taken into the preceding \x escape.
        const char* utf8;
        const char* units;  // each byte one unit
    } codePageCases[] = {
        {"&#233;", "\xC3\x88", "\xC8"}, {"&#x8e;", "\xC3\xA9", "\xE9"}, {"&#33635;", "\xC3\x89" "c", "\xC9" "c"},
        {"&#65;", "A", "A"},           {"&#0;", "", ""},
    };
    for (const auto& c : codePageCases) {
        EXPECT_EQ(tokens8(c.reference, {6, false, true}), "T[" + std::string(c.utf8) + "] =-1") << c.reference;
        // The reference sits in an attribute value here because that is the part the UTF-16
        // tokenizer decodes itself.
        EXPECT_EQ(tokens16(std::string("<a v=\"") + c.reference + "\"/>", {6, false, true}),
                  "E[a]{v=" + std::string(c.units) + "}/ =-1")
            << c.reference;
    }
}

TEST(LegacyXmlTokenizer, UnitsOfTheUtf16Form) {
    const std::u16string source = u"<a x=\"&lt;&#x263A;&AMP;\" y='plain'>t &amp; u</a>";
    LegacyXmlTokenizer16 tokenizer;
    tokenizer.init(source.c_str(), 7, false, false);
    LegacyXmlToken16 token;
    ASSERT_EQ(tokenizer.next(token), LegacyXmlStatus::kNoError);
    EXPECT_FALSE(token.endTag);
    ASSERT_NE(token.attributes, nullptr);
    // The head of the list is y, the later attribute; x follows through next.
    EXPECT_EQ(std::u16string(token.attributes->value.get()), u"plain");
    ASSERT_NE(token.attributes->next, nullptr);
    // Named references of the UTF-16 form compare exactly: "&AMP;" stays.
    EXPECT_EQ(std::u16string(token.attributes->next->value.get()), u"<\u263A&AMP;");
    ASSERT_EQ(tokenizer.next(token), LegacyXmlStatus::kNoError);
    EXPECT_EQ(token.type, LegacyXmlTokenType::kText);
    EXPECT_TRUE(token.hasReference);
    // A copy is taken because the decoder writes over the buffer it is given, and the source is
    // still being tokenized.
    std::u16string text = source.substr(static_cast<size_t>(token.offset), static_cast<size_t>(token.length));
    // The decoder returns the new length, and resize cuts off what is left behind it: the 9 units
    // of "t &amp; u" shrink to 5.
    text.resize(decodeLegacyXmlReferences16(text.data(), text.size(), 7, false));
    EXPECT_EQ(text, u"t & u");
    ASSERT_EQ(tokenizer.next(token), LegacyXmlStatus::kNoError);
    EXPECT_TRUE(token.endTag);
    // The same token object held a text with a reference just before, so this also shows that next
    // resets the flag.
    EXPECT_FALSE(token.hasReference);
    EXPECT_EQ(tokenizer.next(token), LegacyXmlStatus::kEndOfDocument);
}

TEST(LegacyXmlTokenizer, AttributeLookups) {
    LegacyXmlTokenizer tokenizer;
    tokenizer.init("<font SIZE=\"12\" size=\" -7px\" face=\"x\" color=\"#FF0000\" Face=\"Times\" w=\"\t+1.25e2.5\" h=\".\"/>", 7,
                   false, false, false);
    LegacyXmlToken token;
    ASSERT_EQ(tokenizer.next(token, kLegacyXmlEntities), LegacyXmlStatus::kNoError);
    // A repeated name: the last in the tag, whatever its case.
    EXPECT_STREQ(token.getAttribute("FACE"), "Times");
    int32_t size = 0;
    // Finds the later size, " -7px", and not SIZE="12". The leading blank is passed over and
    // reading stops at the p.
    ASSERT_TRUE(token.getAttributeInt("Size", size));
    EXPECT_EQ(size, -7);
    int32_t color = 0;
    // "#FF0000" does not start with a number, so the lookup fails although the attribute exists.
    EXPECT_FALSE(token.getAttributeInt("color", color));
    EXPECT_FALSE(token.getAttributeInt("missing", color));
    EXPECT_EQ(token.getAttribute("missing"), nullptr);
    // Numbers read the fraction and exponent and stop at what does not fit; a lone point is none.
    double number = 0;
    ASSERT_TRUE(token.getAttributeNumber("W", number));
    // From "\t+1.25e2.5" the tab and plus sign are accepted, 1.25e2 gives 125, and the second
    // point ends the number.
    EXPECT_EQ(number, 125);
    ASSERT_TRUE(token.getAttributeNumber("size", number));
    EXPECT_EQ(number, -7);
    // A marker value: the two failing lookups below must leave the output untouched.
    number = 3;
    EXPECT_FALSE(token.getAttributeNumber("h", number));
    EXPECT_FALSE(token.getAttributeNumber("color", number));
    EXPECT_EQ(number, 3);
}

// Long texts leave the inline buffer for a copy of their own, and many attributes free cleanly.
TEST(LegacyXmlTokenizer, LongTextsAndManyAttributes) {
    std::string text(31, 'a');
    text += "<b/>" + std::string(32, 'c') + "<d";
    // Each attribute owns the next one, so a release that recursed along the list would go 100000
    // calls deep and could exhaust the stack.
    for (int i = 0; i < 100000; ++i) text += " a" + std::to_string(i) + "=\"v\"";
    text += "/>";
    const std::string start = "T[" + std::string(31, 'a') + "] E[b]/ T[" + std::string(32, 'c') + "] E[d]{a99999=v,";
    // Only the beginning is compared; a99999 coming first confirms the last-to-first order at this
    // size too.
    EXPECT_EQ(tokens8(text).substr(0, start.size()), start);
    LegacyXmlTokenizer tokenizer;
    tokenizer.init(text.c_str(), 7, false, false, false);
    LegacyXmlToken token;
    // Four tokens lead to the d tag: the text of a's, b, the text of c's, then d itself.
    for (int i = 0; i < 4; ++i) ASSERT_EQ(tokenizer.next(token, kLegacyXmlEntities), LegacyXmlStatus::kNoError);
    // a0 is at the far end of the list and a99999 at its head, so the lookups cover both ends.
    EXPECT_STREQ(token.getAttribute("a0"), "v");
    EXPECT_STREQ(token.getAttribute("a99999"), "v");
}

// Well-formed documents made by python3, whose expat parser gives the reference reading: start tags
// with their attributes in order, character data (CDATA sections included) and end tags. The 8-bit
// tokenizer must find the same events.
TEST(LegacyXmlTokenizer, AgreesWithExpatOnWellFormedDocuments) {
    // The script prints two lines per document: D with the document, then E with its events, both
    // in hex so that blanks and line breaks in the content cannot disturb the splitting below. Its
    // data handler joins neighbouring pieces, since expat may deliver one run of text in several
    // calls. The fixed seed makes the documents repeatable.
    const std::string script = std::string("import random, xml.parsers.expat\n"
                                           "r = random.Random(140)\n") +
                               testing::kRandomXmlDocumentFunctions +
                               "for _ in range(300):\n"
                               "    doc = element(0)\n"
                               "    events = []\n"
                               "    p = xml.parsers.expat.ParserCreate()\n"
                               "    p.ordered_attributes = True\n"
                               "    def start(name, attrs):\n"
                               "        events.append('S:' + name)\n"
                               "        for i in range(0, len(attrs), 2): events.append('A:' + attrs[i] + '=' + attrs[i + 1])\n"
                               "    def data(t):\n"
                               "        if events and events[-1].startswith('T:'): events[-1] += t\n"
                               "        else: events.append('T:' + t)\n"
                               "    p.StartElementHandler = start\n"
                               "    p.EndElementHandler = lambda name: events.append('N:' + name)\n"
                               "    p.CharacterDataHandler = data\n"
                               "    p.Parse(doc, True)\n"
                               "    print('D', doc.encode().hex())\n"
                               "    print('E', ' '.join(e.encode().hex() for e in events))\n";
    const std::optional<std::string> ran = testing::runPythonScript(script, "lumio-legacy-xml-expat.py");
    if (!ran) GTEST_SKIP() << "python3 is not available";
    const std::string& output = *ran;

    std::istringstream lines(output);
    std::string line;
    int32_t documents = 0;
    while (std::getline(lines, line)) {
        ASSERT_EQ(line.substr(0, 2), "D ");
        const std::string document = testing::fromHex(line.substr(2));
        ASSERT_TRUE(std::getline(lines, line));
        std::vector<std::string> expected;
        // Dropping only the E leaves a leading blank, which the extraction skips; a line without
        // events gives an empty list.
        std::istringstream hexEvents(line.substr(1));
        for (std::string hex; hexEvents >> hex;) expected.push_back(testing::fromHex(hex));

        std::vector<std::string> found;
        // Mirrors the script's data handler: text and CDATA tokens that touch become one T: event,
        // and an empty CDATA section adds none, as expat reports no characters for it.
        const auto addText = [&](const std::string& text) {
            if (text.empty()) return;
            if (!found.empty() && found.back().starts_with("T:")) {
                found.back() += text;
            } else {
                found.push_back("T:" + text);
            }
        };
        LegacyXmlTokenizer tokenizer;
        tokenizer.init(document.c_str(), 7, false, false, false);
        LegacyXmlToken token;
        LegacyXmlStatus status = LegacyXmlStatus::kNoError;
        while ((status = tokenizer.next(token, kLegacyXmlEntities)) == LegacyXmlStatus::kNoError) {
            // Whatever is neither text nor CDATA is taken for a tag below, so an XML declaration
            // or doctype in a generated document would be recorded as a start event.
            const std::string text(token.text(), token.length());
            if (token.type() == LegacyXmlTokenType::kText || token.type() == LegacyXmlTokenType::kCdata) {
                addText(text);
            } else if (text.starts_with("/")) {
                found.push_back("N:" + text.substr(1));
            } else {
                found.push_back("S:" + text);
                std::vector<std::string> attributes;
                for (const LegacyXmlAttribute* a = token.attributes(); a != nullptr; a = a->next.get()) {
                    // Inserting at the front turns the last-to-first list back into document
                    // order, which is how expat lists the attributes.
                    attributes.insert(attributes.begin(), "A:" + std::string(a->name.get()) + "=" + a->value.get());
                }
                found.insert(found.end(), attributes.begin(), attributes.end());
                // Expat reports an end event for <a/> as well, so an empty tag has to produce
                // both.
                if (token.empty()) found.push_back("N:" + text);
            }
        }
        EXPECT_EQ(status, LegacyXmlStatus::kEndOfDocument) << document;
        EXPECT_EQ(found, expected) << document;
        ++documents;
    }
    // Guards against a script that printed too little: with no output the loop would check nothing
    // and the test would pass.
    EXPECT_EQ(documents, 300);
}

}  // namespace
}  // namespace lumio
