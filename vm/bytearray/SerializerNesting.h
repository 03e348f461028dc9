#pragma once

#include <cstdint>

#include "vm/bytearray/Amf3Format.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

// One more level of a serialiser's nesting for the guard's life: past amf3::kMaxNestingDepth the
// depth is restored and refuse() throws the serialiser's error; the native stack is checked too.
class SerializerNesting {
public:
    template <typename Refuse>
    SerializerNesting(uint32_t& depth, VmCore& core, Toplevel& toplevel, Refuse&& refuse) : depth_(depth) {
        if (++depth_ > amf3::kMaxNestingDepth) {
            --depth_;
            refuse();
        }
        core.stackCheck(&toplevel);
    }
    ~SerializerNesting() { --depth_; }
    SerializerNesting(const SerializerNesting&) = delete;
    SerializerNesting& operator=(const SerializerNesting&) = delete;

private:
    uint32_t& depth_;
};

}  // namespace vexcore
