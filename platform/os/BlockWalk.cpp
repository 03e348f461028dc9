#include "platform/os/BlockWalk.h"

namespace platform {

void walkBlocks(BlockWalk& walk) {
    if (!walk.callback || walk.blockRows <= 0 || walk.blocksPerRow <= 0) return;
    constexpr int64_t kBlockBytes = 4 * 4;  // four pixels of four bytes across a block
    for (int32_t row = 0; row < walk.blockRows; ++row) {
        for (int32_t block = 0; block < walk.blocksPerRow; ++block) {
            walk.callback(walk.source + kBlockBytes * block, walk.sourcePitch, walk.destination);
            walk.destination += int64_t{walk.destinationStep} * 8;
        }
        // The next row of blocks starts four pixel rows down.
        walk.source += 4 * walk.sourcePitch;
    }
}

}  // namespace platform
