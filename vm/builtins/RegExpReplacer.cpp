#include "vm/builtins/RegExpReplacer.h"

#include <string>

#include "vm/builtins/CompiledRegExp.h"
#include "vm/builtins/RegExpReplacePattern.h"
#include "vm/builtins/RegExpSubject.h"
#include "vm/core/String.h"

namespace vexcore {

String* RegExpReplacer::replaceWithText(StringContext* core, const CompiledRegExp& regexp, RegExpSubject& subject,
                                        const String* replacement) {
    return replace(core, regexp, subject, true, [&](const RegExpMatch& match, std::u16string& out) {
        RegExpReplacePattern::expand(replacement, match, subject.string(), out);
    });
}

String* RegExpReplacer::replaceWith(StringContext* core, const CompiledRegExp& regexp, RegExpSubject& subject,
                                    const Producer& produce) {
    return replace(core, regexp, subject, false, [&](const RegExpMatch& match, std::u16string& out) {
        if (const String* piece = produce(match)) RegExpReplacePattern::appendUnits(piece, 0, piece->length(), out);
    });
}

String* RegExpReplacer::replace(StringContext* core, const CompiledRegExp& regexp, RegExpSubject& subject,
                                bool offerMatchAtEnd, const PieceWriter& writePiece) {
    String* text = subject.string();
    const int32_t length = subject.byteLength();
    const bool global = regexp.flags().global;
    std::u16string out;
    RegexMatch scratch;
    RegExpMatch match;
    // The search position in bytes and units; units come from the matches, so the subject's
    // position cache only moves forward.
    int32_t pos = 0;
    int32_t posIndex = 0;

    while (offerMatchAtEnd ? pos <= length : pos < length) {
        regexp.matchInto(subject, pos, scratch, match);
        if (!match.matched()) break;

        // The text before the match, then the replacement.
        const RegExpCapture& whole = match.whole();
        RegExpReplacePattern::appendUnits(text, posIndex, whole.start, out);
        writePiece(match, out);
        pos = whole.byteEnd;
        posIndex = whole.end;
        if (!global) break;

        // After an empty match, copy the next character and go on after it (past the end when
        // there is none).
        if (whole.byteStart == whole.byteEnd) {
            if (pos < length) {
                const int32_t characterBytes = subject.characterBytesAt(pos);
                const int32_t characterUnits = characterBytes == 4 ? 2 : 1;
                RegExpReplacePattern::appendUnits(text, posIndex, posIndex + characterUnits, out);
                pos += characterBytes;
                posIndex += characterUnits;
            } else {
                ++pos;
            }
        }
    }
    if (pos < length) RegExpReplacePattern::appendUnits(text, posIndex, text->length(), out);
    return String::createUTF16(core, out.data(), static_cast<int32_t>(out.size()));
}

}  // namespace vexcore
