// A decoder made when the decoding trees cannot be allocated. The process's operator new is replaced
// here so that, while armed, it refuses exactly the trees' allocation.

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "media/video/spark/SparkCodeTables.h"
#include "media/video/spark/SparkDecoder.h"
#include "media/video/spark/SparkQuantTables.h"

namespace {
bool refuseTrees = false;
}  // namespace

void* operator new(std::size_t size) {
    if (refuseTrees && size == sizeof(lumio::SparkDecodingTrees)) throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace lumio {
namespace {

TEST(SparkDecoderTest, NoMemoryForTheTreesGivesNoDecoderAndNoHeldTable) {
    refuseTrees = true;
    std::unique_ptr<SparkDecoder> decoder;
    EXPECT_NO_THROW(decoder = SparkDecoder::create(16, 16));
    refuseTrees = false;
    EXPECT_FALSE(decoder);
    EXPECT_EQ(currentDequantTable(), nullptr);
    EXPECT_TRUE(SparkDecoder::create(16, 16));
}

}  // namespace
}  // namespace lumio
