/*
 * Pins the debugger protocol's byte layout from both sides: notices written to a buffer, request
 * bodies read back into values, and a received stream cut into frames. A message is a four-byte
 * body length, a four-byte number and the body, with numbers low byte first and texts ended by a
 * NUL. The tests share the bytesOf helpers, which turn buffers and texts into vectors so that
 * length and content are compared together. The framer test feeds the writer's own output back in,
 * so the writing and framing halves must agree.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "player/core/ByteOutputBuffer.h"
#include "player/debugger/DebuggerProtocol.h"

namespace lumio::testing {
namespace {

std::vector<uint8_t> bytesOf(const ByteOutputBuffer& buffer) {
    return {buffer.data(), buffer.data() + buffer.length()};
}

// Texts with NULs inside must arrive as a std::string or with an explicit length; a bare literal
// would stop at its first NUL.
std::vector<uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(DebuggerProtocolTest, NoticesAreFramedWithTheirFieldLayouts) {
    struct Case {
        const char* label;
        DebuggerNotice notice;
        std::vector<DebuggerField> values;
        // The body alone; the loop puts the length and number in front of it.
        std::string body;
    };
    using namespace std::string_literals;
    const Case cases[] = {
        // A 3-character value: 8 (id) + 2 (index) + 4 (text and NUL).
        {"property value", DebuggerNotice::kPropertyValue, {uint64_t{5}, uint64_t{3}, "abc"s},
         "\x05\0\0\0\0\0\0\0\x03\0abc\0"s},
        {"global object", DebuggerNotice::kPlaceObject, {~uint64_t{1}, "_global"s},
         "\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF_global\0"s},
        {"version", DebuggerNotice::kVersion, {uint64_t{10}, uint64_t{8}}, "\x0A\0\0\0\x08"s},
        {"missing values are zero", DebuggerNotice::kOption, {"trace"s}, "trace\0\0"s},
        {"raw tail", DebuggerNotice::kException, {uint64_t{0}, "E"s, "\x01\x02"s}, "\0\0\0\0E\0\x01\x02"s},
        {"no body", DebuggerNotice::kProcessTag, {}, ""s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ByteOutputBuffer out;
        // Each call has a braced list, whose length is fixed at compile time, so the vector's size
        // picks the call. The last branch passes exactly three values: a case with four would lose
        // its last one.
        switch (c.values.size()) {
            case 0: writeDebuggerNotice(out, c.notice, {}); break;
            case 1: writeDebuggerNotice(out, c.notice, {c.values[0]}); break;
            case 2: writeDebuggerNotice(out, c.notice, {c.values[0], c.values[1]}); break;
            default: writeDebuggerNotice(out, c.notice, {c.values[0], c.values[1], c.values[2]}); break;
        }
        ByteOutputBuffer expected;
        // The length leaves out the eight header bytes: the property value case announces 14, not
        // 22.
        expected.putU32(static_cast<uint32_t>(c.body.size()));
        expected.putU32(static_cast<uint32_t>(c.notice));
        expected.putBytes(c.body.data(), static_cast<int32_t>(c.body.size()));
        EXPECT_EQ(bytesOf(out), bytesOf(expected));
    }
}

TEST(DebuggerProtocolTest, RequestsReadTheirFieldsAndZeroWhatIsMissing) {
    using namespace std::string_literals;
    // get variable with and without its flags word; a text without its NUL ends at the body's end.
    const std::string full = "\x07\0\0\0\0\0\0\0name\0\x03\0\0\0"s;
    // Request 25 takes an eight-byte number, a text and a four-byte word, so this body is 8 + 5 +
    // 4 = 17 bytes.
    auto values = readDebuggerRequest(*debuggerRequestFields(25), bytesOf(full));
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(std::get<uint64_t>(values[0]), 7u);
    EXPECT_EQ(std::get<std::string>(values[1]), "name");
    EXPECT_EQ(std::get<uint64_t>(values[2]), 3u);

    values = readDebuggerRequest(*debuggerRequestFields(25), bytesOf("\x07\0\0\0\0\0\0\0na"s));
    EXPECT_EQ(std::get<std::string>(values[1]), "na");
    EXPECT_EQ(std::get<uint64_t>(values[2]), 0u);

    // An empty body still yields an entry for the field, so values[0] can be read without a size
    // check.
    values = readDebuggerRequest(*debuggerRequestFields(13), {});
    EXPECT_EQ(std::get<uint64_t>(values[0]), 0u);

    values = readDebuggerRequest(*debuggerRequestFields(28), bytesOf("wide_line_debugger\0true\0"s));
    EXPECT_EQ(std::get<std::string>(values[0]), "wide_line_debugger");
    EXPECT_EQ(std::get<std::string>(values[1]), "true");

    // Numbers outside the table are read and ignored.
    for (const uint32_t ignored : {10u, 41u, 47u, 55u, 1000u}) EXPECT_FALSE(debuggerRequestFields(ignored)) << ignored;
    EXPECT_TRUE(debuggerRequestFields(54));
}

TEST(DebuggerProtocolTest, FramerCutsWholeMessagesOnly) {
    ByteOutputBuffer wire;
    writeDebuggerNotice(wire, DebuggerNotice::kOption, {std::string("a"), std::string("b")});
    writeDebuggerNotice(wire, DebuggerNotice::kProcessTag, {});
    const std::vector<uint8_t> bytes = bytesOf(wire);

    DebuggerFramer framer;
    // The first chunk splits the header.
    framer.append(std::span(bytes).first(5));
    EXPECT_FALSE(framer.next());
    // Eleven bytes are in now: the whole header and three of the four body bytes, so there is
    // still no frame.
    framer.append(std::span(bytes).subspan(5, 6));
    EXPECT_FALSE(framer.next());
    framer.append(std::span(bytes).subspan(11));
    std::optional<DebuggerFrame> first = framer.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->number, 32u);
    EXPECT_EQ(first->body, bytesOf(std::string_view("a\0b\0", 4)));
    // The last chunk of nine bytes ended the first message and held all eight of the second, so
    // this frame needs no further append.
    std::optional<DebuggerFrame> second = framer.next();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->number, 25u);
    EXPECT_TRUE(second->body.empty());
    // Running out of bytes is not a failure; only failed() tells the two apart.
    EXPECT_FALSE(framer.next());
    EXPECT_FALSE(framer.failed());
}

TEST(DebuggerProtocolTest, FramerRefusesImpossibleLengths) {
    // A length that is negative as a signed word, and one just past the limit.
    for (const uint32_t length : {0xFFFFFFF0u, DebuggerFramer::kMaxBodyBytes + 1}) {
        DebuggerFramer framer;
        ByteOutputBuffer header;
        header.putU32(length);
        header.putU32(23);
        // Only the header is given, so the refusal must come from the length itself and not wait
        // for a body.
        framer.append(bytesOf(header));
        EXPECT_FALSE(framer.next());
        EXPECT_TRUE(framer.failed());
    }
}

}  // namespace
}  // namespace lumio::testing
