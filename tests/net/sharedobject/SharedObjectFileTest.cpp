// The stored image of a shared object: the exact bytes of a one-property object, the acceptance
// rules of the reader (size, tag, signature, versions 2 to 4, the name in any letter case), the long
// name in tag 3, and every shorter prefix of a file refused rather than read past its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "net/sharedobject/SharedObjectFile.h"

namespace lumio {
namespace {

// The slot "score" = 5.0 as AMF0, with its state byte.
const std::vector<uint8_t> kScoreSlot = {0x00, 0x05, 's', 'c', 'o', 'r', 'e', 0x00, 0x40, 0x14, 0, 0, 0, 0, 0, 0, 0x00};

std::vector<uint8_t> imageOf(const std::string& name, const std::string& longName = {}) {
    SharedObjectImage image;
    image.name = name;
    image.slots = kScoreSlot;
    image.longName = longName;
    return serializeSharedObjectFile(image);
}

TEST(SharedObjectFileTest, OnePropertyImage) {
    std::vector<uint8_t> expected = {0x00, 0xBF, 0, 0, 0, 0, 'T', 'C', 'S', 'O', 0x00, 0x04, 0, 0, 0, 0,
                                     0x00, 0x04, 'g', 'a', 'm', 'e', 0, 0, 0, 0};
    expected.insert(expected.end(), kScoreSlot.begin(), kScoreSlot.end());
    expected[5] = static_cast<uint8_t>(expected.size() - 6);
    EXPECT_EQ(imageOf("game"), expected);

    const auto body = readSharedObjectFile(expected, "GAME");
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(body->encoding, 0u);
    EXPECT_EQ(body->slotsOffset, 26u);
    EXPECT_EQ(body->slotsEnd, expected.size());
    EXPECT_FALSE(readSharedObjectFile(expected, "other").has_value());
}

TEST(SharedObjectFileTest, AcceptedVersionsAndBrokenHeaders) {
    // Version 3 has no header word; version 5 is unknown.
    auto withVersion = [](uint8_t version) {
        std::vector<uint8_t> file = {0x00, 0xBF, 0, 0, 0, 0, 'T', 'C', 'S', 'O', 0x00, version};
        if (version == 4) file.insert(file.end(), {0, 0, 0, 7});
        file.insert(file.end(), {0x00, 0x01, 'g', 0, 0, 0, 3});
        file[5] = static_cast<uint8_t>(file.size() - 6);
        return file;
    };
    struct Case {
        uint8_t version;
        bool accepted;
    };
    for (const Case c : {Case{1, false}, Case{2, true}, Case{3, true}, Case{4, true}, Case{5, false}}) {
        const auto body = readSharedObjectFile(withVersion(c.version), "g");
        EXPECT_EQ(body.has_value(), c.accepted) << int(c.version);
        if (body) {
            EXPECT_EQ(body->encoding, 3u);
            EXPECT_EQ(body->headerWord, c.version == 4 ? 7u : 0u);
        }
    }
    std::vector<uint8_t> file = withVersion(4);
    std::vector<uint8_t> badSignature = file;
    badSignature[6] = 'X';
    std::vector<uint8_t> badTag = file;
    badTag[1] = 0xFF;
    std::vector<uint8_t> longBody = file;
    longBody[5] = static_cast<uint8_t>(file.size());
    for (const auto& broken : {badSignature, badTag, longBody}) EXPECT_FALSE(readSharedObjectFile(broken, "g").has_value());
    // Every prefix is refused, never read past its end.
    for (size_t length = 0; length < file.size(); ++length) {
        EXPECT_FALSE(readSharedObjectFile(std::span<const uint8_t>(file.data(), length), "g").has_value()) << length;
    }
}

TEST(SharedObjectFileTest, LongNameInTagThree) {
    const std::vector<uint8_t> file = imageOf("game", "host/very/long/path.sol");
    const std::vector<uint8_t> plain = imageOf("game");
    ASSERT_GT(file.size(), plain.size());
    EXPECT_EQ(file[plain.size()], 0x00);
    EXPECT_EQ(file[plain.size() + 1], 0xFF);
    EXPECT_EQ(readSharedObjectLongName(file), "host/very/long/path.sol");
    EXPECT_FALSE(readSharedObjectLongName(plain).has_value());
    // The loader reads tag 2 as usual.
    EXPECT_TRUE(readSharedObjectFile(file, "game").has_value());
    for (size_t length = plain.size(); length < file.size(); ++length) {
        EXPECT_FALSE(readSharedObjectLongName(std::span<const uint8_t>(file.data(), length)).has_value()) << length;
    }
}

}  // namespace
}  // namespace lumio
