#pragma once

#include "platform/gc/AbortUnwindObject.h"

namespace vexcore {

class CallFrameRecord;
class CallStack;

// Made by the host whenever it enters the engine: an out-of-memory abort that unwinds past it puts
// the core's call-stack record list back as it was at construction.
class CallStackGuard final : public pelgc::AbortUnwindObject {
public:
    explicit CallStackGuard(CallStack& callStack);
    ~CallStackGuard() override = default;

    void unwind() override;

private:
    CallStack& callStack_;
    CallFrameRecord* savedRecordTop_;
};

}  // namespace vexcore
