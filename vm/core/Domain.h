#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCObject.h"
#include "vm/core/BlockDomain.h"

namespace vexcore {

class ClassClosure;
class DomainPointerMap;
class NameTable;
class VmCore;

// A set of class and script definitions that blocks are loaded into, chained to the base domains
// whose definitions it sees (the builtin domain at the root). Lookups walk the chain with the base
// domains taking precedence, so a child can never hide a definition its bases make; hits are cached
// per domain. Definitions are never removed or replaced, and the chain is fixed at creation.
class Domain final : public pelgc::GCObject, public BlockDomain {
public:
    static constexpr int32_t kInitialTableCapacity = 8;

    // A domain over base (null for a root domain): the chain is this domain, then base's chain.
    [[nodiscard]] static Domain* create(VmCore& core, Domain* base);

    [[nodiscard]] VmCore& core() const { return core_; }
    [[nodiscard]] Domain* base() const { return chainLength_ > 1 ? chain()[1] : nullptr; }
    [[nodiscard]] int32_t chainLength() const { return chainLength_; }
    // Entry 0 is this domain, the last the root.
    [[nodiscard]] Domain* chainAt(int32_t index) const { return chain()[index]; }

    // The four tables: classes and scripts defined here, and the hits cached for lookups through here.
    [[nodiscard]] NameTable* namedTraits() const { return namedTraits_; }
    [[nodiscard]] NameTable* namedTraitsCache() const { return namedTraitsCache_; }
    [[nodiscard]] NameTable* namedScripts() const { return namedScripts_; }
    [[nodiscard]] NameTable* namedScriptsCache() const { return namedScriptsCache_; }

    // The class the chain defines under (name, ns), or null; with cache, a hit is remembered in the
    // domains the lookup passed.
    [[nodiscard]] Traits* findClass(const String* name, const Namespace* ns, bool cache);
    // The script initialiser that defines (name, ns) in the chain, or null; cached as classes are.
    [[nodiscard]] MethodInfo* findScript(const String* name, const Namespace* ns, bool cache);

    // The block loader's view: cached lookups, additions to this domain's own tables.
    [[nodiscard]] Traits* findClass(const String* name, const Namespace* ns) override {
        return findClass(name, ns, true);
    }
    void addClass(String* name, Namespace* ns, Traits* traits) override;
    [[nodiscard]] MethodInfo* findScript(const String* name, const Namespace* ns) override {
        return findScript(name, ns, true);
    }
    void addScript(String* name, Namespace* ns, MethodInfo* scriptInit) override;
    [[nodiscard]] const void* collectedObject() const override { return static_cast<const pelgc::GCObject*>(this); }

    // The Vector class object made for an element class, null when absent or collected.
    [[nodiscard]] ClassClosure* parameterisedClass(ClassClosure* elementClass) const;
    // Remembers it weakly; a null element class or class object stores nothing.
    void setParameterisedClass(ClassClosure* elementClass, ClassClosure* vectorClass);

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    // Which pair of tables a lookup reads.
    enum class Kind { kClasses, kScripts };

    Domain(VmCore& core, int32_t chainLength);
    [[nodiscard]] Domain** chain() const { return reinterpret_cast<Domain**>(const_cast<Domain*>(this) + 1); }
    [[nodiscard]] NameTable* ownTable(Kind kind) const { return kind == Kind::kClasses ? namedTraits_ : namedScripts_; }
    [[nodiscard]] NameTable* cacheTable(Kind kind) const {
        return kind == Kind::kClasses ? namedTraitsCache_ : namedScriptsCache_;
    }
    // The chain lookup shared by classes and scripts: the value word, or 0.
    [[nodiscard]] uintptr_t lookup(Kind kind, const String* name, const Namespace* ns, bool cache);

    VmCore& core_;
    NameTable* namedTraits_;
    NameTable* namedTraitsCache_;
    NameTable* namedScripts_;
    NameTable* namedScriptsCache_;
    DomainPointerMap* parameterisedClasses_;
    const int32_t chainLength_;
    // Followed by chainLength_ domain pointers.
};

}  // namespace vexcore
