// The AMF3 writer and reader on the builtin toplevel: the U29 forms, and inputs that claim more than
// they hold, reference what does not exist or nest without end.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "tests/vm/runtime/ToplevelTestSupport.h"
#include "vm/bytearray/Amf3Format.h"
#include "vm/bytearray/Amf3Reader.h"
#include "vm/bytearray/Amf3Writer.h"
#include "vm/bytearray/ByteArray.h"
#include "vm/bytearray/ToplevelStreamHost.h"

namespace vexcore::testing {
namespace {

class Amf3Test : public ToplevelTest {
protected:
    void SetUp() override {
        ToplevelTest::SetUp();
        host_ = std::make_unique<ToplevelStreamHost>(toplevel());
    }
    void TearDown() override {
        host_.reset();
        ToplevelTest::TearDown();
    }

    // The error id a piece of work throws (0 when it throws nothing).
    int32_t thrownId(const std::function<void()>& work) {
        int32_t id = 0;
        (void)catchScriptException(core(), work, [&](ScriptException* exception) { id = errorIdOf(exception->value()); });
        return id;
    }

    [[nodiscard]] std::vector<uint8_t> written(const std::function<void(Amf3Writer&)>& write) {
        ByteArray bytes(*host_);
        EXPECT_EQ(thrownId([&] {
                      Amf3Writer writer(toplevel(), bytes);
                      write(writer);
                  }),
                  0);
        return {bytes.data(), bytes.data() + bytes.length()};
    }

    // Reads one value from the bytes: the error id, or 0.
    int32_t readError(const std::vector<uint8_t>& input) {
        ByteArray bytes(*host_);
        bytes.write(input.data(), static_cast<uint32_t>(input.size()));
        bytes.setPosition(0);
        return thrownId([&] {
            Amf3Reader reader(toplevel(), bytes);
            (void)reader.readAtom();
        });
    }

    std::unique_ptr<ToplevelStreamHost> host_;
};

TEST_F(Amf3Test, U29FormsRoundTrip) {
    struct Case {
        uint32_t value;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {0, {0x00}},
        {0x7F, {0x7F}},
        {0x80, {0x81, 0x00}},
        {0x3FFF, {0xFF, 0x7F}},
        {0x4000, {0x81, 0x80, 0x00}},
        {0x1FFFFF, {0xFF, 0xFF, 0x7F}},
        {0x200000, {0x80, 0xC0, 0x80, 0x00}},
        {0x1FFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(written([&](Amf3Writer& writer) { writer.writeU29(c.value); }), c.bytes) << c.value;
        ByteArray bytes(*host_);
        bytes.write(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        bytes.setPosition(0);
        Amf3Reader reader(toplevel(), bytes);
        EXPECT_EQ(reader.readU29(), c.value);
        EXPECT_EQ(bytes.available(), 0u);
    }
}

TEST_F(Amf3Test, U29OfTwoToThe29IsRefused) {
    ByteArray bytes(*host_);
    EXPECT_EQ(thrownId([&] {
                  Amf3Writer writer(toplevel(), bytes);
                  writer.writeU29(amf3::kU29Limit);
              }),
              2006);
    EXPECT_EQ(bytes.length(), 0u);
}

TEST_F(Amf3Test, IntegersAreSignedTwentyNineBits) {
    EXPECT_EQ(written([&](Amf3Writer& writer) { writer.writeAtom(VmCore::intToAtom(-1)); }),
              (std::vector<uint8_t>{0x04, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(written([&](Amf3Writer& writer) { writer.writeAtom(VmCore::intToAtom(-268435456)); }),
              (std::vector<uint8_t>{0x04, 0xC0, 0x80, 0x80, 0x00}));
    // Just outside the range: a double.
    EXPECT_EQ(written([&](Amf3Writer& writer) { writer.writeAtom(VmCore::intToAtom(-268435457)); }).front(), 0x05);
}

// Counts and lengths the input cannot hold end the read with EOFError before anything is allocated
// for them; references to entries that do not exist are out of range.
TEST_F(Amf3Test, UntrustedCountsAndReferences) {
    struct Case {
        const char* what;
        std::vector<uint8_t> input;
        int32_t error;
    };
    const Case cases[] = {
        {"string of 2^28 - 1 bytes", {0x06, 0xFF, 0xFF, 0xFF, 0xFF, 0x61}, 2030},
        {"array of 2^28 - 1 elements", {0x09, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, 2030},
        {"byte array of 2^28 - 1 bytes", {0x0C, 0xFF, 0xFF, 0xFF, 0xFF}, 2030},
        {"int vector of 2^28 - 1 elements", {0x0D, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}, 2030},
        {"number vector", {0x0F, 0x05, 0x00, 0x3F, 0xF0}, 2030},
        {"object vector", {0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x03, 0x2A}, 2030},
        {"dictionary", {0x11, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}, 2030},
        {"sealed names", {0x0A, 0xFF, 0xFF, 0xFF, 0xF3, 0x01}, 2030},
        {"XML text", {0x0B, 0xFF, 0xFF, 0xFF, 0xFF, 0x3C}, 2030},
        {"string reference", {0x06, 0x0A}, 2006},
        {"object reference", {0x09, 0x00}, 2006},
        {"traits reference", {0x0A, 0x05}, 2006},
        {"marker 0x12", {0x12}, 2004},
        {"marker 0xFF", {0xFF}, 2006},
        {"nothing at all", {}, 2030},
        {"dictionary key", {0x11, 0x03, 0x00, 0x04, 0x01, 0x01}, 2004},
    };
    for (const Case& c : cases) EXPECT_EQ(readError(c.input), c.error) << c.what;
}

TEST_F(Amf3Test, NestingIsBounded) {
    // Arrays of one element, each holding the next, deeper than the limit.
    std::vector<uint8_t> input;
    for (uint32_t i = 0; i <= amf3::kMaxNestingDepth + 1; ++i) input.insert(input.end(), {0x09, 0x03, 0x01});
    input.push_back(0x01);
    EXPECT_EQ(readError(input), 2004);
    // Just within the limit it reads.
    std::vector<uint8_t> within;
    for (uint32_t i = 0; i < amf3::kMaxNestingDepth - 1; ++i) within.insert(within.end(), {0x09, 0x03, 0x01});
    within.push_back(0x01);
    EXPECT_EQ(readError(within), 0);
}

}  // namespace
}  // namespace vexcore::testing
