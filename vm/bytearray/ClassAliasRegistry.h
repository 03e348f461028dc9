#pragma once

#include <cstdint>
#include <vector>

#include "vm/core/AtomValueList.h"

namespace pelgc {
class GC;
}

namespace vexcore {

class ClassClosure;
class CodeContext;
class String;
class Traits;

// The class aliases of one toplevel: alias -> class, registered per code context (the code that
// registered it) and for the toplevel as a whole, and class -> alias for output (the latest alias
// registered for the class). Lookups try the calling code's own registration first, then the
// toplevel's, so a body of code sees its own registration of an alias before anyone else's.
//
// Code contexts are the host's objects and outlive the code registered under them; they key the
// table by identity. The table holds the alias strings and class objects; its owner traces it.
class ClassAliasRegistry {
public:
    explicit ClassAliasRegistry(pelgc::GC* gc);

    // Registers cls under alias for context and for the toplevel; a class the alias named before
    // under the same context loses its output alias.
    void registerAlias(const CodeContext* context, String* alias, ClassClosure* cls);
    // The class of an alias for context (then for the toplevel), or null.
    [[nodiscard]] ClassClosure* classForAlias(const CodeContext* context, const String* alias) const;
    // The alias objects of a class's instances are written under, or null when it has none.
    [[nodiscard]] String* aliasOf(const Traits* instanceTraits) const;

    void gcTrace(pelgc::GC* gc) const;

private:
    // The entry index of (alias, context), or -1.
    [[nodiscard]] int32_t find(const CodeContext* context, const String* alias) const;
    void setEntry(const CodeContext* context, String* alias, ClassClosure* cls);
    [[nodiscard]] int32_t findReverse(const ClassClosure* cls) const;

    // Entries: alias, class and key (null is the toplevel's own) at one index.
    AtomValueList aliases_;
    AtomValueList classes_;
    std::vector<const CodeContext*> keys_;
    // Reverse entries: class and its output alias at one index.
    AtomValueList reverseClasses_;
    AtomValueList reverseAliases_;
};

}  // namespace vexcore
