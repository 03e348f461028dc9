// A decoder made when the decoding trees cannot be allocated.

#include <gtest/gtest.h>

#include "media/video/spark/SparkCodeTables.h"
#include "media/video/spark/SparkDecoder.h"
#include "media/video/spark/SparkQuantTables.h"
#include "tests/media/RefusedAllocations.h"

namespace lumio {
namespace {

TEST(SparkDecoderTest, NoMemoryForTheTreesGivesNoDecoderAndNoHeldTable) {
    std::unique_ptr<SparkDecoder> decoder;
    {
        // Refuses only requests of exactly this size; the inner scope ends the refusal before the
        // final create.
        const media::testing::RefusedAllocations refused(
            [](std::size_t size) { return size == sizeof(SparkDecodingTrees); });
        EXPECT_NO_THROW(decoder = SparkDecoder::create(16, 16));
    }
    EXPECT_FALSE(decoder);
    // The dequantiser table is shared by live decoders, so a failed create must leave no hold on
    // it.
    EXPECT_EQ(currentDequantTable(), nullptr);
    // An earlier failure must not stop later creation.
    EXPECT_TRUE(SparkDecoder::create(16, 16));
}

}  // namespace
}  // namespace lumio
