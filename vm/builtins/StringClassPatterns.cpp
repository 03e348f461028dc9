// The pattern operations of the String class: match, search, replace and split.
#include "vm/builtins/ArrayClass.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/builtins/CompiledRegExp.h"
#include "vm/builtins/RegExpMatcher.h"
#include "vm/builtins/RegExpObject.h"
#include "vm/builtins/RegExpSubject.h"
#include "vm/builtins/StringClass.h"
#include "vm/core/ObjectModelHooks.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

constexpr uint32_t kNoLimit = 0xFFFFFFFF;

// The subject of a pattern operation; a null string reads as the text "null".
String* subjectText(VmCore& core, String* subject) {
    return subject != nullptr ? subject : core.constant(CoreString::kNull);
}

// The regular expression of a pattern's string form, with no flags.
CompiledRegExp* compileText(Toplevel& toplevel, Atom pattern) {
    VmCore& core = *toplevel.core();
    return CompiledRegExp::compile(core, &toplevel, core.atomToString(pattern), core.constant(CoreString::kEmpty));
}

}  // namespace

Atom StringClass::match(Toplevel& toplevel, String* subject, Atom pattern) {
    subject = subjectText(*toplevel.core(), subject);
    if (RegExpObject* regexp = RegExpObject::fromAtom(pattern)) return regexp->match(subject);
    CompiledRegExp* regexp = compileText(toplevel, pattern);
    RegExpSubject text(subject);
    const RegExpMatch found = RegExpMatcher(*regexp, text).exec(0).match;
    return found.matched() ? RegExpObject::matchArray(toplevel, subject, found)->toAtom() : kNullObjectAtom;
}

int32_t StringClass::search(Toplevel& toplevel, String* subject, Atom pattern) {
    subject = subjectText(*toplevel.core(), subject);
    if (RegExpObject* regexp = RegExpObject::fromAtom(pattern)) return regexp->search(subject);
    CompiledRegExp* regexp = compileText(toplevel, pattern);
    RegExpSubject text(subject);
    return RegExpMatcher(*regexp, text).search();
}

String* StringClass::replace(Toplevel& toplevel, String* subject, Atom pattern, Atom replacement) {
    VmCore& core = *toplevel.core();
    subject = subjectText(core, subject);
    // 1. A function stays a function; any other replacement becomes its string form.
    ScriptObject* function = nullptr;
    String* replacementText = nullptr;
    if (isObjectAtom(replacement) && core.requireObjectModel().isFunction(atomObject(replacement))) {
        function = atomObject(replacement);
    } else {
        replacementText = core.atomToString(replacement);
    }
    if (RegExpObject* regexp = RegExpObject::fromAtom(pattern)) {
        return function != nullptr ? regexp->replace(subject, function) : regexp->replace(subject, replacementText);
    }

    // 2. The first occurrence of the pattern's text; none leaves the subject as it is.
    String* text = core.atomToString(pattern);
    const int32_t index = subject->indexOf(text, 0);
    if (index < 0) return subject;

    // 3. A function is called with (text, index, subject) and no receiver.
    if (function != nullptr) {
        Atom argv[4] = {kUndefinedAtom, stringAtom(text), integerAtom(index), stringAtom(subject)};
        replacementText = core.atomToString(function->call(3, argv));
    }

    // 4. The units before, the replacement taken literally, the units after.
    String* result = String::concat(subject->substring(0, index), replacementText);
    return String::concat(result, subject->substring(index + text->length(), subject->length()));
}

Atom StringClass::split(Toplevel& toplevel, String* subject, Atom separator, uint32_t limit) {
    VmCore& core = *toplevel.core();
    subject = subjectText(core, subject);
    ArrayObject* array = ArrayClass::of(toplevel).newArray();
    // 1. No pieces wanted; 2. the empty text is one empty piece, whatever the separator.
    if (limit == 0) return array->toAtom();
    if (subject->isEmpty()) {
        array->setUintProperty(0, stringAtom(subject));
        return array->toAtom();
    }
    if (RegExpObject* regexp = RegExpObject::fromAtom(separator)) return regexp->split(subject, limit)->toAtom();

    String* text = core.atomToString(separator);
    const int32_t length = subject->length();
    // 3. The empty separator: one piece per unit, up to the limit.
    if (text->isEmpty()) {
        for (uint32_t i = 0; i < static_cast<uint32_t>(length) && i < limit; ++i) {
            array->setUintProperty(i, stringAtom(subject->substr(static_cast<int32_t>(i), 1)));
        }
        return array->toAtom();
    }

    // 4. The pieces between the separators; a trailing separator leaves a final empty piece. A
    //    limit is compared as a signed count, so limits from 2^31 (other than none) give nothing.
    int32_t start = 0;
    int32_t count = 0;
    do {
        if (limit != kNoLimit && count >= static_cast<int32_t>(limit)) break;
        int32_t found = subject->indexOf(text, start);
        if (found < 0) found = length;
        array->setUintProperty(static_cast<uint32_t>(count), stringAtom(subject->substring(start, found)));
        ++count;
        start = found + text->length();
    } while (start <= length);
    return array->toAtom();
}

}  // namespace vexcore
