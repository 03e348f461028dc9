#pragma once

#include <lzma.h>

#include <algorithm>
#include <cstdint>

namespace vexcore {

// A dictionary larger than the whole output is never read back: the size the stream's properties
// declare (up to 4 GB) is cut to what outputBytes need, so the decoder allocates no more than the
// stream can use. The decoder's minimum still holds.
inline void boundLzmaDictionary(lzma_options_lzma& options, uint64_t outputBytes) {
    options.dict_size = static_cast<uint32_t>(std::clamp<uint64_t>(
        outputBytes, LZMA_DICT_SIZE_MIN, std::max<uint32_t>(options.dict_size, LZMA_DICT_SIZE_MIN)));
}

}  // namespace vexcore
