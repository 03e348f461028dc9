/*
 * Checks how level names parse into numbers, where a variable path splits from its variable, and
 * how a path is cut into segments. The first two groups set caseSensitive and version4Code on the
 * fixture's runtime before the calls, because the parsers answer by those flags. The segment
 * walker takes no runtime and depends on its three constructor arguments alone.
 */
#include <string>

#include "player/legacy/LegacyLevelNames.h"
#include "player/legacy/LegacyPathSegments.h"
#include "tests/player/legacy/LegacyRuntimeFixture.h"

namespace lumio {
namespace {

class LegacyLevelNamesTest : public testing::LegacyRuntimeFixture {};

TEST_F(LegacyLevelNamesTest, LevelNumbersByPrefixAndMode) {
    runtime().caseSensitive = false;
    struct Case {
        const char* text;
        int32_t numberOnly;
        int32_t strict;
    };
    for (const Case& c : {
             // The modes differ on what follows the number: "_level2x" gives 2 with true and -1
             // with false, while a lone trailing slash or one fraction passes both. -1 stands for
             // no level, yet "_level-4" still returns its own negative number. Digits too large
             // for int32_t clamp to 2147483647.
             Case{"_level", 0, 0},
             Case{"_level3", 3, 3},
             Case{"_level3/", 3, 3},
             Case{"_level3/a", 3, -1},
             Case{"_level2x", 2, -1},
             Case{"_level-4", -4, -4},
             Case{"_level1.5", 1, 1},
             Case{"_level1.5.5", 1, -1},
             Case{"_lumio12", 12, 12},
             Case{"_LEVEL5", 5, 5},
             Case{"_level99999999999", 2147483647, 2147483647},
             Case{"level5", -1, -1},
             Case{"_root", -1, -1},
         }) {
        EXPECT_EQ(levelNumber(c.text, true, runtime()), c.numberOnly) << c.text;
        EXPECT_EQ(levelNumber(c.text, false, runtime()), c.strict) << c.text;
    }
    runtime().caseSensitive = true;
    EXPECT_EQ(levelNumber("_LEVEL5", true, runtime()), -1);

    std::string names;
    appendLevelName(names, 0);
    // 15999 is written as "_global" instead of a numbered level, and the calls append without
    // clearing the string.
    appendLevelName(names, 15999);
    appendLevelName(names, 12);
    EXPECT_EQ(names, "_level0_global_level12");
}

TEST_F(LegacyLevelNamesTest, VariableSeparatorsByVersion) {
    struct Case {
        const char* text;
        int32_t newer;      // offset of the separator, -1 for none
        int32_t version4;
    };
    for (const Case& c : {
             Case{"a.b:c", 3, 3},
             Case{"a:b.c", 3, 1},
             Case{"a.b.c", 3, -1},
             Case{"a/b.scroll", 3, 3},
             Case{"a.b.MAXSCROLL", 3, -1},
             Case{"plain", -1, -1},
         }) {
        // The 8-bit and the UTF-16 forms agree.
        runtime().version4Code = false;
        const char* separator = findVariableSeparator(runtime(), c.text);
        EXPECT_EQ(separator != nullptr ? separator - c.text : -1, c.newer) << c.text;
        EXPECT_EQ(findVariableSeparator16(runtime(), name(c.text)), c.newer) << c.text;
        runtime().version4Code = true;
        runtime().caseSensitive = true;
        separator = findVariableSeparator(runtime(), c.text);
        EXPECT_EQ(separator != nullptr ? separator - c.text : -1, c.version4) << c.text;
        EXPECT_EQ(findVariableSeparator16(runtime(), name(c.text)), c.version4) << c.text;
    }
    runtime().caseSensitive = false;
    const char* text = "a.b.MAXSCROLL";
    // version4Code is still true from the loop. The same text gave -1 there with caseSensitive on;
    // now the ending matches and the separator is the dot after the three characters "a.b".
    EXPECT_EQ(findVariableSeparator(runtime(), text), text + 3) << "the ending compares without case";
    EXPECT_EQ(findLastOfTwo('/', ':', "a/b:c/d"), std::string_view("a/b:c/d").data() + 5);
}

TEST(LegacyPathSegmentsTest, SegmentsEndAtSeparatorsAndDotSyntaxEndsAtTheFirstSlash) {
    struct Case {
        const char* path;
        bool dotSyntax;
        bool colonIsOrdinary;
        const char* expected;
    };
    for (const Case& c : {
             // Once the slash is passed, dots stop splitting: "a.b/c.d" gives a and b, then c.d
             // whole.
             Case{"a.b/c.d", true, false, "a|b|c.d|"},
             Case{"a..b.c", true, false, "a..b.c|"},
             Case{"../a.b", true, false, "..|a.b|"},
             Case{"a:b:/c", true, false, "a|b:|c|"},
             Case{":a", true, false, "a|"},
             Case{"a:b", false, true, "a:b|"},
             Case{"a.b", false, false, "a.b|"},
         }) {
        LegacyPathSegments segments(c.path, c.dotSyntax, c.colonIsOrdinary);
        std::string seen;
        std::string segment;
        while (segments.next(segment)) seen += segment + "|";
        EXPECT_EQ(seen, c.expected) << c.path;
    }
    // 130 characters leave three after the first full segment, so kMaxSegment is 127. The rest
    // comes back as a further segment and is not dropped.
    const std::string longPath(130, 'x');
    LegacyPathSegments longName(longPath, true, false);
    std::string segment;
    ASSERT_TRUE(longName.next(segment));
    EXPECT_EQ(segment.size(), LegacyPathSegments::kMaxSegment);
    ASSERT_TRUE(longName.next(segment));
    EXPECT_EQ(segment, "xxx");
}

}  // namespace
}  // namespace lumio
