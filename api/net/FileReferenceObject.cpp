/*
 * Ties a chosen file's handle to the script object holding it; replacing the choice and destroying
 * the object both go through holdChosen.
 */
#include "api/net/FileReferenceObject.h"

#include "api_glue.h"
#include "api/net/ChosenFiles.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/DispatchTable.h"

namespace vexcore {

FileReferenceObject::~FileReferenceObject() { holdChosen(0); }

ScriptObject* FileReferenceObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) FileReferenceObject(instances, classObject->prototypePtr());
}

void FileReferenceObject::holdChosen(uint64_t handle) {
    // Taking the same handle again must not drop it, or the object would keep a forgotten one.
    if (chosen_ == handle) return;
    if (chosen_ != 0) lumio::dropChosenFile(chosen_);
    chosen_ = handle;
}

void FileReference__holdChosen(MethodEnv* /*env*/, FileReferenceObject* self, double handle) {
    self->holdChosen(lumio::chosenFileHandle(handle).value_or(0));
}

}  // namespace vexcore
