#include "vm/builtins/RegExpReplacePattern.h"

#include "vm/builtins/RegExpMatch.h"
#include "vm/core/String.h"

namespace vexcore {

namespace {

bool isDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

}  // namespace

void RegExpReplacePattern::appendUnits(const String* text, int32_t start, int32_t end, std::u16string& out) {
    if (text->is8Bit()) {
        const uint8_t* units = text->text8();
        out.append(units + start, units + end);
    } else {
        out.append(text->text16() + start, text->text16() + end);
    }
}

void RegExpReplacePattern::expand(const String* replacement, const RegExpMatch& match, const String* subject,
                                  std::u16string& out) {
    const int32_t length = replacement->length();
    const int32_t groups = match.groupCount();
    const RegExpCapture& whole = match.whole();
    int32_t i = 0;
    while (i < length) {
        const char16_t unit = replacement->codeUnitAt(i);
        const char16_t next = i + 1 < length ? replacement->codeUnitAt(i + 1) : u'\0';
        if (unit != u'$' || i + 1 >= length) {
            out.push_back(unit);
            ++i;
            continue;
        }
        switch (next) {
            case u'$': out.push_back(u'$'); i += 2; continue;
            case u'&': appendUnits(subject, whole.start, whole.end, out); i += 2; continue;
            case u'`': appendUnits(subject, 0, whole.start, out); i += 2; continue;
            case u'\'': appendUnits(subject, whole.end, subject->length(), out); i += 2; continue;
            default: break;
        }
        if (isDigit(next)) {
            // Two digits when they name a group of this match, else one.
            int32_t number = next - u'0';
            const char16_t second = i + 2 < length ? replacement->codeUnitAt(i + 2) : u'\0';
            if (isDigit(second) && number * 10 + (second - u'0') < groups) number = number * 10 + (second - u'0');
            if (number > 0 && number < groups) {
                const RegExpCapture& group = match.captures[static_cast<std::size_t>(number)];
                if (group.isSet()) appendUnits(subject, group.start, group.end, out);
                i += number < 10 ? 2 : 3;
                continue;
            }
        }
        out.push_back(u'$');
        ++i;
    }
}

}  // namespace vexcore
