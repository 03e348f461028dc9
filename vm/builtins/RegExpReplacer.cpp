#include "vm/builtins/RegExpReplacer.h"

#include "vm/builtins/CompiledRegExp.h"
#include "vm/builtins/RegExpReplacePattern.h"
#include "vm/builtins/RegExpReplacedText.h"
#include "vm/builtins/RegExpSubject.h"
#include "vm/core/String.h"

namespace vexcore {

String* RegExpReplacer::replaceWithText(StringContext* core, const CompiledRegExp& regexp, RegExpSubject& subject,
                                        const String* replacement) {
    // A replacement without a dollar sign is its own expansion for every match.
    if (replacement->indexOfCharCode(u'$', 0, replacement->length()) < 0) {
        return replace(core, regexp, subject, true, [&](const RegExpMatch&, RegExpReplacedText& out) {
            out.append(replacement, 0, replacement->length());
        });
    }
    return replace(core, regexp, subject, true, [&](const RegExpMatch& match, RegExpReplacedText& out) {
        RegExpReplacePattern::expand(replacement, match, subject.string(), out);
    });
}

String* RegExpReplacer::replaceWith(StringContext* core, const CompiledRegExp& regexp, RegExpSubject& subject,
                                    const Producer& produce) {
    return replace(core, regexp, subject, false, [&](const RegExpMatch& match, RegExpReplacedText& out) {
        if (const String* piece = produce(match)) out.append(piece, 0, piece->length());
    });
}

String* RegExpReplacer::replace(StringContext* core, const CompiledRegExp& regexp, RegExpSubject& subject,
                                bool offerMatchAtEnd, const PieceWriter& writePiece) {
    String* text = subject.string();
    const int32_t length = subject.byteLength();
    const bool global = regexp.flags().global;
    RegExpReplacedText out;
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
        out.append(text, posIndex, whole.start);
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
                out.append(text, posIndex, posIndex + characterUnits);
                pos += characterBytes;
                posIndex += characterUnits;
            } else {
                ++pos;
            }
        }
    }
    if (pos < length) out.append(text, posIndex, text->length());
    return out.toString(core);
}

}  // namespace vexcore
