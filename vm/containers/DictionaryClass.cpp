/*
 * Sets up the Dictionary class object and creates its instances, flagging the instance traits for
 * an out-of-line table on both paths.
 */
#include "vm/containers/DictionaryClass.h"

#include "vm/containers/DictionaryObject.h"
#include "vm/core/Traits.h"

namespace vexcore {

namespace {

// Object names reach the instances of this type unconverted.
void markObjectKeys(Traits* instanceTraits) { instanceTraits->setOutOfLineDynamicTable(true); }

}  // namespace

DictionaryClass::DictionaryClass(DispatchTable* classTable) : ClassClosure(classTable, &createDictionaryInstance) {
    markObjectKeys(instanceTraits());
    createPlainPrototype();
}

ScriptObject* DictionaryClass::createDictionaryInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    // classObject may be a derived class, whose traits the constructor never saw. For Dictionary
    // itself this only sets the flag to true again.
    markObjectKeys(instances->traits());
    return new (classObject->gc(), instances->traits()) DictionaryObject(instances, classObject->prototypePtr());
}

}  // namespace vexcore
