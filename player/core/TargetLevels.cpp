#include <cmath>
#include <cstdlib>
#include <string>

#include "player/core/CorePlayer.h"

namespace lumio {

namespace {

// Whether text starts with prefix, exactly or ignoring ASCII case.
bool targetStartsWith(std::u16string_view text, std::u16string_view prefix, bool exact) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char16_t c = text[i];
        if (!exact && c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The number a level text names: plain decimal ASCII; anything else is not a number.
double targetLevelNumber(std::u16string_view digits) {
    std::string ascii;
    for (const char16_t c : digits) {
        if (c > 0x7f) return std::nan("");
        ascii.push_back(static_cast<char>(c));
    }
    if (ascii.empty()) return std::nan("");
    char* end = nullptr;
    const double value = std::strtod(ascii.c_str(), &end);
    return end == ascii.c_str() + ascii.size() ? value : std::nan("");
}

}  // namespace

double CorePlayer::levelOfTarget(std::u16string_view text, bool allowFraction) const {
    // Content of version 7 on names its levels in exact case.
    const bool exact = contentVersion() >= kExactLevelNamesVersion;
    std::u16string_view rest;
    if (targetStartsWith(text, u"_lumio", exact)) {
        rest = text.substr(6);
    } else if (targetStartsWith(text, u"_level", exact)) {
        rest = text.substr(6);
    } else {
        return -1;
    }
    if (allowFraction) return targetLevelNumber(rest);
    // One leading minus, then digits with at most one point; the number ends the text or a final "/".
    size_t at = !rest.empty() && rest[0] == u'-' ? 1 : 0;
    bool point = false;
    for (; at < rest.size(); ++at) {
        const char16_t c = rest[at];
        if (c >= u'0' && c <= u'9') continue;
        if (c == u'.') {
            if (point) return -1;
            point = true;
            continue;
        }
        break;
    }
    if (at < rest.size() && !(rest[at] == u'/' && at + 1 == rest.size())) return -1;
    return targetLevelNumber(rest.substr(0, at));
}

}  // namespace lumio
