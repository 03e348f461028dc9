/*
 * Feeds a base clip, a text and a set of rules to Path::normalize and compares the result with the
 * canonical name: a level, the clip names after slashes, then a colon and the variable. One table
 * runs slash and dot syntax through the same check; a second test goes past the number of
 * components a path can keep.
 */
#include "player/legacy/LegacyVariablePath.h"

#include <gtest/gtest.h>

#include <string>

namespace lumio {
namespace {

using Path = LegacyVariablePath;

TEST(LegacyVariablePathTest, BothSyntaxesGiveOneCanonicalName) {
    const Path::Base root{0, {}};
    const Path::Base clipA{0, {"a"}};
    // As a prefix this is _level3/a/b; an empty text adds nothing to it, so b becomes the variable
    // in _level3/a:b.
    const Path::Base deep{3, {"a", "b"}};
    const Path::Rules names;  // a case-insensitive movie of LMV 6
    // The three flags turn on dot syntax, the _global name and case-sensitive level names, in that
    // order.
    const Path::Rules caseSensitive{true, true, true};
    const Path::Rules legacyRules{false, false, false};
    const Path::Rules beforeGlobal{true, false, false};
    // A component takes at most 127 characters, so this text splits into a clip name of 127 and a
    // variable of 73.
    const std::string long200(200, 'n');
    struct Case {
        const Path::Base& base;
        std::string text;
        const Path::Rules& rules;
        std::string path;
    } cases[] = {
        {root, "/a/b:c", names, "_level0/a/b:c"},
        {root, "_root.a.b.c", names, "_level0/a/b:c"},
        {clipA, "../x", names, "_level0:x"},
        {clipA, "_parent.x", names, "_level0:x"},
        {deep, "_level2/a:v", names, "_level2/a:v"},
        {deep, "_LEVEL2/A:v", names, "_level2/A:v"},
        {deep, "_ROOT.q", names, "_level3:q"},
        {deep, "_ROOT.q", caseSensitive, "_level3/a/b/_ROOT:q"},
        {deep, "_lumio7.v", names, "_level7:v"},
        {deep, "x/_level2:v", names, "_level3/a/b/x/_level2:v"},  // a level name only leads
        {root, "_global.v", names, "_global:v"},
        {root, "_global.v", beforeGlobal, "_level0/_global:v"},
        {root, "/a/b/", names, "_level0/a:b"},
        {clipA, "../../../../x", names, "_level0:x"},
        {deep, "/", names, "_level3"},
        {deep, "", names, "_level3/a:b"},
        {clipA, "b.c", names, "_level0/a/b:c"},
        {clipA, "b.c", legacyRules, "_level0/a:b.c"},  // no dot syntax under legacy rules
        {clipA, "_parent:x", legacyRules, "_level0/a/_parent:x"},
        {clipA, "/b.c:v", names, "_level0/b.c:v"},  // absolute paths are slash syntax
        {root, ":v", names, "_level0:v"},
        {root, "a:/b", names, "_level0/a::b"},  // ":" before "/" is an ordinary character
        {root, "a..b.c", names, "_level0:a..b.c"},
        {root, long200, names, "_level0/" + long200.substr(0, 127) + ":" + long200.substr(127)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Path::normalize(c.base, c.text, c.rules), c.path) << '"' << c.text << '"';
    }
}

TEST(LegacyVariablePathTest, AtMost256ComponentsAreKept) {
    std::string text;
    for (int i = 0; i < 300; ++i) text += "c" + std::to_string(i) + "/";
    const std::string path = Path::normalize({}, text, {});
    // Slashes stand before c0 to c254, which makes 255, and c255 follows the colon; c256 to c299
    // are dropped.
    EXPECT_EQ(std::count(path.begin(), path.end(), '/'), 255);
    EXPECT_TRUE(path.ends_with(":c255")) << path.substr(path.size() - 10);
}

}  // namespace
}  // namespace lumio
