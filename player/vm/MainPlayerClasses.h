#pragma once

#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/core/ClassClosure.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

// Instances that only the main player makes: IllegalOperationError 3731 in a worker's player core. A
// core that belongs to no player (the command-line runner's) has no workers of a player to refuse.
template <ScriptObject* (*Create)(ClassClosure*)>
ScriptObject* createInMainPlayer(ClassClosure* classObject) {
    if (dynamic_cast<lumio::PlayerVmCore*>(classObject->core()) != nullptr) {
        lumio::native::checkMainPlayerOnly(static_cast<Toplevel&>(classObject->toplevel()));
    }
    return Create(classObject);
}

// A class object of such instances, with a plain prototype.
template <ScriptObject* (*Create)(ClassClosure*)>
ClassClosure* createMainPlayerClass(DispatchTable* classTable) {
    auto* classObject =
        new (classTable->gc(), classTable->traits()) ClassClosure(classTable, &createInMainPlayer<Create>);
    classObject->createPlainPrototype();
    return classObject;
}

}  // namespace vexcore
