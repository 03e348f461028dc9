#pragma once

#include "vm/core/ScriptObject.h"

namespace vexcore {

class Amf3Writer;

// An instance of lumio.net::DynamicPropertyOutput: what a dynamic property writer receives to write
// the properties it chooses. Bound to the serialiser only for that call; unbound, it writes nothing.
class DynamicPropertyOutputObject final : public ScriptObject {
public:
    DynamicPropertyOutputObject(DispatchTable* vtable, ScriptObject* prototype) : ScriptObject(vtable, prototype) {}

    void bind(Amf3Writer* writer) { writer_ = writer; }
    [[nodiscard]] Amf3Writer* writer() const { return writer_; }

private:
    Amf3Writer* writer_ = nullptr;
};

}  // namespace vexcore
