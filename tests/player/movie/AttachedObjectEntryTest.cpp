// An attached-object entry counts the handle of the timeline it targets: set twice to one movie it
// keeps one count, moved it gives the old handle back, and it outlives its movie.
#include <gtest/gtest.h>

#include <memory>

#include "base/containers/AttachedObjectEntry.h"
#include "player/movie/ScriptPlayer.h"
#include "tests/player/movie/MovieFixtures.h"

namespace lumio::testing {
namespace {

TEST(AttachedObjectEntryTest, EntriesCountTheHandlesOfTheirTimelines) {
    RecordingMovieHost host;
    auto first = std::make_unique<ScriptPlayer>(host, "a.lmv");
    auto second = std::make_unique<ScriptPlayer>(host, "b.lmv");
    AttachedObjectEntry entry;
    RefCountedBlock* a = entry.setTarget(*first);
    ASSERT_EQ(a, first->getHandle());
    EXPECT_EQ(a->count(), 2);  // the movie's and the entry's
    EXPECT_EQ(entry.setTarget(*first), a);
    EXPECT_EQ(a->count(), 2);

    // Another entry holds A's handle too; moving the first entry to B gives one count of A back.
    AttachedObjectEntry other;
    (void)other.setTarget(*first);
    EXPECT_EQ(a->count(), 3);
    RefCountedBlock* b = entry.setTarget(*second);
    EXPECT_EQ(b, second->getHandle());
    EXPECT_EQ(a->count(), 2);
    EXPECT_EQ(b->count(), 2);

    // A torn down: the other entry's handle names no movie; aiming it at B frees A's handle.
    first.reset();
    EXPECT_EQ(ScriptPlayer::fromHandle(*other.handle), nullptr);
    EXPECT_EQ(other.handle->count(), 1);
    EXPECT_EQ(other.setTarget(*second), b);
    EXPECT_EQ(b->count(), 3);
    b->release();
    b->release();
    EXPECT_EQ(b->count(), 1);
}

}  // namespace
}  // namespace lumio::testing
