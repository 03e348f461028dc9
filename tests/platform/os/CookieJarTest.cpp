/*
 * Stores Set-Cookie fields in a jar as if servers had answered with them, then compares the Cookie
 * header the jar builds for a later request. A target of host, path and secure flag describes both
 * the answering server and the request. The time is passed to each call, so expiry is tested by
 * moving a number and not by waiting. Further tests cover the limit per domain, control bytes and
 * the parsing of dates.
 */
#include "platform/os/CookieJar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

constexpr int64_t kNow = 1'800'000'000;  // 2027-01-15 08:00:00 UTC

// Answers set cookies, then one request asks which it sends: a table of the host, path, secure and
// expiry rules, and of what a server may not set.
TEST(CookieJarTest, RequestsSendTheCookiesThatApply) {
    struct Set {
        const char* host;
        const char* path;
        bool secure;
        // Null stands for the overlong field, which is built at run time from the jar's limit.
        const char* field;
    };
    struct Case {
        const char* name;
        // Stored in this order, all at the same time.
        std::vector<Set> sets;
        CookieTarget request;
        // The whole header value, order included; empty when no cookie applies.
        const char* sent;
    };
    // Some rows need tracing. In "path order, then age" b comes first for its longer path /d, and
    // a precedes c because it was stored earlier. In "replaced in place" a=3 keeps the position of
    // a=1, ahead of b. In "http keeps a secure cookie" the plain answers can neither shadow s=1
    // with s=2 nor remove it with Max-Age=0, while t=3, whose name is free, is kept. The default
    // path of /docs/page is /docs, which covers /docs/other but not /docsx, since a match must end
    // at a slash.
    const Case cases[] = {
        {"host only", {{"a.example.org", "/", false, "id=1"}}, {"a.example.org", "/x", false}, "id=1"},
        {"host only, not a sub-host", {{"example.org", "/", false, "id=1"}}, {"a.example.org", "/", false}, ""},
        {"parent domain", {{"a.example.org", "/", false, "id=1; Domain=.Example.org"}}, {"b.example.org", "/", false}, "id=1"},
        {"a foreign domain is refused", {{"a.example.org", "/", false, "id=1; Domain=other.org"}}, {"other.org", "/", false}, ""},
        {"a single label is refused", {{"a.example.org", "/", false, "id=1; Domain=org"}}, {"b.org", "/", false}, ""},
        {"a public suffix is refused", {{"www.example.co.uk", "/", false, "id=1; Domain=co.uk"}}, {"other.co.uk", "/", false}, ""},
        {"a hosting suffix is refused", {{"a.github.io", "/", false, "id=1; Domain=github.io"}}, {"b.github.io", "/", false}, ""},
        {"a top-level domain is refused", {{"www.example.com", "/", false, "id=1; Domain=com"}}, {"other.com", "/", false}, ""},
        {"a domain with a final dot is refused", {{"example.com.", "/", false, "id=1; Domain=com."}}, {"other.com.", "/", false}, ""},
        {"a suffix that is the host sets for the host", {{"github.io", "/", false, "id=1; Domain=github.io"}},
         {"github.io", "/", false}, "id=1"},
        {"a suffix that is the host, not its sub-hosts", {{"github.io", "/", false, "id=1; Domain=github.io"}},
         {"b.github.io", "/", false}, ""},
        {"an address sets for itself", {{"127.0.0.1", "/", false, "id=1; Domain=0.0.1"}}, {"127.0.0.1", "/", false}, ""},
        {"an address", {{"127.0.0.1", "/", false, "id=1"}}, {"127.0.0.1", "/", false}, "id=1"},
        {"default path", {{"h.org", "/docs/page", false, "id=1"}}, {"h.org", "/docs/other", false}, "id=1"},
        {"outside the default path", {{"h.org", "/docs/page", false, "id=1"}}, {"h.org", "/docsx", false}, ""},
        {"path order, then age", {{"h.org", "/", false, "a=1"}, {"h.org", "/", false, "b=2; Path=/d"},
                                   {"h.org", "/", false, "c=3"}}, {"h.org", "/d/e", false}, "b=2; a=1; c=3"},
        {"replaced in place", {{"h.org", "/", false, "a=1"}, {"h.org", "/", false, "b=2"}, {"h.org", "/", false, "a=3"}},
         {"h.org", "/", false}, "a=3; b=2"},
        {"secure over https only", {{"h.org", "/", true, "s=1; Secure"}}, {"h.org", "/", false}, ""},
        {"secure sent over https", {{"h.org", "/", true, "s=1; Secure"}}, {"h.org", "/", true}, "s=1"},
        {"secure not set over http", {{"h.org", "/", false, "s=1; Secure"}}, {"h.org", "/", true}, ""},
        {"http keeps a secure cookie", {{"h.org", "/", true, "s=1; Secure; Path=/d"}, {"h.org", "/", false, "s=2"},
                                         {"h.org", "/", false, "s=; Path=/d; Max-Age=0"}, {"h.org", "/", false, "t=3"}},
         {"h.org", "/d", true}, "s=1; t=3"},
        {"http keeps a secure cookie of a sub-host", {{"a.example.org", "/", true, "s=1; Secure"},
                                                     {"b.example.org", "/", false, "s=2; Domain=example.org"}},
         {"a.example.org", "/", true}, "s=1"},
        {"max-age kept", {{"h.org", "/", false, "a=1; Max-Age=60"}}, {"h.org", "/", false}, "a=1"},
        {"max-age zero removes", {{"h.org", "/", false, "a=1"}, {"h.org", "/", false, "a=2; Max-Age=0"}},
         {"h.org", "/", false}, ""},
        {"max-age past 64 bits", {{"h.org", "/", false, "a=1; Max-Age=99999999999999999999999"}}, {"h.org", "/", false}, "a=1"},
        {"max-age wins over expires", {{"h.org", "/", false, "a=1; Expires=Thu, 01 Jan 1970 00:00:00 GMT; Max-Age=9"}},
         {"h.org", "/", false}, "a=1"},
        {"expired date removes", {{"h.org", "/", false, "a=1"}, {"h.org", "/", false, "a=1; Expires=Wed, 09 Jun 2021 10:18:14 GMT"}},
         {"h.org", "/", false}, ""},
        {"a bad date is no date", {{"h.org", "/", false, "a=1; Expires=someday"}}, {"h.org", "/", false}, "a=1"},
        {"no name", {{"h.org", "/", false, "=1"}, {"h.org", "/", false, "novalue"}}, {"h.org", "/", false}, ""},
        {"spaces trimmed", {{"h.org", "/", false, "  a = 1 ;Path = / "}}, {"h.org", "/", false}, "a=1"},
        {"too long a field", {{"h.org", "/", false, nullptr}}, {"h.org", "/", false}, ""},
    };
    // Two bytes over the limit, because "a=" counts as well.
    const std::string tooLong = "a=" + std::string(CookieJar::kMaxFieldBytes, 'x');
    for (const Case& test : cases) {
        // A new jar for each row, so no cookie carries over from the row before.
        CookieJar jar;
        for (const Set& set : test.sets) {
            // Since the time is the same for each answer, the age order in the table rests on the
            // order of these calls, not on the clock.
            jar.store({set.host, set.path, set.secure}, set.field != nullptr ? set.field : tooLong, kNow);
        }
        EXPECT_EQ(jar.cookieHeader(test.request, kNow), test.sent) << test.name;
    }
}

