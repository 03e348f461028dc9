#pragma once

#include <cstdint>

namespace lumio {

class ScriptObject;
class ScriptVariableArray;
struct ScriptVariable;

// Walks the named slots of an object over every position of its slot array, forwards or backwards.
// The walk ends early when the object's slot array is replaced (the table grew or was compacted).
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
    ScriptObject* object_;
};

}  // namespace lumio
