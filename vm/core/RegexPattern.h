#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vm/core/RegexMatch.h"

namespace vexcore {

// Watches the nesting of a pattern while it compiles. allowDeeperNesting is asked by the library at
// each nesting level; it runs inside the library's frames, so it must not throw: it answers false to
// stop the compilation. Once the library has returned, compileText asks retryAfterStop, which may
// throw, and compiles again while it answers true.
class RegexNestingGuard {
public:
    [[nodiscard]] virtual bool allowDeeperNesting() noexcept = 0;
    // After a compilation this guard stopped, outside the library: throws, or answers whether to
    // compile again. A guard that only stops gives up.
    [[nodiscard]] virtual bool retryAfterStop() { return false; }

protected:
    ~RegexNestingGuard() = default;
};

// The engine's compiled regular expression, over the 8-bit PCRE2 library: the pattern's compile
// and match settings, its compiled code (absent when compilation failed) and the library's verdict
// on the text. Memory for the library comes from the engine's system allocator.
//
// Every pattern is compiled with Unicode properties, unset back-references matching the empty
// string, the alternative escape syntax and empty classes allowed, on top of the caller's options;
// any Unicode newline ends a line, and the backslash-R escape matches CR, LF and CRLF only.
class RegexPattern {
public:
    // UTF-8 pattern and subjects; the default for engine-internal patterns.
    static constexpr uint32_t kDefaultOptions = 0x00080000u;  // PCRE2_UTF
    // Added to every compilation's options.
    static constexpr uint32_t kAlwaysOnOptions = 0x00020203u;
    // Match option for subjects the engine transcoded itself, which are known to be valid UTF-8.
    static constexpr uint32_t kNoUtfCheck = 0x40000000u;
    // Negative match results.
    static constexpr int32_t kNoMatch = -1;
    static constexpr int32_t kMatchLimitExceeded = -47;
    static constexpr int32_t kDepthLimitExceeded = -53;
    static constexpr int32_t kNoCode = -51;  // PCRE2_ERROR_NULL

    struct Limits {
        uint32_t parenthesesNesting = 1000;
        uint32_t match = 10'000'000;
        uint32_t depth = 10'000'000;
    };

    // One entry of the pattern's name table.
    struct GroupName {
        std::string name;  // UTF-8
        int32_t group;
    };

    RegexPattern();
    explicit RegexPattern(const Limits& limits);
    ~RegexPattern();
    RegexPattern(const RegexPattern&) = delete;
    RegexPattern& operator=(const RegexPattern&) = delete;

    // A compiled pattern, or null with the library's message in errorMessage.
    [[nodiscard]] static std::unique_ptr<RegexPattern> compile(std::string_view pattern, uint32_t options,
                                                               std::string& errorMessage);

    // Compiles the UTF-8 pattern with options | kAlwaysOnOptions, replacing any earlier code, and
    // answers whether there is code now. guard, when given, is asked at each nesting level, and
    // after each compilation it stopped whether to compile again.
    [[nodiscard]] bool compileText(std::string_view pattern, uint32_t options, RegexNestingGuard* guard = nullptr);
    [[nodiscard]] bool hasCode() const { return code_ != nullptr; }
    // The library's error code and pattern offset of the last failed compilation (0 after success),
    // its message, and whether the nesting guard stopped it.
    [[nodiscard]] int32_t compileErrorCode() const { return errorCode_; }
    [[nodiscard]] std::size_t compileErrorOffset() const { return errorOffset_; }
    [[nodiscard]] std::string compileErrorMessage() const;
    [[nodiscard]] bool stoppedByNestingGuard() const { return stoppedByGuard_; }

    // Matches subject from the byte offset startOffset. On a match, m receives the offsets and the
    // result is m's pair count (every group of the pattern, also trailing ones that took no part);
    // otherwise the library's negative result (kNoMatch, a limit exceeded, kNoCode) and m keeps what
    // it had.
    [[nodiscard]] int32_t match(std::string_view subject, std::size_t startOffset, uint32_t options,
                                RegexMatch& m) const;
    // The library's result for one match with match data of its own: the number of captured pairs,
    // or negative.
    [[nodiscard]] int32_t match(std::string_view subject, std::size_t startOffset = 0, uint32_t options = 0) const;
    [[nodiscard]] bool matchesAnywhere(std::string_view subject) const { return match(subject) >= 0; }

    // Lets the pattern's code be compiled to machine code once it has been matched kMatchesBeforeJit
    // times, for patterns of at most kLongestJitPattern bytes (their compiler recurses by nesting).
    // Matching then gives the same results, with one difference: where machine code gives up at the
    // match limit or its stack, the match runs again on the interpreted code, so an exceeded limit
    // still reads as the interpreted code reads it; a match machine code finds within its own limit
    // counting is answered even when the interpreted code would have given up. Only for patterns
    // matched on one thread at a time (the machine-code stack is the pattern's).
    void allowMachineCode() { machineCodeAllowed_ = true; }
    static constexpr uint32_t kMatchesBeforeJit = 8;
    static constexpr std::size_t kLongestJitPattern = 512;

    // Capture groups of the compiled pattern (0 without code), and its named groups in table order.
    [[nodiscard]] int32_t captureCount() const;
    [[nodiscard]] std::vector<GroupName> groupNames() const;

private:
    // One compilation; the guard may stop it, and is not asked whether to retry.
    bool compileOnce(std::string_view pattern, uint32_t options, RegexNestingGuard* guard);
    // pcre2_match on code_ with the given match data, machine code first once it is there.
    [[nodiscard]] int runMatch(std::string_view subject, std::size_t startOffset, uint32_t options,
                               void* data) const;
    // Compiles code_ to machine code and gives it a stack; a failure leaves the interpreted code alone.
    void compileMachineCode() const;

    void* general_;  // pcre2_general_context_8
    void* compileContext_;
    void* matchContext_;
    void* code_ = nullptr;  // pcre2_code_8
    int32_t errorCode_ = 0;
    std::size_t errorOffset_ = 0;
    bool stoppedByGuard_ = false;
    bool machineCodeAllowed_ = false;
    // Matches left before machine code is tried (0 once tried, or for a pattern too long for it);
    // whether it is in use; its stack (pcre2_jit_stack_8).
    mutable uint32_t matchesBeforeJit_ = kMatchesBeforeJit;
    mutable bool machineCode_ = false;
    mutable void* jitStack_ = nullptr;
};

}  // namespace vexcore
