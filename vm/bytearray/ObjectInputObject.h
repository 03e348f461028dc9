#pragma once

#include "vm/core/ScriptObject.h"

namespace vexcore {

class Amf3Reader;

// An instance of lumio.utils::ObjectInput: the stream an externalizable object's readExternal reads
// from. It is bound to the deserialiser only for that call; unbound, every method raises TypeError
// 2007 naming "[INTERNAL ERROR m_in]".
class ObjectInputObject final : public ScriptObject {
public:
    ObjectInputObject(DispatchTable* vtable, ScriptObject* prototype) : ScriptObject(vtable, prototype) {}

    void bind(Amf3Reader* reader) { reader_ = reader; }
    // The bound reader.
    [[nodiscard]] Amf3Reader& reader();

private:
    Amf3Reader* reader_ = nullptr;
};

}  // namespace vexcore
