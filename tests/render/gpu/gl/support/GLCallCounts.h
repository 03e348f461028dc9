#pragma once

// The dispatch table's call counts, written for the outside tracer's comparison (see
// apitrace_counts.sh) when LUMIO_GL_CALL_COUNTS names a file: one line per entry point called.
#include "platform/gl/GLDispatch.h"

#include <array>
#include <cstdlib>
#include <fstream>

namespace lumio::test {

inline void writeGLCallCountsForTrace() {
    static constexpr std::array<const char*, kGLCallCount> kNames{
#define LUMIO_GL_ENTRY(ret, name, params, args) "gl" #name,
#include "platform/gl/GLEntryPoints.def"
#undef LUMIO_GL_ENTRY
    };
    const char* countsPath = std::getenv("LUMIO_GL_CALL_COUNTS");
    if (countsPath == nullptr) return;
    std::ofstream out(countsPath);
    for (size_t at = 0; at < kGLCallCount; ++at) {
        const uint64_t count = gl().calls(static_cast<GLCall>(at));
        if (count > 0) out << kNames[at] << ' ' << count << '\n';
    }
}

}  // namespace lumio::test
