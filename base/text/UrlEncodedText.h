#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumio {

// URL-encoded text as movie parameters, query strings and variables loads deliver it
// ("name=value&name=value"), and the percent escapes of escapeMultiByte's counterpart. Every decoder
// here reads only the text it is given: no escape, byte sequence or skip reaches past its end.

// How decodeUrlChar treats escapes.
struct UrlCharRules {
    int32_t contentVersion = 0;
    // The text is in the system code page (bytes above 127 are not UTF-8).
    bool useCodePage = false;
    // %00 stays as its three characters (it always does for content after version 8).
    bool keepNul = false;
    // '+' stays, and the escapes of '%', '&', '+' and '=' stay as their three characters.
    bool keepSpecial = false;
    // A run of escapes is one text in the system code page, converted to UTF-8.
    bool multiByteEscapes = false;
};

// Decodes one character or escape at the start of text and appends the result to out; answers the
// number of bytes consumed (at least one for a non-empty text, never more than its length). "+" is a
// space; "%" with an invalid pair is dropped with what it covers; other bytes are copied, and for
// content of version 6 or later outside the code page a UTF-8 sequence is copied whole.
[[nodiscard]] std::size_t decodeUrlChar(std::string_view text, std::string& out, const UrlCharRules& rules);

// Where decodeUrlVariables delivers what it finds.
class UrlVariableSink {
public:
    // A pair with a non-empty name; both texts in UTF-8.
    virtual void setVariable(const std::string& name, const std::string& value) = 0;
    // The text names a "clickTag" variable (at its start, or after '&' or ';', in any case): called
    // once, with the whole text, before any variable is set.
    virtual void clickTag(std::string_view /*text*/) {}

protected:
    ~UrlVariableSink() = default;
};

struct UrlVariableRules {
    int32_t contentVersion = 0;
    bool useCodePage = false;
    // Without it, and whenever the text holds a '%', a "useCodepage=true" in the text itself (any case)
    // switches the code page on.
    bool skipCodePageScan = false;
    bool multiByteEscapes = false;
    // A '#' ends the text.
    bool stopAtHash = false;
};

// Decodes every name=value pair of text into the sink: a name runs to '=', '&' (a name without a
// value gets the empty text) or, with stopAtHash, '#'; a value runs to '&' or '#'.
void decodeUrlVariables(std::string_view text, const UrlVariableRules& rules, UrlVariableSink& sink);

// unescapeMultiByte: every valid %XX escape becomes its byte, an invalid one loses its "%" and its
// first character (and its second when only that is invalid); other bytes stay. Runs of escapes are
// system code-page text for content before version 10 with the code page switch on; after it, with
// the switch on, the whole result is. The answer is UTF-8 (as lenient as the input).
[[nodiscard]] std::string unescapeMultiByte(std::string_view utf8, int32_t contentVersion, bool useCodePage);

}  // namespace lumio
