#include "player/core/ByteOutputBuffer.h"
#include "base/text/LumioString.h"
#include "tests/player/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumio {
namespace {

std::vector<uint8_t> bytesOf(const ByteOutputBuffer& buffer) {
    return std::vector<uint8_t>(buffer.data(), buffer.data() + buffer.length());
}

TEST(ByteOutputBufferTest, ValuesAreLittleEndian) {
    ByteOutputBuffer buffer;
    buffer.putU8(0xAB);
    buffer.putU16(0x0102);
    buffer.putU32(0x01020304);
    buffer.putU64(0x0102030405060708);
    buffer.putBytes("xy", 2);
    buffer.putCString(nullptr);
    buffer.putCString("");
    buffer.putCString("ok");
    EXPECT_EQ(bytesOf(buffer), (std::vector<uint8_t>{0xAB, 2, 1, 4, 3, 2, 1, 8, 7, 6, 5, 4, 3, 2, 1, 'x', 'y', 0, 0,
                                                     'o', 'k', 0}));
    buffer.reset();
    EXPECT_EQ(buffer.length(), 0);
}

TEST(ByteOutputBufferTest, GrowsByTwiceTheLengthAndASpareKeepingTheBytes) {
    ByteOutputBuffer buffer;
    for (int i = 0; i < 1024; ++i) buffer.putU8(static_cast<uint8_t>(i));
    EXPECT_EQ(buffer.capacity(), 1024);
    buffer.putU8(0xEE);
    EXPECT_EQ(buffer.capacity(), 1 + 2 * 1024 + 8192);
    for (int i = 0; i < 1024; ++i) ASSERT_EQ(buffer.data()[i], static_cast<uint8_t>(i));
    EXPECT_EQ(buffer.data()[1024], 0xEE);
    const std::vector<uint8_t> big(20000, 7);
    buffer.putBytes(big.data(), static_cast<int32_t>(big.size()));
    EXPECT_EQ(buffer.capacity(), 20000 + 2 * 1025 + 8192);
    EXPECT_DEATH(buffer.ensureCapacity(INT32_MAX - 100), "");
    EXPECT_DEATH(buffer.putBytes("x", -1), "");
}

TEST(ByteOutputBufferTest, ConsumeDropsTheFrontAndResetZeroesTheBlock) {
    ByteOutputBuffer buffer;
    buffer.putBytes("abcdef", 6);
    buffer.consume(0);
    buffer.consume(-3);
    EXPECT_EQ(bytesOf(buffer), (std::vector<uint8_t>{'a', 'b', 'c', 'd', 'e', 'f'}));
    buffer.consume(2);
    EXPECT_EQ(bytesOf(buffer), (std::vector<uint8_t>{'c', 'd', 'e', 'f'}));
    buffer.consume(9);
    EXPECT_EQ(buffer.length(), 0);
    buffer.putBytes("xyz", 3);
    buffer.reset();
    EXPECT_EQ(buffer.length(), 0);
    const std::vector<uint8_t> block(buffer.data(), buffer.data() + buffer.capacity());
    EXPECT_EQ(block, std::vector<uint8_t>(static_cast<size_t>(buffer.capacity()), 0));
}

class VmStringTextTest : public testing::EngineFixture {};

TEST_F(VmStringTextTest, StringsGoOutAsUtf8) {
    const std::string error = runInEngine([](testing::EngineCore& core, vexcore::Toplevel&, vexcore::ScriptEnv&) {
        ByteOutputBuffer buffer;
        buffer.putString(vexcore::String::createUTF8(&core, "\xC3\xA9"));
        buffer.putString(nullptr);
        buffer.putString(vexcore::String::createUTF8(&core, ""));
        EXPECT_EQ(bytesOf(buffer), (std::vector<uint8_t>{0xC3, 0xA9, 0, 0, 0}));

        const LumioString wide(vexcore::String::createUTF16(&core, u"\u4e2d!"));
        EXPECT_STREQ(wide.c_str(), "\xE4\xB8\xAD!");
        const LumioString none(static_cast<const vexcore::String*>(nullptr));
        EXPECT_EQ(none.data(), emptyStringBuffer);
    });
    EXPECT_EQ(error, "");
}

}  // namespace
}  // namespace lumio
