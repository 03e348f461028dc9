#include "platform/os/HttpBasicChallenge.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

// The realm of the Basic challenge among an answer's fields, or none: schemes in any case, beside
// other schemes in one field or in fields of their own, quoted realms with escapes, plain tokens.
TEST(HttpBasicChallengeTest, TheBasicChallengesRealmIsFound) {
    struct Row {
        std::vector<std::string> fields;
        std::optional<std::string> realm;
    };
    const Row rows[] = {
        {{"Basic realm=\"fixtures\""}, "fixtures"},
        {{"basic REALM = \"a \\\"quoted\\\" \\\\ realm\""}, "a \"quoted\" \\ realm"},
        {{"Basic realm=plain, charset=\"UTF-8\""}, "plain"},
        {{"Basic"}, ""},
        {{"Digest realm=\"d\", nonce=\"n\", Basic realm=\"b\""}, "b"},
        {{"Digest realm=\"d\"", "Basic realm=\"second\""}, "second"},
        {{"Basic realm=\"open"}, "open"},
        {{"Digest realm=\"Basic\""}, std::nullopt},
        // Commas inside quoted strings, escaped quotes among them, split no challenge.
        {{"Digest realm=\"a, Basic b\", nonce=\"n\""}, std::nullopt},
        {{"Digest realm=\"a \\\", Basic b\", nonce=\"n\""}, std::nullopt},
        {{"Digest realm=\"a, b\", Basic realm=\"after\""}, "after"},
        {{"Digest realm=\"a \\\\\", Basic realm=\"after\""}, "after"},
        {{"Basically realm=\"no\""}, std::nullopt},
        {{"Bearer"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Row& row : rows) {
        HttpResponseReader::Response head;
        head.status = 401;
        head.headers.emplace_back("Content-Length", "0");
        for (const std::string& field : row.fields) head.headers.emplace_back("www-authenticate", field);
        EXPECT_EQ(basicChallengeRealm(head), row.realm) << (row.fields.empty() ? "" : row.fields.back());
    }
}

// The login's field, its pair encoded as python3's base64 module encodes it; logins that could not
// be sent, or would break the request's lines, give none.
TEST(HttpBasicChallengeTest, LoginsBecomeAuthorizationFields) {
    EXPECT_EQ(basicAuthorizationField("user", "right"), "Authorization: Basic dXNlcjpyaWdodA==\n");
    EXPECT_EQ(basicAuthorizationField("\xc3\xa9", "p w\t"), "Authorization: Basic w6k6cCB3CQ==\n");
    EXPECT_EQ(basicAuthorizationField("", ""), "Authorization: Basic Og==\n");
    EXPECT_EQ(basicAuthorizationField("us:er", "x"), std::nullopt);
    EXPECT_EQ(basicAuthorizationField("user", "a\r\nX-Injected: 1"), std::nullopt);
    EXPECT_EQ(basicAuthorizationField("us\ner", "x"), std::nullopt);
    EXPECT_EQ(basicAuthorizationField("user", std::string_view("a\0b", 3)), std::nullopt);
}

}  // namespace
}  // namespace platform
