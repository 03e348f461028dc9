/*
 * Connects script calls on a regular expression with the matcher and replacer, and turns the spans
 * they find back into strings and arrays. Searches run over a RegExpSubject, while result texts
 * are cut from the original string by UTF-16 index. exec and the direct path of test share
 * findNext, which reuses the kept copy of the subject and stores lastIndex_. A global match stores
 * lastIndex_ too, but like replace, search and split it makes its own RegExpSubject and so leaves
 * the kept copy alone.
 */
#include "vm/builtins/RegExpObject.h"

#include <algorithm>
#include <array>
#include <utility>

#include "vm/builtins/ArrayClass.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/builtins/RegExpClass.h"
#include "vm/builtins/RegExpMatch.h"
#include "vm/builtins/RegExpMatcher.h"
#include "vm/builtins/RegExpReplacer.h"
#include "vm/builtins/RegExpSubject.h"
#include "vm/core/BuiltinClassIds.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/core/StringTexts.h"
#include "vm/core/TextWriter.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// A replacement function gets at most this many groups after the matched text.
constexpr int32_t kMostReplaceGroups = 100;

}  // namespace

// compiled must not be null: flags() and the matching methods dereference it without a check.
RegExpObject::RegExpObject(DispatchTable* vtable, ScriptObject* prototype, String* source, CompiledRegExp* compiled)
    : ScriptObject(vtable, prototype), source_(source), compiled_(compiled) {}

// The tag is tested before the atom is read as an object; the cast then turns an object of another
// class into null.
RegExpObject* RegExpObject::fromAtom(Atom value) {
    return isObjectAtom(value) ? dynamic_cast<RegExpObject*>(atomObject(value)) : nullptr;
}

Toplevel& RegExpObject::scriptToplevel() const { return static_cast<Toplevel&>(toplevel()); }

// ---- Matching --------------------------------------------------------------------------------------------

StringUtf8Indexer* RegExpObject::keptCopyOf(String* subject) {
    // The same text as last time needs no look at its units.
    if (keptCopy_ != nullptr && keptSubject_.get() == subject && keptLength_ == subject->length()) {
        return keptCopy_.get();
    }
    // An ASCII subject leaves the kept copy in place, so a non-ASCII text searched before it can
    // still be reused afterwards.
    if (isAsciiText(subject)) return nullptr;
    // The copy is made before the two key fields change; if making it throws, all three still
    // describe the previous text.
    keptCopy_ = std::make_unique<StringUtf8Indexer>(subject);
    // Holding the string also keeps its address from passing to another string, which the pointer
    // comparison above relies on.
    keptSubject_ = subject;
    keptLength_ = subject->length();
    return keptCopy_.get();
}

RegExpMatch RegExpObject::findNext(String* subject) {
    RegExpSubject text(subject, keptCopyOf(subject));
    RegExpMatcher::ExecResult found = RegExpMatcher(*compiled(), text).exec(lastIndex_);
    // Stored only after the search returns, so a search that throws leaves the old value. Repeated
    // calls with /a/g on "banana" store 2, 4, 6 and then 0.
    lastIndex_ = found.lastIndex;
    // found.match is a member of a local, which a plain return would copy together with its
    // vectors.
    return std::move(found.match);
}

Atom RegExpObject::exec(String* subject) {
    if (subject == nullptr) subject = core()->constant(CoreString::kNull);
    const RegExpMatch match = findNext(subject);
    if (!match.matched()) return kNullObjectAtom;
    return matchArray(scriptToplevel(), subject, match)->toAtom();
}

bool RegExpObject::test(String* subject) {
    auto& regexpClass = *static_cast<RegExpClass*>(scriptToplevel().builtinClass(BuiltinClassId::RegExp));
    const uint32_t exec = regexpClass.execIndex();
    MethodEnv* ownExec = vtable()->methodEnv(exec);
    // An override shows as a different method in the slot where the RegExp class's own instance
    // table has exec. The direct path further down would bypass it.
    if (ownExec->method() != regexpClass.instanceTable()->methodEnv(exec)->method()) {
        // argv[0] is the receiver and is not counted in argc. An override receives a null subject
        // as null, not as the text "null", and an undefined result counts as no match just as null
        // does.
        Atom argv[2] = {toAtom(), subject != nullptr ? stringAtom(subject) : kNullObjectAtom};
        return !isNullOrUndefinedAtom(ownExec->invoke(1, argv));
    }
    if (subject == nullptr) subject = core()->constant(CoreString::kNull);
    return findNext(subject).matched();
}

Atom RegExpObject::call(int32_t argc, Atom* argv) {
    // The first argument is argv[1], since argv[0] holds the receiver.
    return exec(argc >= 1 ? core()->atomToString(argv[1]) : core()->constant(CoreString::kEmpty));
}

Atom RegExpObject::match(String* subject) {
    if (!flags().global) return exec(subject);
    RegExpSubject text(subject);
    const RegExpMatcher::GlobalMatches found = RegExpMatcher(*compiled(), text).matchAll(lastIndex_);
    // For /a/g on "aba" the matches end at 1 and 3 and the next attempt fails, which gives 0. If
    // lastIndex_ was 0 before the call, that is where it began, so 1 is stored.
    lastIndex_ = found.lastIndex;
    ArrayObject* array = ArrayClass::of(scriptToplevel()).newArray(static_cast<uint32_t>(found.matches.size()));
    for (std::size_t i = 0; i < found.matches.size(); ++i) {
        const RegExpCapture& whole = found.matches[i];
        array->setUintProperty(static_cast<uint32_t>(i), stringAtom(subject->substring(whole.start, whole.end)));
    }
    return array->toAtom();
}

