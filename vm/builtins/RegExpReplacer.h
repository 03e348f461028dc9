#pragma once

#include <functional>

namespace vexcore {

class CompiledRegExp;
class RegExpReplacedText;
class RegExpSubject;
class String;
class StringContext;
struct RegExpMatch;

// Replacing the matches of an expression in a subject: the first match, or every match of a global
// expression. After an empty match a global replace copies the next character and searches on
// after it. lastIndex plays no part.
class RegExpReplacer {
public:
    // The text that takes the place of one match (null reads as the empty text).
    using Producer = std::function<String*(const RegExpMatch&)>;

    // With a replacement text ($ forms expanded); an empty match at the very end is replaced too.
    [[nodiscard]] static String* replaceWithText(StringContext* core, const CompiledRegExp& regexp,
                                                 RegExpSubject& subject, const String* replacement);
    // With the text a producer gives for each match (the script function form). Matches at the very
    // end of the subject are not offered, so an empty subject calls the producer never.
    [[nodiscard]] static String* replaceWith(StringContext* core, const CompiledRegExp& regexp,
                                             RegExpSubject& subject, const Producer& produce);

private:
    // Appends what replaces one match.
    using PieceWriter = std::function<void(const RegExpMatch&, RegExpReplacedText& out)>;

    [[nodiscard]] static String* replace(StringContext* core, const CompiledRegExp& regexp, RegExpSubject& subject,
                                         bool offerMatchAtEnd, const PieceWriter& writePiece);
};

}  // namespace vexcore
