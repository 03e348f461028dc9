#pragma once

#include <cstdint>
#include <vector>

#include "vm/builtins/RegExpMatch.h"

namespace vexcore {

class CompiledRegExp;
class RegExpSubject;

// The searching operations of a compiled expression over one subject: exec with its lastIndex
// rules, the global match, search and split. lastIndex goes in as a value and comes back in the
// result, so the caller owns the stored one. Positions are UTF-16 indexes.
class RegExpMatcher {
public:
    struct ExecResult {
        RegExpMatch match;
        int32_t lastIndex;
    };
    struct GlobalMatches {
        // The span of each whole match in order.
        std::vector<RegExpCapture> matches;
        int32_t lastIndex;
    };

    RegExpMatcher(const CompiledRegExp& regexp, RegExpSubject& subject) : regexp_(regexp), subject_(subject) {}

    // A global expression starts at lastIndex (no match when it lies outside the subject) and
    // answers the index after the match, or 0 after none. Any other starts at 0 and leaves
    // lastIndex as it was.
    [[nodiscard]] ExecResult exec(int32_t lastIndex);
    // The global form of match: every match from the start, stopping at the first failure or at an
    // empty match where the search began. lastIndex ends after the last match attempt; when that
    // equals the lastIndex the call began with, it ends one further.
    [[nodiscard]] GlobalMatches matchAll(int32_t lastIndex);
    // The index of the first match, or -1; the global flag and lastIndex play no part.
    [[nodiscard]] int32_t search();
    // The pieces between matches, each followed by the match's groups (unset groups stay unset),
    // at most limit pieces in all. An empty source splits into characters; any other expression
    // stops at its first empty match, leaving the rest as the last piece.
    [[nodiscard]] std::vector<RegExpCapture> split(uint32_t limit);

private:
    const CompiledRegExp& regexp_;
    RegExpSubject& subject_;
};

}  // namespace vexcore
