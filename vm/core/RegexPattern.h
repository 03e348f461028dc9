#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vexcore {

// The engine's compiled regular expression, over the 8-bit PCRE2 library. Every pattern is compiled
// with Unicode properties, unset back-references matching the empty string, the alternative escape
// syntax and empty classes allowed, on top of the caller's options.
class RegexPattern {
public:
    // UTF-8 pattern and subjects; the default for engine-internal patterns.
    static constexpr uint32_t kDefaultOptions = 0x00080000u;  // PCRE2_UTF

    ~RegexPattern();
    RegexPattern(const RegexPattern&) = delete;
    RegexPattern& operator=(const RegexPattern&) = delete;

    // The compiled pattern, or null with the library's message in errorMessage.
    [[nodiscard]] static std::unique_ptr<RegexPattern> compile(std::string_view pattern, uint32_t options,
                                                               std::string& errorMessage);

    // The library's result for a match of subject from startOffset: the number of captured pairs
    // when it matches, negative when it does not (or the subject cannot be matched).
    [[nodiscard]] int32_t match(std::string_view subject, std::size_t startOffset = 0, uint32_t options = 0) const;
    [[nodiscard]] bool matchesAnywhere(std::string_view subject) const { return match(subject) >= 0; }

private:
    explicit RegexPattern(void* code) : code_(code) {}

    void* code_;  // pcre2_code_8
};

}  // namespace vexcore
