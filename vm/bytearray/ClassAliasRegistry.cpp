/*
 * Keeps two groups of index-aligned lists, searched linearly: one maps an alias and a code context
 * to a class, the other maps a class to the alias its instances are written under. Registration
 * updates both, and also writes a forward entry with a null key, which answers lookups from code
 * that has no entry of its own. Forward entries are only overwritten or appended, while a reverse
 * entry can be removed, from both of its lists at once.
 */
#include "vm/bytearray/ClassAliasRegistry.h"

#include "vm/core/ClassClosure.h"
#include "vm/core/String.h"

namespace vexcore {

namespace {

ClassClosure* classAt(const AtomValueList& list, uint32_t index) {
    return static_cast<ClassClosure*>(atomObject(list.get(index)));
}

bool sameText(const String* a, const String* b) { return a == b || a->equals(b); }

}  // namespace

ClassAliasRegistry::ClassAliasRegistry(pelgc::GC* gc)
    : aliases_(gc), classes_(gc), reverseClasses_(gc), reverseAliases_(gc) {}

int32_t ClassAliasRegistry::find(const CodeContext* context, const String* alias) const {
    for (uint32_t i = 0; i < aliases_.length(); ++i) {
        // A null context matches only the toplevel's entries, since keys are compared by identity.
        if (keys_[i] == context && sameText(atomString(aliases_.get(i)), alias)) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t ClassAliasRegistry::findReverse(const ClassClosure* cls) const {
    for (uint32_t i = 0; i < reverseClasses_.length(); ++i) {
        if (classAt(reverseClasses_, i) == cls) return static_cast<int32_t>(i);
    }
    return -1;
}

void ClassAliasRegistry::setEntry(const CodeContext* context, String* alias, ClassClosure* cls) {
    const int32_t index = find(context, alias);
    if (index >= 0) {
        classes_.set(static_cast<uint32_t>(index), cls->toAtom());
        return;
    }
    // The three lists grow together, so one index stays valid across them all.
    aliases_.add(stringAtom(alias));
    classes_.add(cls->toAtom());
    keys_.push_back(context);
}

void ClassAliasRegistry::registerAlias(const CodeContext* context, String* alias, ClassClosure* cls) {
    // 1. The class the alias named for this code loses its output alias.
    const int32_t previous = find(context, alias);
    // This must run before setEntry, which overwrites the class that the old reverse entry is
    // found by.
    if (previous >= 0) {
        const int32_t reverse = findReverse(classAt(classes_, static_cast<uint32_t>(previous)));
        if (reverse >= 0) {
            (void)reverseClasses_.removeAt(static_cast<uint32_t>(reverse));
            (void)reverseAliases_.removeAt(static_cast<uint32_t>(reverse));
        }
    }
    // 2. The alias for this code, the class's output alias, and the alias for the toplevel.
    setEntry(context, alias, cls);
    const int32_t reverse = findReverse(cls);
    // A class has one output alias: registered as "a" and then as "b", it is written as "b", while
    // both names still resolve to it.
    if (reverse >= 0) {
        reverseAliases_.set(static_cast<uint32_t>(reverse), stringAtom(alias));
    } else {
        reverseClasses_.add(cls->toAtom());
        reverseAliases_.add(stringAtom(alias));
    }
    // With a null context the first setEntry has already written the toplevel's entry.
    if (context != nullptr) setEntry(nullptr, alias, cls);
}

ClassClosure* ClassAliasRegistry::classForAlias(const CodeContext* context, const String* alias) const {
    int32_t index = context != nullptr ? find(context, alias) : -1;
    if (index < 0) index = find(nullptr, alias);
    return index >= 0 ? classAt(classes_, static_cast<uint32_t>(index)) : nullptr;
}

String* ClassAliasRegistry::aliasOf(const Traits* instanceTraits) const {
    for (uint32_t i = 0; i < reverseClasses_.length(); ++i) {
        if (classAt(reverseClasses_, i)->instanceTraits() == instanceTraits) return atomString(reverseAliases_.get(i));
    }
    return nullptr;
}

void ClassAliasRegistry::gcTrace(pelgc::GC* gc) const {
    aliases_.gcTrace(gc);
    classes_.gcTrace(gc);
    reverseClasses_.gcTrace(gc);
    reverseAliases_.gcTrace(gc);
}

}  // namespace vexcore
