#pragma once

#include "platform/gc/GCRoot.h"
#include "vm/core/BlockDomain.h"

namespace pelgc {
class GC;
}

namespace vexcore {

class NameTable;

// A single domain without bases: two name tables, held by a root. The engine's builtin domain until
// the domain environments exist, and the domain of tools and tests that load blocks.
class BlockDomainTable final : public BlockDomain, public pelgc::GCRoot {
public:
    explicit BlockDomainTable(pelgc::GC* gc);

    [[nodiscard]] Traits* findClass(const String* name, const Namespace* ns) override;
    void addClass(String* name, Namespace* ns, Traits* traits) override;
    [[nodiscard]] MethodInfo* findScript(const String* name, const Namespace* ns) override;
    void addScript(String* name, Namespace* ns, MethodInfo* scriptInit) override;

    [[nodiscard]] NameTable* classes() const { return classes_; }
    [[nodiscard]] NameTable* scripts() const { return scripts_; }

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    // Null until the constructor made them: the root is traced from its first allocation on.
    NameTable* classes_ = nullptr;
    NameTable* scripts_ = nullptr;
};

}  // namespace vexcore
