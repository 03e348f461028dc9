/*
 * Builds one block of header text and answers each question about it by scanning that block again,
 * so no parsed form has to be kept in step with it. The constructor makes the block, the readers
 * leave it unchanged, and an unset block means "no headers" to them. The field list, the name list
 * and the request check walk it through forEachLine and decide line by line in a visitor, while
 * getValue does its own walk from line feed to line feed.
 */
#include "net/url/HttpHeaders.h"

#include "base/text/CText.h"

namespace lumio {

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
// The blanks between a header's colon and its value. A line end is no blank: a header without a
// value must not take the next line for its value.
bool isHeaderSpace(char c) { return c == '\t' || c == ' '; }

// An empty prefix matches any text. The length check comes first because the loop indexes both
// views up to the prefix's size.
bool startsWithNoCaseText(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (foldLower(text[i]) != foldLower(prefix[i])) return false;
    }
    return true;
}

// The token characters of header syntax: letters, digits and ! # $ % & ' * + - . ^ _ ` | ~.
bool isTokenCharacter(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

std::string_view skipHeaderSpace(std::string_view text) {
    while (!text.empty() && isHeaderSpace(text.front())) text.remove_prefix(1);
    return text;
}

// Calls visit with each non-empty line of the text (lines split at runs of CR and LF).
template <typename Visit>
bool forEachLine(std::string_view text, Visit visit) {
    // The result tells whether the walk was finished: false means that visit stopped it, and a
    // text without lines gives true.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && !isLineEnd(text[end])) ++end;
        // The length test matters for a text that begins with line ends; later rounds start on a
        // line's first character, because the whole run was skipped. "A: 1\r\n\r\nB: 2" is
        // therefore two lines, and the blank one is not reported.
        if (end > start && !visit(text.substr(start, end - start))) return false;
        while (end < text.size() && isLineEnd(text[end])) ++end;
        start = end;
    }
    return true;
}

}  // namespace

HttpHeaders::HttpHeaders(const char* text, int kind) {
    // Returning early, here or below, leaves text_ unset. This test also keeps block non-empty for
    // the call of back() at the end.
    if (text == nullptr || *text == '\0') return;
    std::string block;
    switch (static_cast<Kind>(kind)) {
        case Kind::kVerbatim:
            block = text;
            break;
        case Kind::kWithContentType:
            block = std::string("Content-Type: ") + text;
            break;
        case Kind::kExtraHeaders: {
            std::string_view rest(text);
            while (!rest.empty() && !isLineEnd(rest.front())) rest.remove_prefix(1);
            while (!rest.empty() && isLineEnd(rest.front())) rest.remove_prefix(1);
            // "text/plain\r\nX: 1" leaves "X: 1" for the block; a text of one line leaves nothing.
            if (rest.empty()) return;
            block = rest;
            break;
        }
        default:
            return;
    }
    if (!isLineEnd(block.back())) block += "\r\n";
    text_ = std::move(block);
}

std::optional<std::string> HttpHeaders::getValue(std::string_view name) const {
    if (!text_) return std::nullopt;
    std::string out;
    const std::string_view text = *text_;
    // Lines are considered at the start of the text and right after a line feed.
    for (std::size_t start = 0; start < text.size();) {
        const std::string_view line = text.substr(start);
        // The colon must follow the name at once, so asking for "Accept" does not match
        // "Accept-Language: en". The size test guards the index.
        if (startsWithNoCaseText(line, name) && line.size() > name.size() && line[name.size()] == ':') {
            std::string_view value = skipHeaderSpace(line.substr(name.size() + 1));
            const std::size_t end = value.find_first_of("\r\n");
            value = value.substr(0, end);
            // Lines "X: a" and "X: b" give "a, b". Empty values that come before the first text
            // add no separator.
            if (!out.empty()) out += ", ";
            out.append(value);
        }
        const std::size_t feed = text.find('\n', start);
        if (feed == std::string_view::npos) break;
        start = feed + 1;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

std::vector<std::pair<std::string, std::string>> HttpHeaders::fieldsWithValues() const {
    std::vector<std::pair<std::string, std::string>> fields;
    if (!text_) return fields;
    (void)forEachLine(*text_, [&](std::string_view line) {
        // Only the first colon divides the line: "Host: a:80" gives "Host" and "a:80".
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) return true;
        const std::string_view value = skipHeaderSpace(line.substr(colon + 1));
        if (!value.empty()) fields.emplace_back(line.substr(0, colon), value);
        return true;
    });
    return fields;
}

std::optional<std::vector<std::string>> HttpHeaders::headerNames() const {
    if (!text_) return std::nullopt;
    std::vector<std::string> names;
    // The visitor's false ends the walk at the first line without a colon, and the names gathered
    // so far are then dropped.
    const bool complete = forEachLine(*text_, [&](std::string_view line) {
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) return false;
        names.emplace_back(line.substr(0, colon));
        return true;
    });
    if (!complete) return std::nullopt;
    return names;
}

// The flag is set to true but not cleared here, so the caller must initialize it. It can be true
// even when a later line makes the answer false.
bool HttpHeaders::areAllowedRequestHeaders(bool& multipart) const {
    if (!text_) return true;
    // The colon belongs to each entry, so that "Accept:" does not let "Accept-Encoding:" through.
    static constexpr std::string_view kSimpleHeaders[] = {"Accept:", "Accept-Language:", "Content-Language:"};
    static constexpr std::string_view kSimpleContentTypes[] = {"application/x-www-form-urlencoded",
                                                               "multipart/form-data", "text/plain"};
    return forEachLine(*text_, [&](std::string_view line) {
        for (std::string_view header : kSimpleHeaders) {
            if (startsWithNoCaseText(line, header)) return true;
        }
        if (!startsWithNoCaseText(line, "Content-Type:")) return false;
        // 13 is the length of "Content-Type:".
        const std::string_view value = skipHeaderSpace(line.substr(13));
        for (std::string_view type : kSimpleContentTypes) {
            // The media type must end there: parameters may follow, a longer type name may not.
            if (!startsWithNoCaseText(value, type)) continue;
            // "text/plain; charset=utf-8" passes, while "text/plainer" is refused at once: no
            // listed type begins with another, so no later entry could match.
            if (value.size() > type.size() && isTokenCharacter(value[type.size()])) return false;
            if (type == "multipart/form-data") multipart = true;
            return true;
        }
        return false;
    });
}

}  // namespace lumio
