#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumio {

// A block of header lines as requests carry them and responses deliver them: one header per line
// (name, ':', optional spaces, value), lines ending in any run of CR and LF. A present text is never
// empty and always ends with a line end.
class HttpHeaders {
public:
    // How the text given to the constructor becomes the block.
    enum class Kind {
        kVerbatim = 0,         // the text as it is
        kWithContentType = 1,  // "Content-Type: " and the text (a request header text's first line)
        kExtraHeaders = 2,     // the text without its first line (a request header text's extra headers)
    };

    HttpHeaders() = default;
    // No headers for an absent or empty text, an unknown kind, or nothing left after the first line.
    HttpHeaders(const char* text, int kind);

    [[nodiscard]] bool hasHeaders() const { return text_.has_value(); }
    [[nodiscard]] const std::string& text() const { return *text_; }

    // The values of every line naming the header (ASCII case-insensitive), joined by ", "; none when
    // no line gives text.
    [[nodiscard]] std::optional<std::string> getValue(std::string_view name) const;
    // The lines that give a value, as name (up to the first ':') and value (after spaces and tabs), in
    // order; lines without a ':' or a value are left out.
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> fieldsWithValues() const;
    // The name of each line, in order; none without headers or when a line has no ':'.
    [[nodiscard]] std::optional<std::vector<std::string>> headerNames() const;
    // Whether every line is one of the headers that may go out without a policy check: Accept,
    // Accept-Language, Content-Language, and Content-Type of a form, multipart or plain text body.
    // multipart is set when a multipart content type was seen.
    [[nodiscard]] bool areAllowedRequestHeaders(bool& multipart) const;

private:
    std::optional<std::string> text_;
};

}  // namespace lumio
