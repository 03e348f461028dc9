#include "base/text/UrlEncodedText.h"

#include <algorithm>

#include "platform/os/Legacy8BitText.h"
#include "base/text/CText.h"
#include "base/text/CTextNumbers.h"

namespace lumio {

namespace {

// Content from this version on writes URL text in UTF-8.
constexpr int32_t kFirstUtf8UrlVersion = 6;
// From this version on %00 is kept as text.
constexpr int32_t kLastVersionDecodingNul = 8;
// From this version on unescapeMultiByte converts the whole result rather than each run of escapes.
constexpr int32_t kFirstWholeTextUnescapeVersion = 10;

// The escape at the start of text ("%XY..."): its byte, or -1 with *skip the bytes that an invalid
// escape drops ("%" and the characters examined, never past the end).
int escapeAt(std::string_view text, std::size_t* skip) {
    if (text.size() < 3) {
        *skip = text.size();
        return -1;
    }
    uint8_t byte = 0;
    const int valid = decodeHexPair(text[1], text[2], &byte);
    *skip = valid == 0 ? 2 : 3;
    return valid == 2 ? byte : -1;
}

bool isSpecialEscape(int byte) { return byte == '%' || byte == '&' || byte == '+' || byte == '='; }

std::string systemCodePageToUtf8(std::string_view bytes) {
    return platform::legacy8BitToUtf8(bytes, platform::LegacyEncodingKind::kSystemCodePage, false);
}

bool namesClickTag(std::string_view lower) {
    constexpr std::string_view kClickTag = "clicktag";
    for (std::size_t at = lower.find(kClickTag); at != std::string_view::npos; at = lower.find(kClickTag, at + 1)) {
        if (at == 0 || lower[at - 1] == '&' || lower[at - 1] == ';') return true;
    }
    return false;
}

// "useCodepage", one more character, then "true".
bool asksForCodePage(std::string_view lower) {
    constexpr std::string_view kSwitch = "usecodepage";
    for (std::size_t at = lower.find(kSwitch); at != std::string_view::npos; at = lower.find(kSwitch, at + 1)) {
        const std::size_t value = at + kSwitch.size() + 1;
        if (value <= lower.size() && lower.substr(value).starts_with("true")) return true;
    }
    return false;
}

}  // namespace

std::size_t decodeUrlChar(std::string_view text, std::string& out, const UrlCharRules& rules) {
    if (text.empty()) return 0;
    const auto first = static_cast<uint8_t>(text[0]);
    // 1. A UTF-8 sequence whole (cut at the end of the text).
    if (rules.contentVersion >= kFirstUtf8UrlVersion && !rules.useCodePage && first >= 192) {
        const std::size_t length = std::min(static_cast<std::size_t>(utf8SequenceLength(first)), text.size());
        out.append(text.substr(0, length));
        return length;
    }
    // 2. '+'; 6. anything but an escape.
    if (first == '+') {
        out += rules.keepSpecial ? '+' : ' ';
        return 1;
    }
    if (first != '%') {
        out += static_cast<char>(first);
        return 1;
    }
    // 3, 4. An incomplete or invalid escape is dropped.
    std::size_t skip = 0;
    const int byte = escapeAt(text, &skip);
    if (byte < 0) return skip;
    // 5. A valid escape.
    if (byte == 0 && (rules.contentVersion > kLastVersionDecodingNul || rules.keepNul)) {
        out.append(text.substr(0, 3));
        return 3;
    }
    if (rules.keepSpecial && isSpecialEscape(byte)) {
        out.append(text.substr(0, 3));
        return 3;
    }
    if (!rules.multiByteEscapes) {
        out += static_cast<char>(byte);
        return 3;
    }
    // The escapes that follow at once make one code-page text with this one.
    std::string run(1, static_cast<char>(byte));
    std::size_t at = 3;
    while (at < text.size() && text[at] == '%') {
        const int next = escapeAt(text.substr(at), &skip);
        // An invalid escape loses the whole run, and is skipped itself.
        if (next < 0) return at + skip;
        if (rules.keepSpecial && isSpecialEscape(next)) break;
        run += static_cast<char>(next);
        at += 3;
    }
    out += systemCodePageToUtf8(run);
    return at;
}

void decodeUrlVariables(std::string_view text, const UrlVariableRules& rules, UrlVariableSink& sink) {
    if (text.empty()) return;
    std::string lower(text);
    for (char& c : lower) c = foldLower(c);
    if (namesClickTag(lower)) sink.clickTag(text);
    UrlCharRules charRules;
    charRules.contentVersion = rules.contentVersion;
    charRules.useCodePage = rules.useCodePage;
    charRules.multiByteEscapes = rules.multiByteEscapes;
    if ((text.find('%') != std::string_view::npos || !rules.skipCodePageScan) && asksForCodePage(lower)) {
        charRules.useCodePage = true;
    }
    // Names and values in the code page (or of old content) become UTF-8; runs of multi-byte escapes
    // already are.
    const bool convert =
        !rules.multiByteEscapes && (charRules.useCodePage || rules.contentVersion < kFirstUtf8UrlVersion);
    auto endsName = [&](char c) { return c == '=' || c == '&' || (rules.stopAtHash && c == '#'); };
    auto endsValue = [&](char c) { return c == '&' || (rules.stopAtHash && c == '#'); };
    std::size_t at = 0;
    std::string name;
    std::string value;
    while (at < text.size() && !(rules.stopAtHash && text[at] == '#')) {
        name.clear();
        value.clear();
        while (at < text.size() && !endsName(text[at])) at += decodeUrlChar(text.substr(at), name, charRules);
        if (at < text.size() && text[at] == '=') ++at;
        while (at < text.size() && !endsValue(text[at])) at += decodeUrlChar(text.substr(at), value, charRules);
        if (at < text.size() && text[at] == '&') ++at;
        if (name.empty()) continue;
        if (convert) {
            sink.setVariable(systemCodePageToUtf8(name), systemCodePageToUtf8(value));
        } else {
            sink.setVariable(name, value);
        }
    }
}

std::string unescapeMultiByte(std::string_view utf8, int32_t contentVersion, bool useCodePage) {
    const bool convertRuns = contentVersion < kFirstWholeTextUnescapeVersion && useCodePage;
    const bool convertWhole = contentVersion >= kFirstWholeTextUnescapeVersion && useCodePage;
    std::string out;
    out.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        if (utf8[at] != '%') {
            out += utf8[at++];
            continue;
        }
        std::string run;
        while (at < utf8.size() && utf8[at] == '%') {
            std::size_t skip = 0;
            const int byte = escapeAt(utf8.substr(at), &skip);
            if (byte < 0) {
                at += skip;
                break;
            }
            run += static_cast<char>(byte);
            at += 3;
        }
        out += convertRuns ? systemCodePageToUtf8(run) : run;
    }
    return convertWhole ? systemCodePageToUtf8(out) : out;
}

}  // namespace lumio
