// Style sheet texts: rules to selectors and declarations, font-family lists and colours.
#include "text/classic/CssText.h"

#include <gtest/gtest.h>

#include <string>

namespace lumio::classic {
namespace {

// The rules written back as "sel,sel{name=value|name=value}" so a table can state them; "null" for
// a malformed text.
std::string describeRules(std::string_view css) {
    // No rules and a malformed text must stay apart: "" parses to an empty list and gives "",
    // while "a" gives "null".
    const auto rules = parseCssRules(css);
    if (!rules) return "null";
    std::string out;
    for (const CssRule& rule : *rules) {
        for (size_t i = 0; i < rule.selectors.size(); ++i) out += (i > 0 ? "," : "") + rule.selectors[i];
        out += "{";
        for (size_t i = 0; i < rule.declarations.size(); ++i) {
            // Values are written exactly as parsed, so a trailing space that the parser keeps
            // shows up, as in "fontFamily=serif }".
            out += (i > 0 ? "|" : "") + rule.declarations[i].name + "=" + rule.declarations[i].value;
        }
        out += "}";
    }
    return out;
}

// A hyphen in a property name is dropped and the character after it raised, so font-size becomes
// fontSize. In "-x--y" the second hyphen is itself the character raised, which gives "X-y"; a
// hyphen at the end stays. One malformed rule voids the whole text. A rule takes 16 selectors, and
// a 17th makes the text malformed.
TEST(CssText, RulesTable) {
    const struct {
        const char* css;
        const char* rules;
    } cases[] = {
        {"", ""},
        {"   \n", ""},
        {"p { color: #ff0000; }", "p{color=#ff0000}"},
        {"H1, .Note { font-size: 12px; font-family: serif }", "h1,.note{fontSize=12px|fontFamily=serif }"},
        {"a{b :1;}", "a{b =1}"},
        {"a{c-:1;x-y-z:2\n}", "a{c-=1|xYZ=2}"},
        {"a{-x--y:1}", "a{X-y=1}"},
        {"/* lead */ p /* mid */ { /* in */ x: 1; }  /* unterminated", "p{x=1}"},
        {"a{x:1}a{y:2}", "a{x=1}a{y=2}"},
        {"a{x:;y:2}", "a{x=|y=2}"},
        {"a{x:1\ny:2}", "a{x=1|y=2}"},
        {"a{", "a{}"},
        {"a,", "a{}"},
        {"a, ", "a{}"},
        {"a{}", "a{}"},
        {"a", "null"},
        {"a, b", "null"},
        {"a b { x: 1 }", "null"},
        {"a{x:1", "null"},
        {"a{x", "null"},
        {"a{x y:1}", "null"},
        {"a{x: ", "null"},
        {"a{x:1;", "null"},
        {"a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p{x:1}", "a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p{x=1}"},
        {"a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q{x:1}", "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(describeRules(c.css), c.rules) << c.css;
}

// Generic names match in any letter case and become underscore names. Text after a closing quote
// stops the list but keeps the faces already found: "Arial, \"A\" x" still gives Arial.
TEST(CssText, FontFamilyTable) {
    const struct {
        const char* text;
        const char* faces;  // nullptr: none
    } cases[] = {
        {"\"Times New Roman\", sans-serif", "Times New Roman,_sans"},
        {"SERIF,Mono", "_serif,_typewriter"},
        {"Verdana , serif", "Verdana ,_serif"},
        {"\"\", Arial", "Arial"},
        {"\"A\" x, B", nullptr},
        {"Arial, \"A\" x", "Arial"},
        {"\"Open", "Open"},
        {"", nullptr},
        {" \t ", nullptr},
    };
    for (const auto& c : cases) {
        const auto faces = parseCssFontFamily(c.text);
        if (c.faces == nullptr) {
            EXPECT_FALSE(faces) << c.text;
        } else {
            // value_or lets a missing result fail with a readable "none" instead of reading an
            // empty optional.
            EXPECT_EQ(faces.value_or("none"), c.faces) << c.text;
        }
    }
}

// Digits are read as one plain hexadecimal number, so "#FfA" is 0xFFA and is not widened to six
// digits. Malformed text gives 0, the same value as black.
TEST(CssText, ColorTable) {
    const struct {
        const char* text;
        uint32_t color;
    } cases[] = {
        {"#ff0000  ", 0xFF0000}, {"#FfA", 0xFFA},  {"#ff00001", 0},    {"ff0000", 0}, {"#12 x", 0},
        {"#", 0},                {"#12g", 0},      {"#00ff00\n", 0xFF00}, {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(parseCssColor(c.text), c.color) << c.text;
}

}  // namespace
}  // namespace lumio::classic
