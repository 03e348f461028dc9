/*
 * Runs tables of cases through three helpers that work on a UrlRequestBody: one settles its method
 * before sending, one rewrites it for a redirect status, and one judges whether a redirect needs a
 * recheck. The first two change the request in place, so each row builds a fresh one. The checks
 * are EXPECTs that print the row's inputs, so a failing row is named and the later rows still run.
 */
#include <gtest/gtest.h>

#include "api/net/UrlRequestBody.h"

namespace lumio {
namespace {

TEST(UrlRequestBodyTest, SettlesTheMethodFromTheOneAskedFor) {
    struct Case {
        const char* asked;
        bool binary;
        const char* method;
        bool keepsBody;
    };
    // An empty method goes by the binary flag, while a named one wins over it and is raised to
    // upper case: "get" with binary set gives GET and loses the three bytes. HEAD and DELETE keep
    // theirs.
    const Case cases[] = {
        {"", false, "GET", false},      {"", true, "POST", true},       {"get", true, "GET", false},
        {"GET", false, "GET", false},   {"post", false, "POST", true},  {"POST", true, "POST", true},
        {"PUT", false, "PUT", true},    {"DELETE", false, "DELETE", true}, {"HEAD", false, "HEAD", true},
    };
    for (const Case& test : cases) {
        UrlRequestBody request;
        request.bytes = {1, 2, 3};
        settleRequestMethod(request, test.asked, test.binary);
        EXPECT_EQ(request.method, test.method) << test.asked << " " << test.binary;
        EXPECT_EQ(request.bytes.empty(), !test.keepsBody) << test.asked << " " << test.binary;
    }
}

TEST(UrlRequestBodyTest, FollowsRedirectsAsTheMethodAllows) {
    struct Case {
        const char* method;
        int32_t status;
        bool follows;
        const char* after;
        bool keepsBody;
    };
    // The body is dropped when a POST turns into a GET, not for being a GET: GET on 307 keeps its
    // byte. A refused redirect leaves method and body untouched.
    const Case cases[] = {
        {"POST", 302, true, "GET", false},  {"POST", 301, true, "GET", false}, {"POST", 303, true, "GET", false},
        {"POST", 307, false, "POST", true}, {"GET", 307, true, "GET", true},   {"HEAD", 302, true, "HEAD", true},
        {"PUT", 302, false, "PUT", true},   {"DELETE", 307, false, "DELETE", true},
    };
    for (const Case& test : cases) {
        UrlRequestBody request;
        request.method = test.method;
        request.bytes = {7};
        request.contentType = "text/plain";
        EXPECT_EQ(followRedirect(request, test.status), test.follows) << test.method << " " << test.status;
        EXPECT_EQ(request.method, test.after) << test.method << " " << test.status;
        EXPECT_EQ(request.bytes.empty(), !test.keepsBody) << test.method << " " << test.status;
    }
}

TEST(UrlRequestBodyTest, RedirectsOutOfTheDomainWithHeaderFieldsNeedARecheck) {
    struct Case {
        const char* headers;
        bool trusted;
        const char* to;
        bool follows;
    };
    // Only header fields, an untrusted requester and a foreign host together call for a recheck;
    // another port or a subdomain of site.test does not.
    const Case cases[] = {
        {"", false, "http://elsewhere.test/b", true},
        {"X-Test: 1", true, "http://elsewhere.test/b", true},
        {"X-Test: 1", false, "http://site.test/other", true},
        {"X-Test: 1", false, "http://elsewhere.test/b", false},
        {"X-Test: 1", false, "http://site.test:8080/b", true},
        {"X-Test: 1", false, "http://sub.site.test/b", true},
    };
    for (const Case& test : cases) {
        UrlRequestBody request;
        request.headers = test.headers;
        request.trustedRequester = test.trusted;
        EXPECT_EQ(mayRedirectWithoutRecheck(request, "http://site.test/a", test.to), test.follows)
            << test.headers << " " << test.trusted << " " << test.to;
    }
}

}  // namespace
}  // namespace lumio
