#pragma once

#include <cstdint>

#include "platform/gc/GCMember.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

class ClassClosure;
class Traits;
class TraitsBindings;

// The result of getMemberNames: walked by for each, it yields a QName for every name the traits' binding
// tables declare, its own table first and then each base's up to the root, in table order. A for in pass
// ends it.
class MemberNameIterator final : public ScriptObject {
public:
    MemberNameIterator(DispatchTable* vtable, ScriptObject* delegate);

    // Walks the traits' bindings (null: yields nothing).
    void begin(Traits* traits);

    int32_t nextNameIndex(int32_t index) override;
    Atom nextName(int32_t index) override;
    Atom nextValue(int32_t index) override;
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    static ScriptObject* createInstance(ClassClosure* classObject);

private:
    pelgc::GCMember<TraitsBindings> bindings_;
};

ClassClosure* MemberNameIterator_createClass(DispatchTable* classTable);

}  // namespace vexcore
