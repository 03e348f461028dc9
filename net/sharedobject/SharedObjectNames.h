#pragma once

#include <string>
#include <string_view>

namespace lumio {

// The text rules of shared-object names and of the file paths they are stored under.

// Refuses an empty name, a character below 0x20 or one of ~&\;:"',<>? # (a leading bracketed IPv6
// literal is skipped), "../" at the start or after a '/', and "//" anywhere.
[[nodiscard]] bool isValidSharedObjectName(std::string_view name);
// ':' inside a leading bracketed IPv6 literal becomes '_'; leading "/" and "./" are dropped; a name
// still holding a '/' gets a leading '#'.
[[nodiscard]] std::string mangleSharedObjectName(std::string_view name);
// Appends '/' unless text already ends with one, then piece without its first one or two '/'.
void appendPathPiece(std::string& text, std::string_view piece);
// Every byte of 0x80 and above becomes its high hex digit, '#', its low hex digit; a text made only of
// such bytes is kept as it is.
[[nodiscard]] std::string escapeHighBytes(std::string_view path);
// Cuts every component longer than 31 characters into pieces of at most 31, each but the last ending
// in '#', the last holding the component's last 31 characters.
[[nodiscard]] std::string foldLongComponents(std::string_view path);
// "##" and two rolling 32-bit sums of the text (ASCII letters lower-cased) as 16 hex digits.
[[nodiscard]] std::string hashedLongName(std::string_view text);
// Whether a ".." component of path (separators '/', '\', "%2f", "%5c"; dots also "%2e", "%u002e",
// "%c0%ae") would climb out of its first component.
[[nodiscard]] bool climbsOutOfHost(std::string_view path);
// The server URI of a remote object: the innermost well-formed "rtmp..://" address of text cut at its
// '?', or text itself without one.
[[nodiscard]] std::string remoteUriBase(std::string_view text);

}  // namespace lumio
