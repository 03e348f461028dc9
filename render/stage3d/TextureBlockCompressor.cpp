#include "render/stage3d/TextureBlockCompressor.h"

#include "base/workers/BackgroundThreadManager.h"
#include "render/bitmap/BandWork.h"
#include "render/codecs/DxtBlockEncoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace lumio {
namespace {

using BlockEncoder = void (*)(const uint8_t* pixels, ptrdiff_t rowStride, uint8_t* out);

constexpr int32_t kMaxCompressJobs = 15;

// The image as the jobs read it, split into `jobCount` bands of block rows from the top; the last band
// takes what the others leave.
struct CompressPlan {
    BlockEncoder encode;
    int32_t blockBytes;
    int32_t blocksX;
    int32_t blocksY;
    int32_t jobCount;
    const uint8_t* source;
    ptrdiff_t rowStride;
    uint8_t* out;
};

void runCompressJob(const CompressPlan& plan, int32_t job) {
    const int32_t rowsPerJob = plan.blocksY / plan.jobCount;
    const int32_t firstRow = job * rowsPerJob;
    const int32_t endRow = job == plan.jobCount - 1 ? plan.blocksY : firstRow + rowsPerJob;
    const ptrdiff_t stride = plan.rowStride & ~static_cast<ptrdiff_t>(3);
    uint8_t* out = plan.out + static_cast<ptrdiff_t>(firstRow) * plan.blocksX * plan.blockBytes;
    for (int32_t row = firstRow; row < endRow; ++row) {
        const uint8_t* pixels = plan.source + static_cast<ptrdiff_t>(row) * 4 * plan.rowStride;
        for (int32_t column = 0; column < plan.blocksX; ++column, pixels += 16, out += plan.blockBytes) {
            plan.encode(pixels, stride, out);
        }
    }
}

void runCompressBand(void* context, int32_t job, int32_t /*endRow*/) {
    runCompressJob(*static_cast<const CompressPlan*>(context), job);
}

// Jobs from the last one backwards: each round lends the remaining jobs to idle workers, runs the next
// one on the calling thread and waits; a round without workers runs one job here.
void runCompressJobs(const CompressPlan& plan, BackgroundThreadManager* pool) {
    int32_t remaining = plan.jobCount;
    if (remaining == 1) {
        runCompressJob(plan, 0);
        return;
    }
    while (remaining > 0) {
        BandWorkers workers(pool, BackgroundJobKind::kTextureBlockCompress, remaining);
        for (int32_t w = 0; w < workers.count(); ++w) {
            --remaining;
            workers.start(w, &runCompressBand, const_cast<CompressPlan*>(&plan), remaining, remaining + 1);
        }
        if (remaining > 0) runCompressJob(plan, --remaining);
        workers.finish();
    }
}

int32_t compressJobCount(BackgroundThreadManager* pool, int32_t blocksX, int32_t blocksY) {
    if (pool == nullptr || pool->isDisabled()) return 1;
    const int32_t idle = pool->acquireWorkers(BackgroundThreadManager::kMaxWorkers, nullptr, false);
    return std::max(1, std::min({2 * idle, blocksX, blocksY, kMaxCompressJobs}));
}

struct AlignedFree {
    void operator()(uint8_t* p) const { std::free(p); }
};

}  // namespace

bool compressBlocks(const uint8_t* source, int32_t width, int32_t height, int32_t rowStride, int32_t formatCode,
                    std::vector<uint8_t>& out, BackgroundThreadManager* workers) {
    BlockEncoder encode = nullptr;
    int32_t blockBytes = 0;
    if (formatCode == 1 || formatCode == 2) {
        encode = &encodeDxt1Block;
        blockBytes = 8;
    } else if (formatCode == 5) {
        encode = &encodeDxt5Block;
        blockBytes = 16;
    } else {
        return false;
    }
    if (source == nullptr || width <= 0 || height <= 0) return false;
    if (std::abs(static_cast<int64_t>(rowStride)) < 4 * static_cast<int64_t>(width)) return false;

    const int32_t blocksX = (width + 3) / 4;
    const int32_t blocksY = (height + 3) / 4;
    std::vector<uint8_t> blocks(static_cast<size_t>(blocksX) * blocksY * blockBytes, 0);

    // Aligned images whose sides are multiples of 4 are read in place; others are copied into a padded
    // working image whose extra columns and rows repeat the last pixel of each row and the last row.
    const bool inPlace = width % 4 == 0 && height % 4 == 0 && reinterpret_cast<uintptr_t>(source) % 16 == 0 &&
                         rowStride % 16 == 0;
    std::unique_ptr<uint8_t, AlignedFree> copy;
    const uint8_t* pixels = source;
    ptrdiff_t stride = rowStride;
    if (!inPlace) {
        const ptrdiff_t pitch = static_cast<ptrdiff_t>(blocksX) * 16;
        copy.reset(static_cast<uint8_t*>(std::aligned_alloc(16, static_cast<size_t>(pitch) * blocksY * 4)));
        if (!copy) return false;
        for (int32_t y = 0; y < blocksY * 4; ++y) {
            uint8_t* row = copy.get() + y * pitch;
            if (y >= height) {
                std::memcpy(row, row - pitch, static_cast<size_t>(pitch));
                continue;
            }
            std::memcpy(row, source + static_cast<ptrdiff_t>(y) * rowStride, static_cast<size_t>(width) * 4);
            for (int32_t x = width; x < blocksX * 4; ++x) std::memcpy(row + 4 * x, row + 4 * (width - 1), 4);
        }
        pixels = copy.get();
        stride = pitch;
    }

    const CompressPlan plan{encode, blockBytes, blocksX, blocksY, compressJobCount(workers, blocksX, blocksY),
                            pixels, stride, blocks.data()};
    runCompressJobs(plan, workers);
    out = std::move(blocks);
    return true;
}

}  // namespace lumio
