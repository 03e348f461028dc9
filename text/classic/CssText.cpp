/*
 * Reads style sheet text by moving one index forward through a string view, with no state kept
 * between calls. parseCssRules alternates between a selector list and a declaration block until
 * the text ends, and one malformed spot discards the whole sheet. Property values come out as raw
 * text; the font-family and colour parsers are separate entry points for such text.
 */
#include "text/classic/CssText.h"

#include "platform/os/AsciiCase.h"

namespace lumio::classic {

namespace {

// A seventeenth selector in one rule makes parseCssRules reject the sheet.
constexpr size_t kCssMaxSelectors = 16;

bool isCssBlank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// Blanks and (unless told otherwise) comments; an unterminated comment runs to the end.
size_t skipCssBlanks(std::string_view css, size_t at, bool comments = true) {
    while (at < css.size()) {
        if (isCssBlank(css[at])) {
            ++at;
        } else if (comments && css.compare(at, 2, "/*") == 0) {
            const size_t close = css.find("*/", at + 2);
            at = close == std::string_view::npos ? css.size() : close + 2;
        } else {
            break;
        }
    }
    return at;
}

// Returns the text's size rather than npos when no stop is found, so callers can use the result
// directly as an end index.
size_t findCssStop(std::string_view css, size_t at, std::string_view stops) {
    const size_t stop = css.find_first_of(stops, at);
    return stop == std::string_view::npos ? css.size() : stop;
}

std::string foldCssPropertyName(std::string_view name) {
    std::string folded;
    folded.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        // A dash is dropped and the character after it is copied, capitalised if it is a to z:
        // "font-1" gives "font1". A dash at the very end has nothing after it and is kept.
        if (name[i] == '-' && i + 1 < name.size()) {
            const char next = name[++i];
            folded.push_back(next >= 'a' && next <= 'z' ? static_cast<char>(next - 'a' + 'A') : next);
        } else {
            folded.push_back(name[i]);
        }
    }
    return folded;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (platform::asciiLower(a[i]) != platform::asciiLower(b[i])) return false;
    }
    return true;
}

