/*
 * Feeds HTTP answers held in strings to HttpResponseReader and checks what it takes, refuses and
 * hands on. sourceOf stands in for the connection; readFrom uses the one-call way, read(), which
 * gives head and body together. The streaming tests call readHead() first and then readBody() with
 * that head, in this order, because the head decides how the body is framed. The position counter
 * belongs to the test and is moved by the source, so a test can see how much of the stream has
 * been consumed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/os/HttpResponseReader.h"

namespace platform {
namespace {

// A source handing the text out in reads of the given size (so that every field may be split across
// reads), then the end of the stream or, with failsAtEnd, an error; position counts what it handed out.
HttpResponseReader::ReadFunction sourceOf(const std::string& text, size_t& position, size_t readSize,
                                          bool failsAtEnd = false) {
    // The text and the position are captured by reference, so both must outlive the reader that
    // holds this function; callers therefore keep them in named variables and never pass a
    // temporary.
    return [&text, &position, readSize, failsAtEnd](uint8_t* buffer, int32_t size) {
        // A return of 0 means the end of the stream and -1 an error, so this is checked first:
        // below it at least one byte is left and a normal read does not look like an end.
        if (position == text.size()) return failsAtEnd ? -1 : 0;
        // The smallest of three limits counts: with a read size of 3, a buffer of 4096 and 2 bytes
        // left, 2 bytes are handed out.
        size_t count = std::min({readSize, static_cast<size_t>(size), text.size() - position});
        std::memcpy(buffer, text.data() + position, count);
        position += count;
        return static_cast<int32_t>(count);
    };
}

std::optional<HttpResponseReader::Response> readFrom(const std::string& text, size_t readSize = 3) {
    size_t position = 0;
    HttpResponseReader reader(sourceOf(text, position, readSize));
    return reader.read();
}

// Each row ends its body in another way: by length, by the last chunk, by the end of the stream,
// or by a status that has no body.
TEST(HttpResponseReaderTest, ReadsEveryBodyFraming) {
    struct Case {
        const char* what;
        std::string text;
        int32_t status;
        std::string body;
    };
    // In the first row five bytes are taken and ", and more" is left alone. The chunked row joins
    // 4 and 5 bytes to "wikipedia", dropping the chunk extension ";x=1" and the trailer field "T:
    // 1", and its coding name is matched in any letter case.
    const Case cases[] = {
        {"sized", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello, and more", 200, "hello"},
        {"chunked", "HTTP/1.1 200 OK\r\ntransfer-encoding: Chunked\r\n\r\n4;x=1\r\nwiki\r\n5\r\npedia\r\n0\r\nT: 1\r\n\r\n",
         200, "wikipedia"},
        {"to the end", "HTTP/1.0 201 Created\r\nServer: t\r\n\r\nall of it", 201, "all of it"},
        {"interim answers skipped", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\r\n\r\nHTTP/1.1 404 Nope\r\n"
                                    "Content-Length: 2\r\n\r\nno",
         404, "no"},
        {"no body for 204", "HTTP/1.1 204 No Content\r\n\r\nignored", 204, ""},
        {"bare line feeds", "HTTP/1.1 200 OK\nContent-Length: 2\n\nok", 200, "ok"},
    };
    for (const Case& test : cases) {
        auto response = readFrom(test.text);
        ASSERT_TRUE(response.has_value()) << test.what;
        EXPECT_EQ(response->status, test.status) << test.what;
        EXPECT_EQ(response->body, test.body) << test.what;
    }
    // Blanks around a field's value are trimmed while the one inside stays, names are found in any
    // letter case, and a field that is absent gives a null pointer.
    auto response = readFrom("HTTP/1.1 200 OK\r\nX-Tag:  spaced value \r\nContent-Length: 0\r\n\r\n");
    ASSERT_TRUE(response.has_value());
    ASSERT_NE(response->header("x-tag"), nullptr);
    EXPECT_EQ(*response->header("x-tag"), "spaced value");
    EXPECT_EQ(response->header("missing"), nullptr);
}

TEST(HttpResponseReaderTest, RefusesMalformedAndOversizedResponses) {
    // The value alone is one byte over the limit, whatever the status line and the field name add.
    const std::string hugeHeader = "HTTP/1.1 200 OK\r\nX: " + std::string(HttpResponseReader::kMaxHeaderBytes + 1, 'a');
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not http", "SMTP 220 hello\r\n\r\n"},
        {"status not a number", "HTTP/1.1 2x0 OK\r\n\r\n"},
        {"status out of range", "HTTP/1.1 099 Low\r\n\r\n"},
        {"field without colon", "HTTP/1.1 200 OK\r\nBroken field\r\n\r\n"},
        {"head cut short", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n"},
        {"body cut short", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nabc"},
        {"length not a number", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n"},
        {"length too large", "HTTP/1.1 200 OK\r\nContent-Length: 999999999999\r\n\r\n"},
        {"bad chunk size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n"},
        {"chunk without end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nabX\r\n0\r\n\r\n"},
        {"unknown coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n"},
        {"header too large", hugeHeader},
    };
    // Up to 4096 bytes a read offer a short answer whole, unlike the default of 3, so refusing
    // does not depend on the text arriving in small parts.
    for (const auto& [what, text] : cases) EXPECT_FALSE(readFrom(text, 4096).has_value()) << what;
}

TEST(HttpResponseReaderTest, FailingStreamGivesNoResponse) {
    // The error comes on the very first read, where the empty text above reports a plain end of
    // the stream instead.
    HttpResponseReader reader([](uint8_t*, int32_t) { return -1; });
    EXPECT_FALSE(reader.read().has_value());
}

// The body comes piece by piece as the source hands it out, before the response has ended; a source
// that fails inside a body ends the body with a failure, and what came before stays taken.
TEST(HttpResponseReaderTest, StreamsBodiesAsTheyArrive) {
    struct Case {
        const char* what;
        std::string text;
        bool failsAtEnd;
        uint64_t maxBytes;
        bool read;
        std::string body;
    };
    // A length of 99 is over the limit of 20 at once, so the sink gets nothing. A body without a
    // length is only found too long while it arrives: with a limit of 9 the sink has already
    // received "abcdefghi" when the failure comes.
    const Case cases[] = {
        {"sized", "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nabcdef", false, 20, true, "abcdef"},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n3\r\ndef\r\n0\r\n\r\n", false,
         20, true, "abcdef"},
        {"unsized", "HTTP/1.1 200 OK\r\n\r\nabcdef", false, 20, true, "abcdef"},
        {"unsized, then a failure", "HTTP/1.1 200 OK\r\n\r\nabcdef", true, 20, false, "abcdef"},
        {"sized, cut short", "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabcdef", false, 20, false, "abcdef"},
        {"sized above the limit", "HTTP/1.1 200 OK\r\nContent-Length: 99\r\n\r\nabcdef", false, 20, false, ""},
        {"unsized above the limit", "HTTP/1.1 200 OK\r\n\r\nabcdefghijklmnop", false, 9, false, "abcdefghi"},
    };
    for (const Case& test : cases) {
        size_t position = 0;
        HttpResponseReader reader(sourceOf(test.text, position, 2, test.failsAtEnd));
        auto head = reader.readHead();
        ASSERT_TRUE(head.has_value()) << test.what;
        // The head comes without body bytes; they go to the sink of readBody() alone.
        EXPECT_TRUE(head->body.empty()) << test.what;
        std::string body;
        size_t earlyPieces = 0;
        bool read = reader.readBody(*head, [&](std::string_view bytes) {
            // The source has moved position before the sink runs, so a position short of the
            // text's size means that this piece came before the last read.
            if (position < test.text.size()) ++earlyPieces;
            body.append(bytes);
            return true;
        }, test.maxBytes);
        EXPECT_EQ(read, test.read) << test.what;
        EXPECT_EQ(body, test.body) << test.what;
        // Pieces are handed on before the source has been read to its end.
        if (test.read) {
            // In the sized row the six body bytes come in reads of 2 and the last of them ends the
            // text, which leaves two pieces that can count as early.
            EXPECT_GE(earlyPieces, 2U) << test.what;
        }
    }
    // A sink that stops ends the body as a failure.
    size_t position = 0;
    const std::string text = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nabcd";
    HttpResponseReader reader(sourceOf(text, position, 1));
    auto head = reader.readHead();
    ASSERT_TRUE(head.has_value());
    // The limit of 100 is far above the four bytes, so the failure can only come from the sink's
    // answer.
    EXPECT_FALSE(reader.readBody(*head, [](std::string_view) { return false; }, 100));
}

TEST(HttpResponseReaderTest, ContentLengthOnlyForASizedBody) {
    // A length that is not a number does not spoil the head, it only gives no length. With chunked
    // coding the length field is passed over, since the chunks decide where the body ends.
    const std::pair<std::string, std::optional<uint64_t>> cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n", 12},
        {"HTTP/1.1 200 OK\r\nContent-Length: 1x\r\n\r\n", std::nullopt},
        {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n", std::nullopt},
        {"HTTP/1.1 200 OK\r\n\r\n", std::nullopt},
    };
    for (const auto& [text, length] : cases) {
        size_t position = 0;
        HttpResponseReader reader(sourceOf(text, position, 4096));
        auto head = reader.readHead();
        ASSERT_TRUE(head.has_value()) << text;
        EXPECT_EQ(head->contentLength(), length) << text;
    }
}

}  // namespace
}  // namespace platform
