#pragma once

#include "vm/core/ScriptObject.h"

namespace vexcore {

class Amf3Writer;

// An instance of lumio.utils::ObjectOutput: the stream an externalizable object's writeExternal
// writes to. It is bound to the serialiser only for that call; unbound, every method raises
// TypeError 2007 naming "[INTERNAL ERROR m_out]".
class ObjectOutputObject final : public ScriptObject {
public:
    ObjectOutputObject(DispatchTable* vtable, ScriptObject* prototype) : ScriptObject(vtable, prototype) {}

    void bind(Amf3Writer* writer) { writer_ = writer; }
    // The bound writer.
    [[nodiscard]] Amf3Writer& writer();

private:
    Amf3Writer* writer_ = nullptr;
};

}  // namespace vexcore