String* RegExpObject::replace(String* subject, String* replacement) {
    RegExpSubject text(subject);
    return RegExpReplacer::replaceWithText(core(), *compiled(), text, replacement);
}

String* RegExpObject::replace(String* subject, ScriptObject* function) {
    VmCore& vm = *core();
    // Tested before the search, so a null function is refused even when nothing would match.
    if (function == nullptr) {
        scriptToplevel().throwTypeError(ErrorId::CallOfNonFunction, vm.constant(CoreString::kValue));
    }
    RegExpSubject text(subject);
    return RegExpReplacer::replaceWith(&vm, *compiled(), text, [&](const RegExpMatch& match) {
        // The arguments stay on the stack, where the collector sees them during the call:
        // (receiver) matched text, the groups, the match's index, the subject. The index is a
        // UTF-16 index like every other position scripts see, not an offset in the UTF-8 copy.
        std::array<Atom, kMostReplaceGroups + 4> argv{};
        // Group 0 is the matched text, so it does not count towards the limit. With two groups,
        // argv[1] is the match, argv[2] and argv[3] the groups, argv[4] the index and argv[5] the
        // subject, and argc ends at 5. With 100 groups the last slot used is 103, which the
        // array's size just allows.
        const int32_t groups = std::min(match.groupCount() - 1, kMostReplaceGroups);
        int32_t argc = 0;
        argv[0] = kUndefinedAtom;
        for (int32_t group = 0; group <= groups; ++group) {
            String* piece = match.groupText(subject, group);
            if (piece == nullptr) piece = vm.constant(CoreString::kEmpty);
            argv[static_cast<std::size_t>(++argc)] = stringAtom(piece);
        }
        argv[static_cast<std::size_t>(++argc)] = integerAtom(match.whole().start);
        argv[static_cast<std::size_t>(++argc)] = stringAtom(subject);
        // The answer is converted to text here, so function may return a value of another type,
        // such as a number.
        return vm.atomToString(function->call(argc, argv.data()));
    });
}

int32_t RegExpObject::search(String* subject) {
    RegExpSubject text(subject);
    return RegExpMatcher(*compiled(), text).search();
}

ArrayObject* RegExpObject::split(String* subject, uint32_t limit) {
    RegExpSubject text(subject);
    const std::vector<RegExpCapture> pieces = RegExpMatcher(*compiled(), text).split(limit);
    ArrayObject* array = ArrayClass::of(scriptToplevel()).newArray(static_cast<uint32_t>(pieces.size()));
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const RegExpCapture& piece = pieces[i];
        // An empty piece has a start of 0 or more and becomes "", while an unset group has start
        // -1 and becomes undefined. Splitting "a1b" by /(\d)/ with room for three elements gives
        // "a", "1", "b".
        array->setUintProperty(static_cast<uint32_t>(i),
                               piece.isSet() ? stringAtom(subject->substring(piece.start, piece.end)) : kUndefinedAtom);
    }
    return array;
}

// match must have succeeded, because whole() reads the first capture; exec returns null before it
// gets here otherwise.
ArrayObject* RegExpObject::matchArray(Toplevel& toplevel, String* subject, const RegExpMatch& match) {
    VmCore& vm = *toplevel.core();
    const auto count = static_cast<uint32_t>(match.groupCount());
    ArrayObject* array = ArrayClass::of(toplevel).newArray(count);
    // index and input in one batch: the array's table is made once, at its size.
    const Atom members[4] = {stringAtom(vm.constant(CoreString::kIndex)), integerAtom(match.whole().start),
                             stringAtom(vm.constant(CoreString::kInput)), stringAtom(subject)};
    array->setAtomProperties(members, 2);
    for (uint32_t group = 0; group < count; ++group) {
        String* text = match.groupText(subject, static_cast<int32_t>(group));
        array->setUintProperty(group, text != nullptr ? stringAtom(text) : kUndefinedAtom);
    }
    for (const RegExpNamedGroup& named : match.names) {
        // groupText does not check its index, so named.group must be a group of this match.
        String* text = match.groupText(subject, named.group);
        String* name = vm.internStringUTF8(named.name.data(), static_cast<int32_t>(named.name.size()));
        array->setAtomProperty(stringAtom(name), stringAtom(text != nullptr ? text : vm.constant(CoreString::kEmpty)));
    }
    return array;
}

// ---- The object protocol -----------------------------------------------------------------------------------

bool RegExpObject::trace(pelgc::GC* gc, std::size_t cursor) {
    // The object's own references are traced on the first step only; later steps continue in the
    // base class with the same cursor. A new collected reference held by this class has to be
    // added here.
    if (cursor == 0) {
        source_.trace(gc);
        compiled_.trace(gc);
        keptSubject_.trace(gc);
    }
    return ScriptObject::trace(gc, cursor);
}

// Flags are written in the fixed order g, i, m, s, x, and the atom in hex tells apart objects with
// equal source and flags.
void RegExpObject::format(TextWriter& writer) {
    writer.writeChar('/').writeString(source()).writeChar('/');
    const RegExpFlags& set = flags();
    if (set.global) writer.writeChar('g');
    if (set.ignoreCase()) writer.writeChar('i');
    if (set.multiline()) writer.writeChar('m');
    if (set.dotall()) writer.writeChar('s');
    if (set.extended()) writer.writeChar('x');
    writer.writeCString("@").writeHex(toAtom());
}

}  // namespace vexcore
