#pragma once

#include "vm/bytearray/StreamHost.h"

namespace vexcore {

class Toplevel;

// The stream host of a script toplevel: its core and its builtin error classes. Script-visible
// streams (byte arrays, the serialisers' stream objects) each keep one beside their native stream;
// the toplevel outlives them all (it lives as long as its collector).
class ToplevelStreamHost final : public StreamHost {
public:
    explicit ToplevelStreamHost(Toplevel& toplevel) : toplevel_(toplevel) {}

    [[nodiscard]] VmCore& core() override;
    [[nodiscard]] ErrorClass& errorClass(StreamErrorKind kind) override;
    [[nodiscard]] Toplevel& scriptToplevel() const { return toplevel_; }

private:
    Toplevel& toplevel_;
};

}  // namespace vexcore
