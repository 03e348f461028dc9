#include "net/url/HttpHeaders.h"
#include "tests/net/url/OracleTables.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace lumio {
namespace {

// Values by name against Python's email header parser on the same texts. A block has no body: a
// blank line does not end it, so lines after one still count (the parser stops there).
TEST(HttpHeadersTest, ValuesAgreeWithTheEmailParser) {
    const auto rows = testing::oracleRows("header");
    ASSERT_GE(rows.size(), 5u);
    for (const auto& row : rows) {
        const std::string text = testing::textOfOracleHex(row[0]);
        const std::string name = testing::textOfOracleHex(row[1]);
        std::string expected = testing::textOfOracleHex(row[2]);
        SCOPED_TRACE(text);
        if (text.find("\r\n\r\n") != std::string::npos) expected += ", second";
        const HttpHeaders headers(text.c_str(), 0);
        const std::optional<std::string> value = headers.getValue(name);
        EXPECT_EQ(value.value_or(""), expected);
    }
}

TEST(HttpHeadersTest, BlocksOfEachKind) {
    EXPECT_FALSE(HttpHeaders(nullptr, 0).hasHeaders());
    EXPECT_FALSE(HttpHeaders("", 1).hasHeaders());
    EXPECT_FALSE(HttpHeaders("text/plain", 3).hasHeaders());
    EXPECT_EQ(HttpHeaders("X-A: 1", 0).text(), "X-A: 1\r\n");
    EXPECT_EQ(HttpHeaders("X-A: 1\n", 0).text(), "X-A: 1\n");
    EXPECT_EQ(HttpHeaders("text/plain\r\nX-A: 1", 1).text(), "Content-Type: text/plain\r\nX-A: 1\r\n");
    // The extra headers of a request header text: nothing when only the content type is there.
    EXPECT_FALSE(HttpHeaders("text/plain\r\n", 2).hasHeaders());
    EXPECT_EQ(HttpHeaders("text/plain\r\n\r\nX-A: 1", 2).text(), "X-A: 1\r\n");
}

TEST(HttpHeadersTest, HeaderNames) {
    using Names = std::optional<std::vector<std::string>>;
    EXPECT_EQ(HttpHeaders("X-A: 1\r\n\r\nX-B:2\n", 0).headerNames(), Names({"X-A", "X-B"}));
    EXPECT_EQ(HttpHeaders("X-A: 1\r\nbroken\r\n", 0).headerNames(), std::nullopt);
    EXPECT_EQ(HttpHeaders().headerNames(), std::nullopt);
}

// Lines without a ':' or without a value are left out; a value never runs into the next line.
TEST(HttpHeadersTest, FieldsWithValues) {
    using Fields = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(HttpHeaders("X-A:\r\nX-B: \t b c\r\n\r\nbroken\nX-C:3", 0).fieldsWithValues(),
              Fields({{"X-B", "b c"}, {"X-C", "3"}}));
    EXPECT_EQ(HttpHeaders("X-A: \t\r\n", 0).fieldsWithValues(), Fields());
    EXPECT_EQ(HttpHeaders().fieldsWithValues(), Fields());
}

TEST(HttpHeadersTest, SimpleRequestHeaders) {
    const struct {
        const char* requestText;  // content type line, then extra headers
        bool allowed;
        bool multipart;
    } cases[] = {
        {"text/plain; charset=utf-8", true, false},
        {"text/plainx", false, false},
        {"TEXT/PLAIN", true, false},
        {"application/json", false, false},
        {"application/x-www-form-urlencoded\r\nAccept: */*\r\nContent-Language: de", true, false},
        {"multipart/form-data; boundary=xyz", true, true},
        {"text/plain\r\nAccept: */*\r\nX-Custom: 1", false, false},
        {"text/plain\r\nAccept-Language: en", true, false},
        {"text/plain.v2", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requestText);
        bool multipart = false;
        EXPECT_EQ(HttpHeaders(c.requestText, 1).areAllowedRequestHeaders(multipart), c.allowed);
        EXPECT_EQ(multipart, c.multipart);
    }
    bool multipart = false;
    EXPECT_TRUE(HttpHeaders().areAllowedRequestHeaders(multipart));
}

}  // namespace
}  // namespace lumio
