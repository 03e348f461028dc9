#pragma once

#include "api/geom/LinkedMatrix3D.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

class ClassClosure;

// An instance of lumio.geom::Matrix3D: the script object over a LinkedMatrix3D (the 16 float values
// and the display object the matrix is linked to). The owner is not traced: a display object drops
// its link before it goes.
class Matrix3DObject final : public ScriptObject {
public:
    Matrix3DObject(DispatchTable* vtable, ScriptObject* delegate);

    [[nodiscard]] lumio::LinkedMatrix3D& matrix() { return matrix_; }

    // The creation procedure of Matrix3D: the identity, unlinked.
    static ScriptObject* createInstance(ClassClosure* classObject);

private:
    lumio::LinkedMatrix3D matrix_;
};

}  // namespace vexcore