TEST(CookieJarTest, CookiesExpireWithTime) {
    CookieJar jar;
    jar.store({"h.org", "/", false}, "a=1; Max-Age=10", kNow);
    jar.store({"h.org", "/", false}, "b=2; Expires=Fri, 15 Jan 2027 08:00:20 GMT", kNow);
    // Max-Age=10 still holds at second 9 and has ended at second 10: the moment of expiry itself
    // no longer counts. The date given for b is kNow + 20, and it is gone at exactly that second.
    EXPECT_EQ(jar.cookieHeader({"h.org", "/", false}, kNow + 9), "a=1; b=2");
    EXPECT_EQ(jar.cookieHeader({"h.org", "/", false}, kNow + 10), "b=2");
    EXPECT_EQ(jar.cookieHeader({"h.org", "/", false}, kNow + 20), "");
}

// A server cannot make the jar grow without bound: a domain keeps its newest cookies.
TEST(CookieJarTest, ADomainKeepsItsNewestCookies) {
    CookieJar jar;
    // The <= stores one cookie more than the limit, so exactly one, the oldest, has to go.
    for (std::size_t index = 0; index <= CookieJar::kMaxPerDomain; ++index) {
        jar.store({"h.org", "/", false}, "c" + std::to_string(index) + "=v", kNow);
    }
    const std::string sent = jar.cookieHeader({"h.org", "/", false}, kNow);
    EXPECT_EQ(sent.find("c0="), std::string::npos);
    // "c50=v" is five characters long, so this places the newest cookie at the very end. The
    // literal 50 fits a limit of 50 and has to change along with kMaxPerDomain.
    EXPECT_EQ(sent.rfind("c50=v"), sent.size() - 5);
    // The values hold no equals sign, so counting the signs counts the cookies.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), '='), static_cast<std::ptrdiff_t>(CookieJar::kMaxPerDomain));
}

