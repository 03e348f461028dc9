/*
 * Feeds content types and bodies to the multipart check and compares its answer, upload or plain
 * form, with the expected one. Small helpers build well-formed bodies around one boundary, so that
 * each case departs from a plain form in a single respect. Many malformed forms are expected to
 * count as uploads, not just those with a file name. The boundary parser is also tested on its
 * own.
 */
#include "net/url/MultipartUpload.h"

#include <gtest/gtest.h>

#include <string>

namespace lumio {
namespace {

// Passes the length explicitly and returns the raw int; callers compare it with zero.
int upload(const char* contentType, const std::string& body) {
    return isMultipartFileUpload(contentType, reinterpret_cast<const uint8_t*>(body.data()), body.size());
}

// The boundary must stay the "abc" that body() writes into its delimiters.
const char* const kForm = "multipart/form-data; boundary=abc";

// The headers come without a final line break, since the first CRLF added here ends the last
// header and the second makes the blank line before the value.
std::string part(const std::string& headers, const std::string& value = "v") { return headers + "\r\n\r\n" + value; }

// Several parts need their own delimiter between them in the argument. As an example, part("A: b")
// gives "--abc", "A: b", a blank line, "v" and "--abc--", each ended by CRLF.
std::string body(const std::string& parts, const std::string& closing = "--abc--\r\n") {
    return "--abc\r\n" + parts + "\r\n" + closing;
}

TEST(MultipartUploadTest, Cases) {
    struct Case {
        const char* what;
        const char* contentType;
        std::string body;
        bool upload;
    };
    const std::string plain = part("Content-Disposition: form-data; name=a");
    // In the last row the boundary is itself "--", so the opening delimiter is four dashes and the
    // closing one six: two in front, the boundary, two behind.
    const Case cases[] = {
        {"one plain part", kForm, body(plain), false},
        {"two plain parts", kForm, body(plain + "\r\n--abc\r\n" + part("Content-Disposition: form-data; name=b")), false},
        {"a file name", kForm, body(part("Content-Disposition: form-data; name=a; filename=\"x.txt\"")), true},
        {"a folded file name", kForm, body(part("Content-Disposition: form-data; name=a;\r\n filename=x")), true},
        {"a nested multipart", kForm, body(part("Content-Type: multipart/mixed; boundary=b2")), true},
        {"quoted boundary", "multipart/form-data; boundary=\"abc\"", body(plain), false},
        {"quoted boundary ending in a space", "multipart/form-data; boundary=\"abc \"", body(plain), true},
        {"no boundary", "multipart/form-data", body(plain), true},
        {"bare LF in the headers", kForm, body("Content-Disposition: form-data; name=a\nX-A: b\r\n\r\nv"), true},
        {"a header line without a colon", kForm, body(part("Content-Disposition: form-data; name=a\r\nbroken")), true},
        {"text after the closing delimiter", kForm, body(plain, "--abc-- trailing\r\n"), true},
        {"an epilogue on the next line", kForm, body(plain, "--abc--\r\nepilogue text"), false},
        {"a delimiter inside a line", kForm, "x--abc\r\n" + plain + "\r\n--abc--\r\n", true},
        {"no part at all", kForm, "--abc--\r\n", true},
        {"headerless part", kForm, body("\r\nvalue"), false},
        {"not multipart", "text/plain", "--abc\r\nContent-Disposition: form-data; filename=x\r\n\r\nv", false},
        {"empty body", kForm, "", false},
        {"dash boundary in a run of dashes", "multipart/form-data; boundary=--",
         "----\r\n" + plain + "\r\n------\r\n", false},
    };
    for (const Case& c : cases) EXPECT_EQ(upload(c.contentType, c.body) != 0, c.upload) << c.what;
    // Missing texts count as an upload, unless there is no body at all.
    EXPECT_NE(isMultipartFileUpload(nullptr, reinterpret_cast<const uint8_t*>("x"), 1), 0);
    EXPECT_NE(isMultipartFileUpload("", reinterpret_cast<const uint8_t*>("x"), 1), 0);
    EXPECT_EQ(isMultipartFileUpload(kForm, nullptr, 0), 0);
}

// The parameter name matches in any letter case and with spaces around the '='. An unquoted value
// ends at the ';', and a quoted one loses its quotes but keeps its inner space. The string is
// reused, so the second call must replace "x-y.z", not append to it.
TEST(MultipartUploadTest, Boundaries) {
    std::string boundary;
    EXPECT_EQ(getMultipartBoundary("multipart/form-data; BOUNDARY = x-y.z; charset=a", boundary), 1);
    EXPECT_EQ(boundary, "x-y.z");
    EXPECT_EQ(getMultipartBoundary("multipart/form-data; boundary=\"a b:c\"", boundary), 1);
    EXPECT_EQ(boundary, "a b:c");
    // RFC 2046 allows at most 70 characters in a boundary, so 71 is the shortest length to be
    // refused.
    EXPECT_EQ(getMultipartBoundary("multipart/form-data; boundary=" + std::string(71, 'a'), boundary), 0);
}

}  // namespace
}  // namespace lumio
