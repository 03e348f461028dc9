#pragma once

#include "base/geom/SRECT.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

// The native half of lumio.media::CameraRollBrowseOptions: the size of the picker's popover on a tablet
// and the rectangle it points at, in points, the rectangle's edges kept as whole numbers. All zero when
// made.
class CameraRollBrowseOptionsObject final : public ScriptObject {
public:
    CameraRollBrowseOptionsObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}
    // SecurityError 3205 outside application content.
    static ScriptObject* createInstance(ClassClosure* classObject);

    double width = 0;
    double height = 0;
    lumio::SRECT origin{0, 0, 0, 0};
};

}  // namespace vexcore