// Expired cookies take no room: a domain's live cookies stay when new ones come after the others expire.
TEST(CookieJarTest, ExpiredCookiesLeaveRoom) {
    CookieJar jar;
    jar.store({"h.org", "/", false}, "keep=1", kNow);
    // Starting at 1 leaves a place for keep, so the domain is exactly full after the loop.
    for (std::size_t index = 1; index < CookieJar::kMaxPerDomain; ++index) {
        jar.store({"h.org", "/", false}, "c" + std::to_string(index) + "=v; Max-Age=10", kNow);
    }
    // Ten seconds after the others expired. If they still took up room, this cookie would push out
    // keep, the oldest one.
    jar.store({"h.org", "/", false}, "new=2", kNow + 20);
    EXPECT_EQ(jar.cookieHeader({"h.org", "/", false}, kNow + 20), "keep=1; new=2");
}

// A field holding a control byte anywhere (tab aside) is dropped whole: sent on, it would end the
// request's header line early or make the request fail.
TEST(CookieJarTest, ControlBytesDropTheField) {
    for (const char control : {'\r', '\n', '\0', '\x01', '\x1f', '\x7f'}) {
        // Built with a count, so that the zero byte is held as a character and does not end the
        // string.
        const std::string byte(1, control);
        // The byte stands in the middle of a value, in the name, in an attribute and at the very
        // end, where a parser that trimmed or cut the field could let it through.
        for (const std::string& field : {"a=b" + byte + "Transfer-Encoding: chunked; Domain=example.com",
                                         "a" + byte + "=b", "a=b; Path=/" + byte, "a=" + byte}) {
            CookieJar jar;
            jar.store({"evil.example.com", "/", false}, field, kNow);
            // Two hosts are asked because the first field names the parent domain and would show
            // up here, while the others name none and could show up only at the host that set
            // them.
            EXPECT_EQ(jar.cookieHeader({"www.example.com", "/", false}, kNow), "") << static_cast<int>(control);
            EXPECT_EQ(jar.cookieHeader({"evil.example.com", "/", false}, kNow), "") << static_cast<int>(control);
        }
    }
    CookieJar jar;
    // A tab inside the value is kept and sent on as it is.
    jar.store({"h.org", "/", false}, "a=b\tc", kNow);
    EXPECT_EQ(jar.cookieHeader({"h.org", "/", false}, kNow), "a=b\tc");
}

TEST(CookieJarTest, DatesInTheirLenientForms) {
    struct Case {
        const char* text;
        // Empty for text that is no date, which differs from 0, the valid time of 1 January 1970.
        std::optional<int64_t> time;
    };
    // The first four rows write the same moment in different ways: the weekday, the zone and the
    // case of the month do not matter. Two-digit years are placed in a century, 21 in 2021 and 70
    // in 1970. Refused are a day the month lacks, hour 24, a missing time, the year 1600 and empty
    // text.
    const Case cases[] = {
        {"Wed, 09 Jun 2021 10:18:14 GMT", 1623233894},
        {"Wednesday, 09-Jun-21 10:18:14 GMT", 1623233894},
        {"Wed Jun  9 10:18:14 2021", 1623233894},
        {"9 jun 2021 10:18:14", 1623233894},
        {"Thu, 01 Jan 70 00:00:00 GMT", 0},
        {"Sat, 01 Jan 2000 00:00:00 GMT", 946684800},
        {"Sun, 31 Feb 2021 00:00:00 GMT", std::nullopt},
        {"Wed, 09 Jun 2021 24:00:00 GMT", std::nullopt},
        {"Wed, 09 Jun 2021 GMT", std::nullopt},
        {"Wed, 09 Jun 1600 10:18:14 GMT", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& test : cases) EXPECT_EQ(parseCookieDate(test.text), test.time) << test.text;
}

}  // namespace
}  // namespace platform