void appendFontName(std::string& out, std::string_view name) {
    // Skipping empty names before the comma is written keeps doubled commas out of the list.
    if (name.empty()) return;
    if (!out.empty()) out.push_back(',');
    if (equalsIgnoringAsciiCase(name, "sans-serif")) {
        out += "_sans";
    } else if (equalsIgnoringAsciiCase(name, "serif")) {
        out += "_serif";
    } else if (equalsIgnoringAsciiCase(name, "mono")) {
        out += "_typewriter";
    } else {
        out += name;
    }
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::vector<CssRule>> parseCssRules(std::string_view css, const CssReadRules& readRules) {
    std::vector<CssRule> rules;
    size_t at = 0;
    while (at < css.size()) {
        CssRule rule;
        // The selector list, up to "{".
        for (;;) {
            at = skipCssBlanks(css, at);
            const size_t end = findCssStop(css, at, "\t\n\r ,{");
            std::string selector;
            for (size_t i = at; i < end; ++i)
                selector.push_back(readRules.lowerCaseSelectors ? platform::asciiLower(css[i]) : css[i]);
            // Only "{" or "," may follow a selector and its blanks, so "p b {" fails at the "b".
            at = skipCssBlanks(css, end);
            if (at >= css.size()) {
                // Text that ends after a selector name is malformed. Ending on blanks is fine, and
                // after "a, " the rule is kept without declarations.
                if (!selector.empty()) return std::nullopt;
                if (!rule.selectors.empty()) rules.push_back(std::move(rule));
                return rules;
            }
            if (rule.selectors.size() == kCssMaxSelectors) return std::nullopt;
            rule.selectors.push_back(std::move(selector));
            const char next = css[at++];
            if (next == '{') break;
            if (next != ',') return std::nullopt;
            if (at >= css.size()) {
                rules.push_back(std::move(rule));
                return rules;
            }
        }
        // "a{" at the very end is accepted as a rule without declarations, while "a{" followed by
        // a blank goes into the loop below and fails.
        if (at >= css.size()) {
            rules.push_back(std::move(rule));
            return rules;
        }
        // The declarations, up to "}".
        for (;;) {
            at = skipCssBlanks(css, at, readRules.commentsBeforeProperties);
            if (at >= css.size()) return std::nullopt;
            if (css[at] == '}') {
                ++at;
                break;
            }
            const size_t nameStart = at;
            // The name stops at the first blank or colon, and only blanks or comments may stand
            // before the colon.
            const size_t colon = skipCssBlanks(css, findCssStop(css, at, "\t\n\r :"));
            if (colon >= css.size() || css[colon] != ':') return std::nullopt;
            std::string name = foldCssPropertyName(css.substr(nameStart, colon - nameStart));
            const size_t valueStart = skipCssBlanks(css, colon + 1);
            if (valueStart >= css.size()) return std::nullopt;
            // A line end closes a value as ";" does, so declarations on separate lines need no
            // semicolon.
            const size_t valueEnd = css.find_first_of(";\n\r}", valueStart);
            if (valueEnd == std::string_view::npos) return std::nullopt;
            rule.declarations.push_back({std::move(name), std::string(css.substr(valueStart, valueEnd - valueStart))});
            // Only ";" is stepped over. A "}" must stay for the top of the loop to close the rule,
            // and a line end is skipped there as a blank.
            at = css[valueEnd] == ';' ? valueEnd + 1 : valueEnd;
        }
        rules.push_back(std::move(rule));
    }
    return rules;
}

std::optional<std::string> parseCssFontFamily(std::string_view text) {
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && isCssBlank(text[at])) ++at;
        if (at >= text.size()) break;
        if (text[at] == '"') {
            // An unclosed quote takes the rest of the text as the name.
            const size_t close = findCssStop(text, at + 1, "\"");
            const std::string_view name = text.substr(at + 1, close - at - 1);
            at = close < text.size() ? close + 1 : close;
            while (at < text.size() && isCssBlank(text[at])) ++at;
            // Anything but a comma after the closing quote ends the list: this name is dropped and
            // those before it are kept.
            if (at < text.size() && text[at] != ',') break;
            appendFontName(out, name);
        } else {
            // An unquoted name runs to the comma, inner and trailing blanks included.
            const size_t end = findCssStop(text, at, ",");
            appendFontName(out, text.substr(at, end - at));
            at = end;
        }
        if (at < text.size()) ++at;  // the ","
    }
    if (out.empty()) return std::nullopt;
    return out;
}

uint32_t parseCssColor(std::string_view text) {
    if (text.empty() || text[0] != '#') return 0;
    uint32_t color = 0;
    size_t at = 1;
    // Stops after six digits, so the value fits 24 bits; a seventh digit then fails the blank
    // check below. Short forms are read as one plain number: "#F00" gives 0x000F00.
    for (; at < text.size() && at <= 6; ++at) {
        const int digit = hexDigitValue(text[at]);
        if (digit < 0) break;
        color = color * 16 + static_cast<uint32_t>(digit);
    }
    for (; at < text.size(); ++at) {
        if (!isCssBlank(text[at])) return 0;
    }
    // Black also gives 0, so a caller cannot tell it from a failure here; parseCssSixDigitColor
    // can.
    return color;
}

std::optional<uint32_t> parseCssSixDigitColor(std::string_view text) {
    constexpr size_t kDigits = 6;
    // The length check comes first, so even one trailing blank is refused.
    if (text.size() != kDigits + 1 || text[0] != '#') return std::nullopt;
    uint32_t color = 0;
    for (size_t at = 1; at < text.size(); ++at) {
        const int digit = hexDigitValue(text[at]);
        if (digit < 0) return std::nullopt;
        color = color * 16 + static_cast<uint32_t>(digit);
    }
    return color;
}

}  // namespace lumio::classic
