/*
 * Expands the dollar forms of a replacement text in one pass from left to right, appending
 * straight to the output. Each turn of the loop either copies one unit or consumes a whole form,
 * and inserted text is not scanned again. The match must have succeeded, since its whole span is
 * read up front.
 */
#include "vm/builtins/RegExpReplacePattern.h"

#include "vm/builtins/RegExpMatch.h"
#include "vm/builtins/RegExpReplacedText.h"
#include "vm/core/String.h"

namespace vexcore {

namespace {

bool isDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

}  // namespace

void RegExpReplacePattern::expand(const String* replacement, const RegExpMatch& match, const String* subject,
                                  RegExpReplacedText& out) {
    const int32_t length = replacement->length();
    const int32_t groups = match.groupCount();
    const RegExpCapture& whole = match.whole();
    int32_t i = 0;
    while (i < length) {
        const char16_t unit = replacement->codeUnitAt(i);
        const char16_t next = i + 1 < length ? replacement->codeUnitAt(i + 1) : u'\0';
        // A dollar sign in last place has nothing to combine with and is copied like any other
        // unit.
        if (unit != u'$' || i + 1 >= length) {
            out.append(unit);
            ++i;
            continue;
        }
        switch (next) {
            // Both signs are consumed, so "$$1" gives the text "$1" and not group 1.
            case u'$': out.append(u'$'); i += 2; continue;
            case u'&': out.append(subject, whole.start, whole.end); i += 2; continue;
            case u'`': out.append(subject, 0, whole.start); i += 2; continue;
            case u'\'': out.append(subject, whole.end, subject->length()); i += 2; continue;
            default: break;
        }
        if (isDigit(next)) {
            // Two digits when they name a group of this match, else one.
            int32_t number = next - u'0';
            const char16_t second = i + 2 < length ? replacement->codeUnitAt(i + 2) : u'\0';
            // With a group count of 5, "$12" stays at group 1 and the 2 is copied on the next
            // turn; with 13 it names group 12.
            if (isDigit(second) && number * 10 + (second - u'0') < groups) number = number * 10 + (second - u'0');
            if (number > 0 && number < groups) {
                const RegExpCapture& group = match.captures[static_cast<std::size_t>(number)];
                if (group.isSet()) out.append(subject, group.start, group.end);
                i += number < 10 ? 2 : 3;
                continue;
            }
        }
        out.append(u'$');
        ++i;
    }
}

}  // namespace vexcore
