// The ZUD texture reader: arbitrary bytes as a ZUD file, parsed for every target. A refused file is a
// false result; an accepted one has every level of every face inside its output.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "render/stage3d/zud/ZudReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lumio::ZudReader reader({}, data, size, true);
    for (int32_t target = 0; target < lumio::kZudTargetCount; ++target) {
        if (!reader.parse(static_cast<lumio::ZudTarget>(target))) continue;
        const uint8_t* end = reader.output() + reader.outputSize();
        for (int32_t face = 0; face < reader.faceCount(); ++face) {
            for (int32_t level = 0; level < reader.levelCount(); ++level) {
                const uint8_t* start = reader.levelData(level, face);
                if (start == nullptr || start < reader.output() || start >= end) std::abort();
            }
        }
    }
    return 0;
}
