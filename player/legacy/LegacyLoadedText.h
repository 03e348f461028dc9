#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace lumio {

// The answer's bytes as the text a data object hears: UTF-16 of either byte order after its mark, the
// text after a UTF-8 mark, and otherwise the bytes as UTF-8, or, with the code-page switch of content
// of version 6 or later, read in the system code page. Content before version 6 keeps its bytes as
// they are (its strings are in the code page already).
[[nodiscard]] std::string decodeLoadedText(std::span<const uint8_t> bytes, int32_t contentVersion, bool useCodePage);

}  // namespace lumio
