#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/os/Utf8Append.h"

namespace platform {
namespace {

// The exact bytes of every form's first and last value, of the lone surrogates (encoded as they
// stand) and of the values past the 6-byte form (nothing written).
TEST(Utf8AppendTest, EncodesEachFormToItsBytes) {
    const struct {
        uint32_t codePoint;
        std::string bytes;
    } cases[] = {
        {0x0, std::string(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xD800, "\xED\xA0\x80"},  // a high surrogate alone
        {0xDFFF, "\xED\xBF\xBF"},  // a low surrogate alone
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0x1FFFFF, "\xF7\xBF\xBF\xBF"},
        {0x200000, "\xF8\x88\x80\x80\x80"},
        {0x3FFFFFF, "\xFB\xBF\xBF\xBF\xBF"},
        {0x4000000, "\xFC\x84\x80\x80\x80\x80"},
        {0x7FFFFFFF, "\xFD\xBF\xBF\xBF\xBF\xBF"},
        {0x80000000, ""},
        {0xFFFFFFFF, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePoint);
        char bytes[6];
        const int32_t length = encodeUtf8(c.codePoint, bytes);
        EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(length)), c.bytes);
        std::string appended = "a";
        appendUtf8(appended, static_cast<char32_t>(c.codePoint));
        EXPECT_EQ(appended, "a" + c.bytes);
    }
}

}  // namespace
}  // namespace platform
