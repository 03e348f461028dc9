#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumio {

// Whether the body of a POST request is a multipart form that carries a file, or cannot be proven
// not to: such a request is sent only from a user-initiated context. Every doubt (a missing or
// unusable boundary, a malformed delimiter layout, a body without parts, an engine error) counts as
// an upload; only a content type that is not multipart, or a well-formed multipart body whose parts
// all lack file names, does not. The texts are only read.

// 0 when the body may be sent without a user action, non-zero when it counts as a file upload. A
// null content type or body is missing.
[[nodiscard]] int isMultipartFileUpload(const char* contentType, const uint8_t* body, std::size_t length);

// The boundary parameter of a multipart content type: positive with the boundary, 0 without one (a
// quoted boundary ending in a space is none), negative on an engine error.
[[nodiscard]] int getMultipartBoundary(std::string_view contentType, std::string& boundary);
// Positive when every delimiter of the boundary starts a line and only the closing one has text
// ("--") after it on its line.
[[nodiscard]] int isValidMultipartBody(std::string_view body, std::string_view quotedBoundary, std::string_view boundary);
// Positive when the part has well-formed headers (CR LF line ends, every line with a colon) and
// neither a nested multipart nor a Content-Disposition with a file name.
[[nodiscard]] int isPlainMultipartPart(std::string_view part);
// Positive when every line end of the text is CR LF.
[[nodiscard]] int hasOnlyCrLfLineEnds(std::string_view text);

}  // namespace lumio
