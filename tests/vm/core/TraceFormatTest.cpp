/*
 * Checks the text that formatOpcode writes for one bytecode instruction at a time. The fixture
 * turns a byte array, an offset and an optional pool into a captured string. One test runs a table
 * of codes without a pool, so operands that need one come out as invalid; the other loads a small
 * block to see real values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vm/core/BlockTestSupport.h"
#include "vm/core/TraceFormatter.h"

namespace vexcore::testing {
namespace {

class TraceFormatTest : public BlockTest {
protected:
    // The stream and writer are local, so the result holds this call's text and nothing from
    // earlier ones.
    std::string format(const std::vector<uint8_t>& code, uint32_t offset = 0, PoolObject* pool = nullptr) {
        CapturingStream stream;
        TextWriter writer(&core(), &stream);
        TraceFormatter::formatOpcode(writer, code, offset, pool);
        return stream.captured;
    }
};

TEST_F(TraceFormatTest, InstructionTexts) {
    struct Case {
        std::vector<uint8_t> code;
        uint32_t offset;
        const char* text;
    };
    // In the complete lookupswitch the count operand 1 is the highest case number, so two targets
    // follow, 7 and 9. In the last entry 0x80 has its continuation bit set but no byte follows,
    // hence invalid.
    const Case cases[] = {
        {{0x24, 0xFF}, 0, "pushbyte -1"},
        // A branch at offset 10 of length 4 with displacement -4 targets 10.
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0xFC, 0xFF, 0xFF}, 10, "jump 10"},
        {{0x2F, 0x00}, 0, "pushdouble invalid_index=0"},
        {{0x2D, 0x00}, 0, "pushint invalid index=0"},
        {{0x2C, 0x05}, 0, "pushstring invalid string index=5"},
        {{0x66, 0x00}, 0, "getproperty invalid multiname index 0"},
        {{0x46, 0x09, 0x02}, 0, "callproperty invalid multiname index 9 2"},
        {{0x40, 0x03}, 0, "newfunction invalid method_id=3"},
        {{0x44, 0x03, 0x01}, 0, "callstatic invalid method_id=3 argc=1"},
        {{0x58, 0x00}, 0, ""},  // a class index out of range writes nothing
        {{0x62, 0x07}, 0, "getlocal 7"},
        {{0x32, 0x01, 0x02}, 0, "hasnext2 1 2"},
        {{0x47}, 0, "returnvoid"},
        {{0x1B, 0x05, 0, 0, 0x01, 0x07, 0, 0, 0x09, 0, 0}, 0, "lookupswitch default:5 maxcase:1 7 9"},
        // The code ends inside the case table.
        {{0x1B, 0x05, 0, 0, 0x02, 0x07, 0, 0, 0x09}, 0, "lookupswitch default:5 maxcase:2 7 invalid"},
        {{0x62, 0x80}, 0, "getlocal invalid"},
    };
    for (const Case& c : cases) EXPECT_EQ(format(c.code, c.offset), c.text);
}

TEST_F(TraceFormatTest, PoolConstantsAndNames) {
    BlockModel model;
    const uint32_t text = model.pools.stringIndex("hello");
    const uint32_t name = model.name("field");
    const uint32_t integer = model.pools.intIndex(-42);
    model.addScript();
    model.body(0);
    PoolObject* pool = load(model.bytes());
    ASSERT_NE(pool, nullptr);
    // The index fits a one-byte operand while it stays below 128, which this tiny pool ensures.
    EXPECT_EQ(format({0x2C, static_cast<uint8_t>(text)}, 0, pool), "pushstring \"hello\"");
    EXPECT_EQ(format({0x2D, static_cast<uint8_t>(integer)}, 0, pool), "pushint -42");
    // A find result of 0 means the text begins with the opcode name; how the property name is
    // qualified is left open.
    EXPECT_EQ(format({0x66, static_cast<uint8_t>(name)}, 0, pool).find("getproperty "), 0u);
    EXPECT_NE(format({0x66, static_cast<uint8_t>(name)}, 0, pool).find("field"), std::string::npos);
}

}  // namespace
}  // namespace vexcore::testing
