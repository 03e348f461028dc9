#include "net/url/UrlText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lumio {
namespace {

TEST(UrlTextTest, RemoveDotSegments) {
    const struct {
        std::string text;
        std::optional<std::string> result;  // none: refused
    } cases[] = {
        {"http://h/a/b/../c", "http://h/a/c"},
        {"http://h/a/%2e%2E/c", "http://h/c"},
        {"http://h/a/.%2e/c?x/../y", "http://h/c?x/../y"},
        {"http://h/a/./c", "http://h/a/./c"},
        {"http://h/a/.../c", "http://h/a/.../c"},
        {"http://h/../x", std::nullopt},
        {"no-scheme/../x", std::nullopt},
        {"http://h/" + std::string(97, '/'), "http://h/" + std::string(97, '/')},
        {"http://h" + std::string(99, '/'), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<std::string> result = removeDotSegments(c.text);
        EXPECT_EQ(result, c.result);
    }
}

// Every spelling of a climb: dots as '.', %2e, %2E, %u002e, %C0%AE; separators as '/', '\\', %2f, %5c.
TEST(UrlTextTest, ParentTraversalInEverySpelling) {
    const struct {
        const char* text;
        bool loose, strict;
    } cases[] = {
        {"http://h/a/%2e%2e/../x", false, true},
        {"http://h/../../x", true, true},
        {"http://h/a/b", false, false},
        {"a/../../x", true, true},
        {"a/b/%2E%2E/%2e./.%2E/x", true, true},
        {"a/b/c/%u002e%u002E/x", false, true},
        {"a/%c0%ae%C0%AE/x", true, true},
        {"a\\..\\x", true, true},
        {"a%2f..%2fx", true, true},
        {"a%5C..%5cx", true, true},
        {"a/b/c/.../x", false, false},
        {"a/b/./x", false, false},
        {"a?/../../x", true, false},
        {"..", true, true},
        {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(hasParentTraversal(c.text, false), c.loose);
        EXPECT_EQ(hasParentTraversal(c.text, true), c.strict);
    }
}

TEST(UrlTextTest, ComparableFilePaths) {
    const std::pair<const char*, const char*> cases[] = {
        {"FILE:///Dir//Sub\\x.lmv?q#f", "file:///Dir/Sub/x.lmv"},
        {"file:////srv/a", "file:////srv/a"},
        {"C:\\Dir\\\\x?q", "C:\\Dir\\\\x"},
        {"\\\\srv\\\\share%2f%2Fx", "\\\\srv\\share/x"},
        {"HTTP://h//a%5c%5Cb", "http://h/a\\b"},
        {"rel//x", "rel/x"},
    };
    for (const auto& [text, comparable] : cases) EXPECT_EQ(comparableFilePath(text), comparable) << text;
}

TEST(UrlTextTest, LocalPathsOfUrls) {
    const struct {
        const char* text;
        bool lower;
        bool decode;
        std::optional<std::string> path;
    } cases[] = {
        {"file:///Dir/My%20Movie.lmv", false, true, "/Dir/My Movie.lmv"},
        {"file:///Dir/My%20Movie.lmv", false, false, "/Dir/My%20Movie.lmv"},
        {"FILE://host/Dir/X.lmv", true, true, "/dir/x.lmv"},
        {"file:///Dir/", false, true, "/Dir"},
        // The root keeps its only '/'.
        {"file:///", false, true, "/"},
        {"file:///srv/..", false, true, "/"},
        {"/", false, true, "/"},
        {"file:///d/100%.lmv", false, true, "/d/100%.lmv"},
        {"file:///d/./a/../b.lmv", false, true, "/d/b.lmv"},
        {"/plain/Path", true, true, "/plain/path"},
        {"", false, true, std::nullopt},
        {"file://host", false, true, std::nullopt},
        {"http://host/a.lmv", false, true, std::nullopt},
        // Nothing may name another file than the one it shows.
        {"file:///d/evil.url%00.png", false, true, std::nullopt},
        {"file:///..%2F..%2Fetc/passwd", false, true, std::nullopt},
        {"file:///d/%2E%2E/%2e%2e/x", false, true, std::nullopt},
        {"../outside", false, true, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(urlToLocalPath(c.text, c.lower, c.decode), c.path) << c.text;
}

TEST(UrlTextTest, SmallOperations) {
    EXPECT_TRUE(hasHighBitBeforeQuery("http://h/\xC3\xA4"));
    EXPECT_FALSE(hasHighBitBeforeQuery("http://h/?\xC3\xA4"));
    EXPECT_EQ(escapeSpacesInURL(" \t http://h/a b c \r\n"), "http://h/a%20b%20c");
    EXPECT_EQ(decodeDotAndSlashEscapes("a%2E%2e%2F%2fb%41"), "a..//b%41");
}

}  // namespace
}  // namespace lumio
