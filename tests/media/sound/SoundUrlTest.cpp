// The url a redirected sound download reports: the final URL, with the requested query in place of its
// own, and an archive URL cut to its part before the "!".

#include <gtest/gtest.h>

#include "api/media/SoundObject.h"

namespace vexcore {
namespace {

TEST(RedirectedSoundUrl, KeepsTheRequestedQueryAndCutsArchiveUrls) {
    struct Case {
        const char* requested;
        const char* final;
        const char* expected;
    };
    const Case cases[] = {
        {"http://a.test/s.mp3", "http://b.test/t.mp3", "http://b.test/t.mp3"},
        {"http://a.test/s.mp3", "http://b.test/t.mp3?own=1", "http://b.test/t.mp3?own=1"},
        {"http://a.test/s.mp3?q=1&r=2", "http://b.test/t.mp3?own=1", "http://b.test/t.mp3?q=1&r=2"},
        {"http://a.test/s.mp3?q=1", "http://b.test/t.mp3", "http://b.test/t.mp3?q=1"},
        {"http://a.test/s.mp3", "x-archive:mhtml:http://b.test/page.mht!sound.mp3", "mhtml:http://b.test/page.mht"},
        {"http://a.test/s.mp3", "mhtml:http://b.test/page.mht", "mhtml:http://b.test/page.mht"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(redirectedSoundUrl(c.requested, c.final), c.expected) << c.requested << " -> " << c.final;
    }
}

}  // namespace
}  // namespace vexcore
