#include "net/url/MultipartUpload.h"

#include <vector>

#include "net/url/UrlRegex.h"

namespace lumio {

namespace {

namespace rx = url_regex;

// The pattern with "%s" replaced by the quoted boundary.
std::string withBoundary(std::string_view pattern, std::string_view quotedBoundary) {
    std::string text(pattern);
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, quotedBoundary);
    return text;
}

bool onlyDashes(std::string_view text) { return text.find_first_not_of('-') == std::string_view::npos; }

}  // namespace

int isMultipartFileUpload(const char* contentType, const uint8_t* body, std::size_t length) {
    if (length == 0) return 0;
    if (contentType == nullptr || body == nullptr || *contentType == '\0') return 1;
    const int multipart = rx::match("multipart", "i", contentType);
    if (multipart < 0) return 1;
    if (multipart == 0) return 0;
    std::string boundary;
    if (getMultipartBoundary(contentType, boundary) <= 0) return 1;
    const std::string quoted = rx::quote(boundary);
    const std::string_view text(reinterpret_cast<const char*>(body), length);
    if (isValidMultipartBody(text, quoted, boundary) <= 0) return 1;
    std::vector<std::string> pieces;
    const std::string delimiter = withBoundary(R"( ( \x0D\x0A )?  -- %s  ( -- )?  [\ \t]*  ( \x0D\x0A )? )", quoted);
    if (rx::split(delimiter, "sx", text, pieces) < 0) return 1;
    // The preamble and the epilogue are no parts; at least one part must lie between them.
    if (pieces.size() < 3) return 1;
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        if (isPlainMultipartPart(pieces[i]) <= 0) return 1;
    }
    return 0;
}

int getMultipartBoundary(std::string_view contentType, std::string& boundary) {
    std::vector<std::string> groups;
    int result = rx::match(R"( ; \s* boundary \s* = \s*  ( [\'\+\-\.0-9A-Z\_a-z]{1,70} )  ( ; | $ ) )", "ix", contentType,
                           &groups);
    if (result > 0) {
        boundary = groups[1];
        return 1;
    }
    if (result < 0) return result;
    result = rx::match(R"( ; \s* boundary \s* = \s*  " ( [\ \'\(\)\+\,\-\.\/0-9\:\=\?A-Z\_a-z]{1,70} ) "  ( ; | $ ) )", "ix",
                       contentType, &groups);
    if (result <= 0) return result;
    boundary = groups[1];
    return boundary.back() == ' ' ? 0 : 1;
}

int isValidMultipartBody(std::string_view body, std::string_view quotedBoundary, std::string_view boundary) {
    // 1. A delimiter inside a line: only a boundary of dashes may seem to have one, inside a longer
    //    run of dashes at a line start.
    std::size_t start = 0;
    int result = rx::match(withBoundary(R"( (?<= [^\x0D\x0A] ) -- %s )", quotedBoundary), "sx", body, nullptr, &start);
    if (result < 0) return result;
    if (result > 0) {
        if (!onlyDashes(boundary)) return 0;
        if (start < 3 || body.substr(start - 3, 3) != "\r\n-") return 0;
    }
    // 2. Text after a delimiter on its line: only the closing "--", and nothing after that.
    std::vector<std::string> groups;
    result = rx::match(withBoundary(R"( -- %s ( [\ \t]* [^\x0D\x0A\ \t]+ ) )", quotedBoundary), "sx", body, &groups);
    if (result < 0) return result;
    if (result > 0 && groups[1] != "--") return 0;
    result = rx::match(withBoundary(R"( -- %s -- [\ \t]* [^\x0D\x0A\ \t]+ )", quotedBoundary), "sx", body);
    if (result < 0) return result;
    return result == 0 ? 1 : 0;
}

int isPlainMultipartPart(std::string_view part) {
    // 1. No headers at all.
    int result = rx::match(R"( ^ \x0D\x0A )", "sx", part);
    if (result != 0) return result;
    // 2, 3. The header block, with CR LF line ends.
    std::vector<std::string> groups;
    result = rx::match(R"( ^ ( .+? \x0D\x0A )  ( \x0D\x0A | $ ) )", "sx", part, &groups);
    if (result <= 0) return result;
    const std::string headers = groups[1];
    result = hasOnlyCrLfLineEnds(headers);
    if (result <= 0) return result;
    // 4. Continued lines unfolded; 5. every line has a colon.
    std::string unfolded;
    if (rx::replaceAll(R"(  \x0D\x0A [\ \t]+ )", "sx", headers, " ", unfolded) < 0) return -1;
    result = rx::match(R"( \x0D\x0A [^\:\x0D\x0A]+ \x0D\x0A )", "sx", unfolded);
    if (result != 0) return result < 0 ? result : 0;
    // 6. No nested multipart, no file name.
    std::vector<std::string> lines;
    if (rx::split("\\x0D\\x0A", "s", unfolded, lines) < 0) return -1;
    for (const std::string& line : lines) {
        result = rx::match("multipart", "i", line);
        if (result != 0) return result < 0 ? result : 0;
        result = rx::match(R"( ^ \s* Content-Disposition \s* : \s* ( .* ) )", "ix", line, &groups);
        if (result < 0) return result;
        if (result > 0) {
            result = rx::match("filename", "i", groups[1]);
            if (result != 0) return result < 0 ? result : 0;
        }
    }
    return 1;
}

int hasOnlyCrLfLineEnds(std::string_view text) {
    int result = rx::match(R"( \x0D (?! \x0A) )", "sx", text);
    if (result != 0) return result < 0 ? result : 0;
    result = rx::match(R"( (?<! \x0D) \x0A )", "sx", text);
    if (result != 0) return result < 0 ? result : 0;
    return 1;
}

}  // namespace lumio
