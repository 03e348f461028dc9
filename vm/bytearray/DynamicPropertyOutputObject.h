#pragma once

#include "vm/bytearray/DynamicPropertySink.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

// An instance of lumio.net::DynamicPropertyOutput: what a dynamic property writer receives to write
// the properties it chooses. Bound to the serialiser only for that call; unbound, it writes nothing.
class DynamicPropertyOutputObject final : public ScriptObject {
public:
    DynamicPropertyOutputObject(DispatchTable* vtable, ScriptObject* prototype) : ScriptObject(vtable, prototype) {}

    void bind(DynamicPropertySink* writer) { writer_ = writer; }
    [[nodiscard]] DynamicPropertySink* writer() const { return writer_; }

private:
    DynamicPropertySink* writer_ = nullptr;
};

}  // namespace vexcore
