#pragma once

#include <cstdint>

#include "vm/core/ScriptObject.h"

namespace vexcore {

// The instance type the sample block's native class names: a script object with one native field,
// so the class table must give it its own size. The tests never construct one; they only check the
// size the glue reports and the receiver pointer the thunks pass on.
class SampleObject : public ScriptObject {
public:
    int32_t size = 0;
};

}  // namespace vexcore
