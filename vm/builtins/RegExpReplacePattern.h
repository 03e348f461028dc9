#pragma once

namespace vexcore {

class RegExpReplacedText;
class String;
struct RegExpMatch;

// The replacement text of a regular-expression replace, expanded for one match:
//   $$  a dollar sign
//   $&  the matched text
//   $`  the subject before the match
//   $'  the subject after the match
//   $n, $nn  group n (1 to 99, below the match's group count); two digits are read when they name
//       such a group, else one. An unset group gives nothing. $0, and a number at or above the
//       group count, leave the dollar sign as it is.
// Any other dollar sign is copied as it is.
class RegExpReplacePattern {
public:
    // Appends the expansion of replacement for match (found in subject) to out.
    static void expand(const String* replacement, const RegExpMatch& match, const String* subject,
                       RegExpReplacedText& out);
};

}  // namespace vexcore
