#include "vm/core/RegexCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vm/core/CoreTestSupport.h"
#include "vm/builtins/CompiledRegExp.h"
#include "vm/builtins/RegExpFlags.h"

namespace vexcore {
namespace {

// Quiet: every collection empties the cache, and the test keeps its strings where only counts see them.
class RegexCacheTest : public testing::QuietCoreTest {
protected:
    // Looks a pair up and fills it on a miss, as the RegExp class does.
    bool use(String* pattern, String* options) {
        const RegexCache::Result result = core().regexCacheLookup(pattern, options);
        if (!result.hit) RegexCache::fill(*result.entry, pattern, options, nullptr);
        return result.hit;
    }
    // Distinct strings, each with a counted reference (as a script object holding it would have),
    // so that the cache's releases never free them.
    std::vector<String*> distinctPatterns(int count) {
        std::vector<String*> patterns;
        for (int i = 0; i < count; ++i) {
            patterns.push_back(latin1("p" + std::to_string(i)));
            patterns.back()->incrementRef();
        }
        return patterns;
    }
};

TEST_F(RegexCacheTest, HitsByIdentityAndEvictsTheLeastRecent) {
    String* options = distinctPatterns(1)[0];
    const auto patterns = distinctPatterns(6);
    EXPECT_FALSE(use(patterns[0], options));
    EXPECT_TRUE(use(patterns[0], options));
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(use(patterns[i], options));
    // patterns[0] is the least recent now.
    EXPECT_TRUE(core().regexCacheContains(patterns[0], options));
    EXPECT_FALSE(use(patterns[4], options));
    EXPECT_FALSE(core().regexCacheContains(patterns[0], options));
    EXPECT_TRUE(core().regexCacheContains(patterns[4], options));
    EXPECT_FALSE(core().regexCacheContains(patterns[4], patterns[5]));
    // Equal text in another string is another key.
    EXPECT_TRUE(use(patterns[4], options));
    EXPECT_FALSE(use(latin1("p4"), options));
}

TEST_F(RegexCacheTest, StaysOnForTheFirstThousandLookupsThenTurnsItselfOff) {
    String* options = core().emptyString();
    const auto patterns = distinctPatterns(1200);
    for (int i = 0; i < 1000; ++i) (void)use(patterns[i], options);
    EXPECT_FALSE(core().regexCache().isDisabled());
    EXPECT_EQ(core().regexCache().lookupCount(), 1000);
    for (int i = 1000; i < 1003; ++i) (void)use(patterns[i], options);
    EXPECT_TRUE(core().regexCache().isDisabled());
    // Disabled: every lookup misses on the first entry.
    EXPECT_FALSE(use(patterns[5], options));
    EXPECT_FALSE(use(patterns[5], options));
    // The presweep empties the cache and turns it back on.
    core().presweep();
    EXPECT_FALSE(core().regexCache().isDisabled());
    EXPECT_FALSE(use(patterns[5], options));
    EXPECT_TRUE(use(patterns[5], options));
}

TEST_F(RegexCacheTest, ReusedPatternsKeepTheCacheOn) {
    String* options = core().emptyString();
    const auto patterns = distinctPatterns(8);
    // Every pattern is used twice before it is evicted.
    for (int round = 0; round < 200; ++round) {
        for (String* pattern : patterns) {
            EXPECT_FALSE(use(pattern, options));
            EXPECT_TRUE(use(pattern, options));
        }
    }
    EXPECT_GT(core().regexCache().lookupCount(), 3000);
    EXPECT_FALSE(core().regexCache().isDisabled());
}

TEST_F(RegexCacheTest, CompiledHolderOwnsItsPattern) {
    auto* holder = CompiledRegExp::compileUncached(core(), nullptr, latin1("a+b"), RegExpFlags{});
    EXPECT_TRUE(holder->pattern().matchesAnywhere("xxaab"));
    EXPECT_FALSE(holder->pattern().matchesAnywhere("ba"));
    delete holder;
}

}  // namespace
}  // namespace vexcore
