#include "vm/builtins/RegExpFlags.h"

#include "vm/core/String.h"

namespace vexcore {

void RegExpFlags::applyLetter(char16_t letter) {
    switch (letter) {
        case u'g': global = true; break;
        case u'i': options |= kCaseless; break;
        case u'm': options |= kMultiline; break;
        case u's': options |= kDotAll; break;
        case u'x': options |= kExtended; break;
        default: break;
    }
}

RegExpFlags RegExpFlags::read(const String* source, const String* flags) {
    RegExpFlags result;
    const int32_t length = source != nullptr ? source->length() : 0;

    // 1. Scan the source up to its first zero unit: note the named-group form and, without a flags
    //    text, find the second unescaped slash, whose following letters are the flags.
    int32_t slashes = 0;
    int32_t letterStart = -1;
    for (int32_t i = 0; i < length; ++i) {
        const char16_t unit = source->codeUnitAt(i);
        if (unit == 0) break;
        if (unit == u'(' && i + 3 < length && source->codeUnitAt(i + 1) == u'?' &&
            source->codeUnitAt(i + 2) == u'P' && source->codeUnitAt(i + 3) == u'<') {
            result.hasNamedGroups = true;
        }
        if (flags == nullptr && letterStart < 0 && unit == u'/' && (i == 0 || source->codeUnitAt(i - 1) != u'\\')) {
            if (++slashes == 2) letterStart = i + 1;
        }
    }

    // 2. Apply the letters of the flags text, or those after the source's second slash.
    if (flags != nullptr) {
        for (int32_t i = 0; i < flags->length(); ++i) result.applyLetter(flags->codeUnitAt(i));
    } else if (letterStart >= 0) {
        for (int32_t i = letterStart; i < length; ++i) result.applyLetter(source->codeUnitAt(i));
    }
    return result;
}

}  // namespace vexcore
