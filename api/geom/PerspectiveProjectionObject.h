#pragma once

#include "api/geom/LinkedPerspective.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

class ClassClosure;

// An instance of lumio.geom::PerspectiveProjection: the script object over a LinkedPerspective (its
// own perspective record and the display object it is linked to). The owner is not traced: a display
// object drops its link before it goes.
class PerspectiveProjectionObject final : public ScriptObject {
public:
    PerspectiveProjectionObject(DispatchTable* vtable, ScriptObject* delegate);

    [[nodiscard]] lumio::LinkedPerspective& perspective() { return perspective_; }

    // The creation procedure of PerspectiveProjection: the default record, unlinked.
    static ScriptObject* createInstance(ClassClosure* classObject);

private:
    lumio::LinkedPerspective perspective_;
};

}  // namespace vexcore
