#include "base/text/RequestHeaders.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lumio {
namespace {

using Elements = std::vector<std::optional<std::string>>;

// The content type, then "\r\n" and "Name: value" for each further header.
std::string headerText(const RequestHeaderText& built) {
    std::string text = built.contentType;
    for (const RequestHeaderText::Header& header : built.headers) text += "\r\n" + header.name + ": " + header.value;
    return text;
}

TEST(RequestHeaders, BuildsTheHeaderText) {
    struct Case {
        const char* what;
        const char* contentType;
        Elements elements;
        std::string text;
        bool contentTypeSet;
    };
    const Case cases[] = {
        {"nothing", nullptr, {}, "application/x-www-form-urlencoded", false},
        {"content type argument", "text/plain", {}, "text/plain", true},
        // The third pair replaces the first one's value; its node keeps its place after X-B.
        {"repeated name", nullptr, {"X-A", "1", "X-B", "2", "x-a", "3"}, "application/x-www-form-urlencoded\r\nX-B: 2\r\nX-A: 3", false},
        {"content type header", nullptr, {"Content-Type", "text/xml"}, "text/xml", true},
        {"content type header wins", "text/plain", {"content-type", "text/xml", "X-A", "1"}, "text/xml\r\nX-A: 1", true},
        {"odd element ignored", nullptr, {"X-A", "1", "X-B"}, "application/x-www-form-urlencoded\r\nX-A: 1", false},
        {"value not a string", nullptr, {"X-A", std::nullopt, "X-B", "2"}, "application/x-www-form-urlencoded\r\nX-B: 2", false},
        {"empty name or value", nullptr, {"", "1", "X-B", ""}, "application/x-www-form-urlencoded", false},
        {"underscore sent as written", nullptr, {"X_Trace", "on"}, "application/x-www-form-urlencoded\r\nX_Trace: on", false},
        {"Secret is no Sec- header", nullptr, {"Secret", "s"}, "application/x-www-form-urlencoded\r\nSecret: s", false},
    };
    for (const Case& c : cases) {
        for (const bool strict : {false, true}) {
            const RequestHeaderText built = buildRequestHeaders(c.contentType, c.elements, strict, nullptr);
            EXPECT_FALSE(built.refused.has_value()) << c.what;
            EXPECT_EQ(headerText(built), c.text) << c.what;
            EXPECT_EQ(built.contentTypeSet, c.contentTypeSet) << c.what;
        }
    }
}

// Each refused or malformed entry: dropped without a script environment, else the build ends with
// the text the error quotes.
TEST(RequestHeaders, RefusesProtocolHeadersAndControlBytes) {
    struct Case {
        const char* what;
        const char* contentType;
        Elements elements;
        std::string quoted;
    };
    const Case cases[] = {
        {"Sec- prefix", nullptr, {"sec-fetch-mode", "cors"}, "sec-fetch-mode"},
        {"Sec- in capitals", nullptr, {"SEC-X", "1"}, "SEC-X"},
        {"listed name", nullptr, {"referer", "x"}, "referer"},
        {"the runtime's version header", nullptr, {"X-Lumio-Version", "1"}, "X-Lumio-Version"},
        {"listed after normalising", nullptr, {"Content_Length", "5"}, "Content_Length"},
        {"line feed in a value", nullptr, {"X-A", "a\nb"}, "a\nb"},
        {"byte above 126 in a value", nullptr, {"X-A", "caf\xC3\xA9"}, "caf\xC3\xA9"},
        {"space in a name", nullptr, {"X A", "1"}, "X A"},
        {"colon in a name", nullptr, {"X:A", "1"}, "X:A"},
        {"tab in the content type", "text/\tplain", {}, "text/\tplain"},
    };
    for (const Case& c : cases) {
        Elements withGood = c.elements;
        withGood.insert(withGood.begin(), {"X-Good", "yes"});
        const RequestHeaderText lenient = buildRequestHeaders(c.contentType, withGood, false, nullptr);
        EXPECT_EQ(headerText(lenient), "application/x-www-form-urlencoded\r\nX-Good: yes") << c.what;
        EXPECT_FALSE(lenient.contentTypeSet) << c.what;
        const RequestHeaderText strict = buildRequestHeaders(c.contentType, withGood, true, nullptr);
        EXPECT_EQ(strict.refused, c.quoted) << c.what;
        EXPECT_TRUE(headerText(strict).empty()) << c.what;
    }
}

TEST(RequestHeaders, EveryListedNameIsRefusedInAnyCase) {
    for (const char* name : {"Accept-Ranges", "Age", "Allow", "Allowed", "Connection", "Content-Length", "Content-Location",
                             "Content-Range", "ETag", "Host", "Last-Modified", "Location", "Max-Forwards",
                             "Proxy-Authenticate", "Proxy-Authorization", "Public", "Range", "Retry-After", "Server", "TE",
                             "Trailer", "Transfer-Encoding", "Upgrade", "URI", "Vary", "Via", "Warning", "WWW-Authenticate",
                             "Referer", "GET", "POST", "PUT", "DELETE", "OPTIONS", "TRACE", "x-lumio-version",
                             "Accept-Charset", "Accept-Encoding", "Date", "Expect", "Keep-Alive", "User-Agent", "CONNECT",
                             "Cookie", "HEAD", "Request-Range", "Proxy-Connection", "Origin", "If-Modified-Since"}) {
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(isRefusedRequestHeader(name)) << name;
        EXPECT_TRUE(isRefusedRequestHeader(lower)) << lower;
    }
    for (const char* name : {"Accept", "X-Custom", "Content-Type", "Se-", "Dates", "Hostname"}) {
        EXPECT_FALSE(isRefusedRequestHeader(name)) << name;
    }
}

// A request's own refusal check replaces the list; malformed names stay refused.
TEST(RequestHeaders, ARequestsOwnCheckAloneDecides) {
    struct RefusesX : RequestHeaderRefusal {
        mutable std::vector<std::string> asked;
        bool isRefused(std::string_view name) const override {
            asked.emplace_back(name);
            return name.starts_with("X-");
        }
    } check;
    const RequestHeaderText built =
        buildRequestHeaders(nullptr, Elements{"Referer", "r", "X_Drop", "1", "Bad Name", "2", "Keep", "3"}, false, &check);
    EXPECT_EQ(headerText(built), "application/x-www-form-urlencoded\r\nKeep: 3\r\nReferer: r");
    EXPECT_EQ(check.asked, (std::vector<std::string>{"Referer", "X-Drop", "Keep"}));
}

}  // namespace
}  // namespace lumio
