/*
 * Runs PCRE2 searches over byte text for match, replaceAll and split. Each of these compiles its
 * pattern into a local CompiledPattern, checks valid(), then searches: match once from offset 0,
 * the other two through eachMatch, copying the text between matches as they go. The match data is
 * shared by find and groups, so groups reads what the last find left and must follow a successful
 * one.
 */
#include "net/url/UrlRegex.h"

// pcre2.h needs the code unit width before it is included; 8 maps names such as pcre2_compile to
// the byte versions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>

namespace lumio::url_regex {

namespace {

// Backtracking steps one match may take before the engine gives up.
constexpr uint32_t kUrlRegexMatchLimit = 5'000'000;

struct CodeDeleter {
    void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
struct MatchContextDeleter {
    void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};

// A compiled pattern and what one search over a subject needs.
class CompiledPattern {
public:
    // Letters other than i, x and s are ignored. No UTF flag is passed, so '.' takes one byte of a
    // multi-byte character. A pattern that does not compile leaves data_ and context_ null, which
    // valid() reports.
    CompiledPattern(std::string_view pattern, std::string_view options) {
        uint32_t flags = 0;
        for (const char option : options) {
            if (option == 'i') flags |= PCRE2_CASELESS;
            if (option == 'x') flags |= PCRE2_EXTENDED;
            if (option == 's') flags |= PCRE2_DOTALL;
        }
        int error = 0;
        PCRE2_SIZE offset = 0;
        code_.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &error, &offset,
                                  nullptr));
        if (!code_) return;
        data_.reset(pcre2_match_data_create_from_pattern(code_.get(), nullptr));
        context_.reset(pcre2_match_context_create(nullptr));
        if (context_) pcre2_set_match_limit(context_.get(), kUrlRegexMatchLimit);
    }

    [[nodiscard]] bool valid() const { return code_ && data_ && context_; }

    // The match at or after start: its [begin, end) in *range, 0 for none, negative on an error.
    int find(std::string_view subject, std::size_t start, std::size_t range[2]) {
        const int result = pcre2_match(code_.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), start,
                                       0, data_.get(), context_.get());
        // PCRE2_ERROR_NOMATCH is itself negative, so it is sorted out before the error test.
        // PCRE2's own 0 means too small a vector, which cannot happen here as data_ is sized from
        // the pattern.
        if (result == PCRE2_ERROR_NOMATCH) return 0;
        if (result < 0) return result;
        const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(data_.get());
        range[0] = vector[0];
        range[1] = vector[1];
        return result;
    }

    void groups(std::string_view subject, std::vector<std::string>& out) const {
        const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(data_.get());
        // The count comes from the pattern, not from the match: "(a)|(b)" on "b" gives "b", "" and
        // "b".
        const uint32_t count = pcre2_get_ovector_count(data_.get());
        out.clear();
        for (uint32_t i = 0; i < count; ++i) {
            if (vector[2 * i] == PCRE2_UNSET) {
                out.emplace_back();
            } else {
                out.emplace_back(subject.substr(vector[2 * i], vector[2 * i + 1] - vector[2 * i]));
            }
        }
    }

private:
    std::unique_ptr<pcre2_code, CodeDeleter> code_;
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> data_;
    std::unique_ptr<pcre2_match_context, MatchContextDeleter> context_;
};

// Calls visit(begin, end) for each match in order (an empty match moves the search on by one byte);
// answers the number of matches or a negative error.
template <typename Visit>
int eachMatch(CompiledPattern& compiled, std::string_view subject, Visit&& visit) {
    int count = 0;
    std::size_t start = 0;
    while (start <= subject.size()) {
        std::size_t range[2] = {0, 0};
        const int result = compiled.find(subject, start, range);
        if (result < 0) return result;
        if (result == 0) break;
        ++count;
        visit(range[0], range[1]);
        // Stepping past an empty match keeps it from being found again for ever. "x*" on "ab"
        // matches at 0, 1 and 2; then start is 3, beyond the size, and the loop ends.
        start = range[1] > range[0] ? range[1] : range[1] + 1;
    }
    return count;
}

}  // namespace

int match(std::string_view pattern, std::string_view options, std::string_view subject, std::vector<std::string>* groups,
          std::size_t* start) {
    CompiledPattern compiled(pattern, options);
    if (!compiled.valid()) return -1;
    std::size_t range[2] = {0, 0};
    const int result = compiled.find(subject, 0, range);
    // Without a match both outputs keep their old content.
    if (result > 0 && groups != nullptr) compiled.groups(subject, *groups);
    if (result > 0 && start != nullptr) *start = range[0];
    return result;
}

int replaceAll(std::string_view pattern, std::string_view options, std::string_view subject,
               std::string_view replacement, std::string& out) {
    CompiledPattern compiled(pattern, options);
    if (!compiled.valid()) return -1;
    out.clear();
    std::size_t copied = 0;
    const int count = eachMatch(compiled, subject, [&](std::size_t begin, std::size_t end) {
        // For "b+" to "-" in "abbc", the match [1, 3) appends "a" and "-", and the tail from 3
        // completes "a-c".
        out.append(subject.substr(copied, begin - copied));
        out.append(replacement);
        copied = end;
    });
    // On an error out holds only the text up to the last match found.
    if (count < 0) return count;
    out.append(subject.substr(copied));
    return count;
}

int split(std::string_view pattern, std::string_view options, std::string_view subject, std::vector<std::string>& pieces) {
    CompiledPattern compiled(pattern, options);
    if (!compiled.valid()) return -1;
    pieces.clear();
    std::size_t copied = 0;
    const int count = eachMatch(compiled, subject, [&](std::size_t begin, std::size_t end) {
        // Adjacent matches give empty pieces: "," on "a,,b" yields "a", "" and "b", so the answer
        // is 3.
        pieces.emplace_back(subject.substr(copied, begin - copied));
        copied = end;
    });
    if (count < 0) return count;
    pieces.emplace_back(subject.substr(copied));
    return static_cast<int>(pieces.size());
}

std::string quote(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() * 2);
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    for (const char c : text) {
        // Unsigned, as a byte above 0x7F in a signed char would give a negative index after the
        // shift.
        const auto byte = static_cast<uint8_t>(c);
        if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) {
            quoted += c;
        } else {
            // \xHH is literal in every mode, blanks and '#' of the extended syntax included.
            quoted += "\\x";
            quoted += kHexDigits[byte >> 4];
            quoted += kHexDigits[byte & 15];
        }
    }
    return quoted;
}

}  // namespace lumio::url_regex
