#pragma once

#include <cstdio>

#include "vm/core/OutputStream.h"

namespace lumio::lsrun {

// The core console of lsrun: standard output, in step with what trace writes there.
class StdoutStream final : public vexcore::OutputStream {
public:
    void write(const char* text) override { std::fputs(text, stdout); }
    void writeBytes(const char* bytes, std::size_t count) override { std::fwrite(bytes, 1, count, stdout); }
};

}  // namespace lumio::lsrun
