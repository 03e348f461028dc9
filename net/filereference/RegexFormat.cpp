#include "net/filereference/RegexFormat.h"

#include <cstdarg>
#include <cstdio>
#include <string_view>

namespace lumio {

namespace {

// The library's option bits for the letters.
constexpr uint32_t kCaselessOption = 0x00000008u;   // PCRE2_CASELESS
constexpr uint32_t kDotAllOption = 0x00000020u;     // PCRE2_DOTALL
constexpr uint32_t kExtendedOption = 0x00000080u;   // PCRE2_EXTENDED
constexpr uint32_t kMultilineOption = 0x00000400u;  // PCRE2_MULTILINE

bool optionBits(const char* letters, uint32_t& bits) {
    bits = 0;
    for (const char* p = letters != nullptr ? letters : ""; *p != '\0'; ++p) {
        switch (*p) {
            case 'i': bits |= kCaselessOption; break;
            case 'm': bits |= kMultilineOption; break;
            case 's': bits |= kDotAllOption; break;
            case 'x': bits |= kExtendedOption; break;
            default: return false;
        }
    }
    return true;
}

bool expandFormat(const char* format, va_list args, std::string& out) {
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size < 0) return false;
    out.resize(static_cast<std::size_t>(size) + 1);
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<std::size_t>(size));
    return true;
}

bool compileExpanded(const char* format, vexcore::RegexPattern& pattern, const char* options, va_list args) {
    uint32_t bits = 0;
    std::string text;
    if (!optionBits(options, bits) || !expandFormat(format, args, text)) return false;
    return pattern.compileText(text, bits);
}

// Splits the subject at the pattern's matches; false on an engine error. A match of nothing moves the
// search on by one byte, so every pass makes progress.
bool splitAtMatches(std::string_view subject, const vexcore::RegexPattern& pattern, std::vector<std::string>& pieces) {
    vexcore::RegexMatch match;
    std::size_t pieceStart = 0;
    std::size_t searchFrom = 0;
    while (searchFrom <= subject.size()) {
        const int32_t result = pattern.match(subject, searchFrom, 0, match);
        if (result == vexcore::RegexPattern::kNoMatch) break;
        if (result < 0) return false;
        pieces.emplace_back(subject.substr(pieceStart, match.start(0) - pieceStart));
        pieceStart = match.end(0);
        searchFrom = match.end(0) > match.start(0) ? match.end(0) : match.end(0) + 1;
    }
    pieces.emplace_back(subject.substr(std::min(pieceStart, subject.size())));
    return true;
}

}  // namespace

bool regexCompileFormat(const char* format, vexcore::RegexPattern& pattern, const char* options, ...) {
    if (format == nullptr) return false;
    va_list args;
    va_start(args, options);
    const bool compiled = compileExpanded(format, pattern, options, args);
    va_end(args);
    return compiled;
}

int32_t regexMatchFormat(const char* subject, std::size_t length, const char* format, const char* options,
                         vexcore::RegexPattern& pattern, RegexMatchResult* result, ...) {
    if (subject == nullptr || format == nullptr || result == nullptr || *format == '\0') return -1;
    va_list args;
    va_start(args, result);
    const bool compiled = compileExpanded(format, pattern, options, args);
    va_end(args);
    if (!compiled) return -1;
    result->match = std::make_unique<vexcore::RegexMatch>();
    result->groups = 0;
    if (length == 0) return 0;
    const int32_t count = pattern.match(std::string_view(subject, length), 0, 0, *result->match);
    if (count == vexcore::RegexPattern::kNoMatch) return 0;
    if (count < 0) return -1;
    result->groups = count;
    return count;
}

int32_t regexCaptureGroup(const char* subject, const RegexMatchResult* result, int32_t group, std::string* out) {
    if (subject == nullptr || result == nullptr || out == nullptr || result->groups <= 0 || group < 0 ||
        group >= result->groups || !result->match->isSet(group)) {
        return -1;
    }
    const std::size_t start = result->match->start(group);
    const std::size_t end = result->match->end(group);
    if (end <= start) return -1;
    out->assign(subject + start, end - start);
    return static_cast<int32_t>(end - start);
}

int32_t regexSplitFormat(const char* subject, std::size_t length, const char* format, const char* options,
                         std::vector<std::string>* pieces, ...) {
    if (subject == nullptr || format == nullptr || pieces == nullptr || *format == '\0') return -1;
    vexcore::RegexPattern pattern;
    va_list args;
    va_start(args, pieces);
    const bool compiled = compileExpanded(format, pattern, options, args);
    va_end(args);
    if (!compiled) return -1;
    std::vector<std::string> found;
    if (length == 0) {
        found.emplace_back();
    } else if (!splitAtMatches(std::string_view(subject, length), pattern, found)) {
        return -1;
    }
    pieces->insert(pieces->end(), found.begin(), found.end());
    return static_cast<int32_t>(found.size());
}

int32_t regexReplaceFormat(const char* subject, std::size_t length, const char* format, const char* options,
                           const char* replacement, std::size_t replacementLength, std::string* out, ...) {
    if (subject == nullptr || format == nullptr || out == nullptr || *format == '\0' ||
        (replacement == nullptr && replacementLength > 0)) {
        return -1;
    }
    vexcore::RegexPattern pattern;
    va_list args;
    va_start(args, out);
    const bool compiled = compileExpanded(format, pattern, options, args);
    va_end(args);
    if (!compiled) return -1;
    if (length == 0) {
        out->clear();
        return 0;
    }
    std::vector<std::string> pieces;
    if (!splitAtMatches(std::string_view(subject, length), pattern, pieces)) return -1;
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) joined.append(replacement, replacementLength);
        joined += pieces[i];
    }
    *out = std::move(joined);
    return static_cast<int32_t>(pieces.size() - 1);
}

int32_t regexEscapeLiteral(const char* text, std::size_t length, std::string* out) {
    if (text == nullptr || out == nullptr) return -1;
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') {
            escaped.push_back(static_cast<char>(c));
        } else if (c >= 32 && c <= 126) {
            escaped.push_back('\\');
            escaped.push_back(static_cast<char>(c));
        } else {
            escaped += "\\x";
            escaped.push_back(kHex[c >> 4]);
            escaped.push_back(kHex[c & 0xF]);
        }
    }
    *out = std::move(escaped);
    return 1;
}

}  // namespace lumio
