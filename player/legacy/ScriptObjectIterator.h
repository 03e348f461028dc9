#pragma once

#include <cstdint>

namespace lumio {

class ScriptObject;
class ScriptVariableArray;
struct ScriptVariable;

// Walks the named slots of an object over every position of its slot array, forwards or backwards.
// The walk ends early when the slots move (the table grew or was compacted, even in place) or the
// object is torn down.
class ScriptObjectIterator {
public:
    ScriptObjectIterator(ScriptObject* object, bool backwards);

    // The next slot with a name, or null at the end.
    [[nodiscard]] ScriptVariable* next();

private:
    int32_t position_ = 0;
    int32_t end_ = 0;
    int32_t step_ = 1;
    ScriptVariableArray* slots_ = nullptr;
    uint32_t layout_ = 0;
    ScriptObject* object_;
};

}  // namespace lumio
