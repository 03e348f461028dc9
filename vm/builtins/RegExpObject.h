#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/gc/GCMember.h"
#include "vm/builtins/CompiledRegExp.h"
#include "vm/core/ScriptObject.h"
#include "vm/runtime/StringUtf8Indexer.h"

namespace vexcore {

class ArrayObject;
class String;
class Toplevel;
struct RegExpMatch;

// An instance of RegExp: the source text as given, the compiled expression (shared with copies of
// this object and with the core's compile cache) and lastIndex, where exec of a global expression
// starts. Source and flags never change after construction; only lastIndex does.
//
// Besides exec, the object serves the String class's pattern methods (match, replace, search,
// split). Positions scripts see are UTF-16 indexes. A source the library rejects gives an
// expression that never matches; nothing is thrown for it.
class RegExpObject final : public ScriptObject {
public:
    // An expression already compiled from source (RegExpClass compiles, then makes the object, so
    // that a compilation that throws leaves no half-made object); lastIndex starts at 0.
    RegExpObject(DispatchTable* vtable, ScriptObject* prototype, String* source, CompiledRegExp* compiled);

    // The RegExp an atom holds, or null when it holds something else.
    [[nodiscard]] static RegExpObject* fromAtom(Atom value);

    [[nodiscard]] String* source() const { return source_.get(); }
    [[nodiscard]] CompiledRegExp* compiled() const { return compiled_.get(); }
    [[nodiscard]] const RegExpFlags& flags() const { return compiled_->flags(); }
    [[nodiscard]] int32_t lastIndex() const { return lastIndex_; }
    void setLastIndex(int32_t index) { lastIndex_ = index; }

    // ---- Matching ------------------------------------------------------------------------------------

    // The match array of the next match, or null. A global expression starts at lastIndex and moves
    // it after the match (to 0 after none); any other starts at 0 and leaves lastIndex alone. A null
    // subject is matched as the text "null".
    [[nodiscard]] Atom exec(String* subject);
    // Whether exec finds a match. Unless the object's class overrides exec, the match is looked for
    // as exec looks for it (lastIndex moved alike) without making the match array; an override is
    // called and its result compared with null.
    [[nodiscard]] bool test(String* subject);
    // Calling the object as a function: exec of the first argument's text ("" without one).
    Atom call(int32_t argc, Atom* argv) override;

    // ---- The String class's pattern methods (subject not null) ---------------------------------------

    // Not global: exec. Global: the Array of every match's text from the start (possibly empty);
    // lastIndex ends after the last match attempt, one further when that is where it began.
    [[nodiscard]] Atom match(String* subject);
    // The first match, or every match of a global expression, replaced by the replacement text with
    // its $ forms expanded.
    [[nodiscard]] String* replace(String* subject, String* replacement);
    // The same with what function answers for each match, called with no receiver and the
    // arguments (matched text, each group's text ("" when unset; at most 100 groups), the match's
    // UTF-16 index, subject). A null function throws TypeError #1006.
    [[nodiscard]] String* replace(String* subject, ScriptObject* function);
    // The index of the first match, or -1; global and lastIndex play no part.
    [[nodiscard]] int32_t search(String* subject);
    // The pieces between matches, each followed by the match's groups (undefined when unset), at most
    // limit elements.
    [[nodiscard]] ArrayObject* split(String* subject, uint32_t limit);

    // The array of one match of subject: its groups (undefined when unset), "index", "input", and
    // the named groups ("" when unset).
    [[nodiscard]] static ArrayObject* matchArray(Toplevel& toplevel, String* subject, const RegExpMatch& match);

    // ---- The object protocol -------------------------------------------------------------------------

    bool trace(pelgc::GC* gc, std::size_t cursor) override;
    // "/source/flags" and the object's identity, for debugger output.
    void format(TextWriter& writer) override;

private:
    [[nodiscard]] Toplevel& scriptToplevel() const;

    // The UTF-8 copy of subject kept from the last exec of the same text when it is not ASCII, so
    // that a loop of exec calls over it copies it once and maps positions in one pass; null for
    // ASCII text, which is matched in its own storage.
    [[nodiscard]] StringUtf8Indexer* keptCopyOf(String* subject);
    // The next match of subject (see exec), lastIndex moved.
    [[nodiscard]] RegExpMatch findNext(String* subject);

    // Counted references.
    pelgc::GCMember<String> source_;
    pelgc::GCMember<CompiledRegExp> compiled_;
    int32_t lastIndex_ = 0;
    // The last subject exec copied, its length then (a string grown in place is another text) and
    // the copy.
    pelgc::GCMember<String> keptSubject_;
    int32_t keptLength_ = 0;
    std::unique_ptr<StringUtf8Indexer> keptCopy_;
};

}  // namespace vexcore
