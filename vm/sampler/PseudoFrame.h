#pragma once

#include <cstdint>

#include "vm/core/CallFrameRecord.h"

namespace vexcore {

class VmCore;

// Engine work shown in stack samples under a name the host registered with the core's sampler
// (Sampler::registerFakeName): a call-stack record linked for the object's lifetime. Without a sampler,
// or with an index the sampler does not know, nothing is linked and the object costs a pointer test.
class PseudoFrame {
public:
    PseudoFrame(VmCore& core, int32_t nameIndex);
    PseudoFrame(const PseudoFrame&) = delete;
    PseudoFrame& operator=(const PseudoFrame&) = delete;

    [[nodiscard]] const CallFrameRecord& record() const { return record_; }

private:
    CallFrameRecord record_;
};

}  // namespace vexcore
