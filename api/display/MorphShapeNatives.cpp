// The class object of lumio.display::MorphShape: its objects exist only around the nodes the player
// places, so a construction without a node being constructed is refused.
#include "api_glue.h"
#include "display/list/SObject.h"
#include "api/display/DisplayObjectObject.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ErrorId.h"
#include "vm/core/Traits.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// ArgumentError 2012 unless the player is constructing the script object of a node.
ScriptObject* createMorphShapeInstance(ClassClosure* classObject) {
    auto* core = dynamic_cast<lumio::PlayerVmCore*>(classObject->core());
    const lumio::SObject* pending = core != nullptr ? core->constructingNode() : nullptr;
    if (pending == nullptr || pending->scriptObject() != nullptr) {
        const Traits* traits = classObject->instanceTraits();
        static_cast<Toplevel&>(classObject->toplevel())
            .throwArgumentError(ErrorId::ClassCannotBeInstantiated, traits != nullptr ? traits->name() : nullptr);
    }
    return DisplayObjectObject::createInstance(classObject);
}

}  // namespace

ClassClosure* MorphShape_createClass(DispatchTable* classTable) {
    auto* classObject =
        new (classTable->gc(), classTable->traits()) ClassClosure(classTable, &createMorphShapeInstance);
    classObject->createPlainPrototype();
    return classObject;
}

}  // namespace vexcore
