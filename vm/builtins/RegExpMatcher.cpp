#include "vm/builtins/RegExpMatcher.h"

#include "vm/builtins/CompiledRegExp.h"
#include "vm/builtins/RegExpSubject.h"

namespace vexcore {

RegExpMatcher::ExecResult RegExpMatcher::exec(int32_t lastIndex) {
    if (!regexp_.flags().global) return {regexp_.execAt(subject_, 0), lastIndex};

    // A lastIndex outside the subject matches nothing (mapped to no byte offset, so the library
    // never starts inside a character).
    const bool inside = lastIndex >= 0 && lastIndex <= subject_.length();
    RegExpMatch match = inside ? regexp_.execAt(subject_, subject_.byteOffsetOf(lastIndex)) : RegExpMatch{};
    const int32_t next = match.matched() ? match.whole().end : 0;
    return {std::move(match), next};
}

RegExpMatcher::GlobalMatches RegExpMatcher::matchAll(int32_t lastIndex) {
    GlobalMatches result{{}, 0};
    RegexMatch scratch;
    int32_t last = 0;
    for (;;) {
        const RegExpMatch match = regexp_.execAt(subject_, subject_.byteOffsetOf(last), scratch);
        result.lastIndex = match.matched() ? match.whole().end : 0;
        if (!match.matched() || result.lastIndex == last) break;
        result.matches.push_back(match.whole());
        last = result.lastIndex;
    }
    if (result.lastIndex == lastIndex) result.lastIndex = lastIndex + 1;
    return result;
}

int32_t RegExpMatcher::search() {
    const RegExpMatch match = regexp_.execAt(subject_, 0);
    return match.matched() ? match.whole().start : -1;
}

std::vector<RegExpCapture> RegExpMatcher::split(uint32_t limit) {
    std::vector<RegExpCapture> pieces;
    const int32_t length = subject_.byteLength();
    RegexMatch scratch;
    // The start of the next piece in bytes and units; the units are taken from the matches rather
    // than converted back, so the subject's position cache only moves forward.
    int32_t pos = 0;
    int32_t posIndex = 0;
    uint32_t count = 0;
    bool finalPiece = true;

    for (RegExpMatch match = regexp_.execAt(subject_, 0, scratch); match.matched();) {
        int32_t start = match.whole().byteStart;
        int32_t startIndex = match.whole().start;
        const int32_t matchLength = match.whole().byteEnd - start;
        const int32_t matchUnits = match.whole().end - startIndex;

        // An empty match cuts off one character, for an empty source only; any other expression
        // stops splitting at it.
        if (matchLength == 0) {
            const int32_t characterBytes = pos < length ? subject_.characterBytesAt(pos) : 1;
            start = pos + characterBytes;
            startIndex = posIndex + (characterBytes == 4 ? 2 : 1);
            if (!regexp_.hasEmptySource()) break;
        }
        const int32_t end = start + matchLength;
        if (end > length) {
            finalPiece = false;
            break;
        }

        // The piece before the match, then the match's groups, up to the limit.
        pieces.push_back({posIndex, startIndex, pos, start});
        if (++count >= limit) {
            finalPiece = false;
            break;
        }
        for (int32_t group = 1; group < match.groupCount() && finalPiece; ++group) {
            pieces.push_back(match.captures[static_cast<std::size_t>(group)]);
            if (++count == limit) finalPiece = false;
        }
        if (!finalPiece) break;

        match = regexp_.execAt(subject_, end, scratch);
        pos = end;
        posIndex = startIndex + matchUnits;
    }
    if (finalPiece && count < limit && pos <= length) pieces.push_back({posIndex, subject_.length(), pos, length});
    return pieces;
}

}  // namespace vexcore
