#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumio {

// Conversions between file paths and "file:" URLs. Paths are UTF-8.
//
// The encoding writes as %XX (upper-case hex of each UTF-8 byte) every byte outside ASCII, every control
// character and each of the 23 characters that would change a URL's meaning: space % < > \ ^ ` " { | } [ ] ;
// ? : @ & = + $ , #. Everything else, '/' included, stays as written.
[[nodiscard]] std::string percentEncodePath(std::string_view path);
// Replaces each %XX by its byte; a '%' not followed by two hex digits stays as written.
[[nodiscard]] std::string percentDecode(std::string_view text);

// "file://" followed by the encoded path; a leading "~" stands for the home directory given.
[[nodiscard]] std::string pathToFileUrl(std::string_view path, std::string_view homeDirectory);
// The path of a file URL: the text is decoded (when it holds a '%'), encoded again, its "%3A//" read as
// "://", and the path part (after "file://" and any host) decoded. Null for a text that is not a file
// URL.
[[nodiscard]] std::optional<std::string> fileUrlToPath(std::string_view url);

// The older forms, which escape only what a URL's path cannot hold: space % < > \ ^ ` " { | } [ ] ? #
// and every byte outside printable ASCII (; : @ & = + $ and , stay as written).
[[nodiscard]] std::string percentEncodeLegacyPath(std::string_view path);
// "file://" followed by the path so encoded: a leading "~" stands for the home directory and a final '/'
// is dropped unless the path is the root.
[[nodiscard]] std::string pathToFileUrlLegacy(std::string_view path, std::string_view homeDirectory);
// The path of a file URL after decoding and encoding it the older way; a final '/' is dropped unless the
// path is the root. Null for a text that is not a file URL.
[[nodiscard]] std::optional<std::string> fileUrlToPathLegacy(std::string_view url);

}  // namespace lumio
