#pragma once

#include <cstdint>

#include "vm/core/ClassClosure.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

// The instance type the sample block's native class names: a script object with one native field,
// so the class table must give it its own size. The tests check the size the glue reports and pass
// instances made over a sealed class's instance table as receivers; the generated creation of the
// sample class (create="instance") names createInstance.
class SampleObject : public ScriptObject {
public:
    explicit SampleObject(DispatchTable* vtable) : ScriptObject(vtable, nullptr) {}

    static ScriptObject* createInstance(ClassClosure* classObject) {
        DispatchTable* instances = classObject->instanceTable();
        return new (classObject->gc(), instances->traits()) SampleObject(instances);
    }

    int32_t size = 0;
};

}  // namespace vexcore
