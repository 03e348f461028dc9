#pragma once

#include "vm/core/ClassClosure.h"

namespace vexcore {

// The class object of Dictionary. Its instance type, and every type derived from it, keeps dynamic
// properties in an out-of-line table that takes object keys: the flag that says so is set on
// Dictionary's instance traits here, and on a derived class's traits by the creation procedure the
// derived class inherits, before its first instance exists.
class DictionaryClass final : public ClassClosure {
public:
    // A plain Object as prototype (the class initialiser adds its toJSON).
    explicit DictionaryClass(DispatchTable* classTable);

    // The creation procedure of Dictionary and its subclasses: an instance without a table yet.
    static ScriptObject* createDictionaryInstance(ClassClosure* classObject);
};

}  // namespace vexcore
