#include "media/codecs/AdpcmReader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/player/legacy/ReferenceRows.h"
#include "tests/support/TestPaths.h"

namespace lumio::media {
namespace {

// Ten bytes 0x10, 0x21, ... 0xA9: each nibble pair names its byte.
std::array<uint8_t, 10> countingBytes() {
    std::array<uint8_t, 10> bytes{};
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>((i + 1) << 4 | i);
    return bytes;
}

TEST(AdpcmReader, RefillsFourBytesAtMost) {
    const auto bytes = countingBytes();
    AdpcmReader reader;
    reader.init(bytes.data(), static_cast<int32_t>(bytes.size()));
    reader.refill();
    EXPECT_EQ(reader.bitCount(), 32);
    EXPECT_EQ(reader.offset(), 4);
    reader.refill();
    EXPECT_EQ(reader.offset(), 4);
    // Most significant bit first, across byte boundaries.
    EXPECT_EQ(reader.readBits(2), 0b00);
    EXPECT_EQ(reader.readBits(6), 0b010000);
    EXPECT_EQ(reader.readBits(12), 0x213);
    // Twelve bits left: the buffer takes bytes while it holds 24 or fewer.
    EXPECT_EQ(reader.readBits(16), 0x2435);
    EXPECT_EQ(reader.offset(), 6);
}

TEST(AdpcmReader, SkipsLongRunsByWholeBytes) {
    const auto bytes = countingBytes();
    AdpcmReader reader;
    reader.init(bytes.data(), static_cast<int32_t>(bytes.size()));
    ASSERT_TRUE(reader.hasBits(8));
    // Eight bits buffered of the 32 taken: 40 bits drop the buffer and step over four bytes.
    (void)reader.readBits(24);
    EXPECT_EQ(reader.bitCount(), 8);
    EXPECT_TRUE(reader.skipBits(40));
    EXPECT_EQ(reader.bitCount(), 0);
    EXPECT_EQ(reader.offset(), 8);
    EXPECT_EQ(reader.readBits(8), 0x98);
    // Short skips go through the buffer; a skip past the end says so and reads yield 0.
    EXPECT_TRUE(reader.skipBits(4));
    EXPECT_EQ(reader.readBits(4), 0x9);
    EXPECT_FALSE(reader.skipBits(64));
    EXPECT_EQ(reader.readBits(3), 0);
}

TEST(AdpcmReader, KeepsItsPlaceWhenTheDataMoves) {
    auto bytes = countingBytes();
    AdpcmReader reader;
    reader.init(bytes.data(), 3);
    EXPECT_EQ(reader.readBits(16), 0x1021);
    EXPECT_FALSE(reader.hasBits(16));
    const std::array<uint8_t, 10> moved = bytes;
    bytes.fill(0);
    reader.rebase(moved.data(), 10);
    EXPECT_EQ(reader.readBits(16), 0x3243);
}

// Reads and skips of every size, short and long, against a bit-string model of the same stream
// (adpcm_bits_oracle.py): the reader's buffer and byte steps must never show.
TEST(AdpcmReader, MatchesABitStringModel) {
    const std::vector<std::vector<std::string>> rows = lumio::testing::readScriptRows(
        (lumio::testing::sourcePath(__FILE__).parent_path() / "adpcm_bits_oracle.py").string());
    ASSERT_GT(rows.size(), 50u) << "python3 runs the model";
    std::vector<uint8_t> data;
    for (size_t i = 0; i + 1 < rows[0][0].size(); i += 2) {
        data.push_back(static_cast<uint8_t>(std::stoul(rows[0][0].substr(i, 2), nullptr, 16)));
    }
    AdpcmReader reader;
    reader.init(data.data(), static_cast<int32_t>(data.size()));
    for (size_t i = 1; i < rows.size(); ++i) {
        const std::vector<std::string>& row = rows[i];
        ASSERT_EQ(row.size(), 3u);
        const int32_t bits = std::stoi(row[1]);
        if (row[0] == "r") {
            EXPECT_EQ(reader.readBits(bits), std::stoi(row[2])) << "row " << i << ": read " << bits;
        } else {
            EXPECT_EQ(reader.skipBits(bits), row[2] == "1") << "row " << i << ": skip " << bits;
        }
    }
}

}  // namespace
}  // namespace lumio::media
