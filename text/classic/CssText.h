// The CSS text that style sheets read: rules of selectors and declarations, font-family lists and
// "#" colours. Texts are UTF-8; every delimiter is ASCII, so other characters pass through as they are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumio::classic {

struct CssDeclaration {
    // The property name with its dashes folded into capitals ("font-family" is "fontFamily"); blanks
    // written before the colon stay part of it.
    std::string name;
    // The value as written up to ";", a line end or "}", trailing blanks included.
    std::string value;
};

struct CssRule {
    // Lower-cased, in the order written (at most 16).
    std::vector<std::string> selectors;
    std::vector<CssDeclaration> declarations;
};

// How a sheet's reader treats selectors and the space before property names: the newer sheets
// lower-case selectors and skip comments there; the older ones keep selectors as written, and their
// content below version 8 skips only blanks before a property name.
struct CssReadRules {
    bool lowerCaseSelectors = true;
    bool commentsBeforeProperties = true;
};

// The rules of a style sheet text in the order written (a later rule naming a selector again
// replaces the earlier one's properties for that selector); none when the text is malformed.
std::optional<std::vector<CssRule>> parseCssRules(std::string_view css, const CssReadRules& rules = {});

// A font-family list as the engine's comma-separated face list ("sans-serif", "serif" and "mono"
// become the device font names); none when it names nothing.
std::optional<std::string> parseCssFontFamily(std::string_view text);

// A "#" colour of up to six hexadecimal digits, optionally followed by blanks; 0 for anything else.
uint32_t parseCssColor(std::string_view text);
// A "#" followed by exactly six hexadecimal digits (either case) and nothing else; none otherwise.
std::optional<uint32_t> parseCssSixDigitColor(std::string_view text);

}  // namespace lumio::classic
