#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/gc/GC.h"
#include "tests/platform/gc/TestObjects.h"
#include "tests/vm/core/StringTestFixture.h"
#include "vm/core/String.h"

namespace vexcore {
namespace {

using pelgc::testing::isLive;
using testing::StringTest;

// An address kept where the conservative stack scan cannot see it.
class HiddenAddress {
public:
    explicit HiddenAddress(const void* address) : bits_(~reinterpret_cast<uintptr_t>(address)) {}
    [[nodiscard]] const void* get() const { return reinterpret_cast<const void*>(~bits_); }

private:
    uintptr_t bits_;
};

// A view of "master" inside a fresh dynamic string that nothing else refers to once this frame is gone.
[[gnu::noinline]] String* viewOfFreshMaster(StringContext* core) {
    String* master = String::createLatin1(core, "a master of some length");
    return master->substring(2, 8);
}

TEST_F(StringTest, ACollectionKeepsTheBlockALiveStringOwns) {
    String* dynamic = latin1("dynamic text");
    String* view = viewOfFreshMaster(core());
    const HiddenAddress buffer(dynamic->ownedBlock());
    const HiddenAddress master(view->master());

    gc().collect();
    EXPECT_TRUE(isLive(gc(), buffer.get())) << "a dynamic string marks its buffer";
    EXPECT_TRUE(isLive(gc(), master.get())) << "a dependent string marks its master";
    EXPECT_TRUE(isLive(gc(), view->master()->ownedBlock())) << "and the master its buffer";
    EXPECT_EQ(dynamic->latin1View(), "dynamic text");
    EXPECT_EQ(view->latin1View(), "master");
}

TEST_F(StringTest, AContextOnItsOwnKeepsItsSharedStringsThroughACollection) {
    // The fixture's context lives in memory the collector does not scan.
    const HiddenAddress empty(core()->emptyString());
    const HiddenAddress letter(core()->oneUnitString('q'));
    gc().collect();
    EXPECT_TRUE(isLive(gc(), empty.get()));
    EXPECT_TRUE(isLive(gc(), letter.get()));
    EXPECT_EQ(core()->oneUnitString('q')->latin1View(), "q");
}

TEST_F(StringTest, ADependentStringCountsItsMasterUntilItLetsGo) {
    String* master = latin1("the master text");
    EXPECT_EQ(master->count(), 0u);
    String* view = master->substring(4, 10);
    String* nested = view->substring(1, 3);
    EXPECT_EQ(nested->master(), master);
    EXPECT_EQ(master->count(), 2u) << "each view holds one reference";

    // In-place growth makes a view of the grown buffer's owner too.
    String* owner = roomy("ab", 10);
    String* grown = owner->appendChars("c", 1, 0);
    ASSERT_TRUE(grown->isDependent());
    EXPECT_EQ(owner->count(), 1u);

    view->makeDynamic();
    EXPECT_EQ(view->master(), nullptr);
    EXPECT_EQ(view->latin1View(), "master");
    EXPECT_EQ(master->count(), 1u);
    EXPECT_EQ(nested->latin1View(), "as") << "the other view keeps its master";
}

TEST_F(StringTest, AReapFreesAMasterOnlyWithItsLastView) {
    // The view stands for a string a heap object counts; its master is referred to by the view alone.
    String* view = viewOfFreshMaster(core());
    view->incrementRef();
    const HiddenAddress master(view->master());

    gc().reap(false);
    ASSERT_TRUE(isLive(gc(), master.get())) << "the view's counted reference keeps the master";
    EXPECT_EQ(view->latin1View(), "master");

    const HiddenAddress viewAddress(view);
    pelgc::RCObject::decrementRef(view);
    view = nullptr;
    gc().reap(false);
    EXPECT_FALSE(isLive(gc(), viewAddress.get()));
    EXPECT_FALSE(isLive(gc(), master.get())) << "the view's destructor gave its reference back";
}

// The collector's stress switch: collection work (reaps, mark slices, final marks) at every
// allocation, with the marking invariant checked after each final mark.
class StressedStringTest : public StringTest {
protected:
    pelgc::GCConfig config() const override {
        pelgc::GCConfig settings;
        settings.stress = true;
        settings.verifyMarking = true;
        return settings;
    }
};

// The kinds of string a decoder hands to appends, each made fresh so that only the returned
// pointer refers to it (and, for views, to their master).
enum class FreshKind { kDynamic8, kDependent8, kGrownInPlace8, kDynamic16, kDependent16 };

[[gnu::noinline]] String* freshString(StringContext* core, FreshKind kind) {
    switch (kind) {
        case FreshKind::kDynamic8: return String::createLatin1(core, "plain text");
        case FreshKind::kDependent8: return String::createLatin1(core, "[a view of this]")->substring(1, 15);
        case FreshKind::kGrownInPlace8: {
            String* grown = String::createLatin1(core, "grown")->append(String::createLatin1(core, " once"));
            return grown->append(String::createLatin1(core, " twice"));
        }
        case FreshKind::kDynamic16: return String::createUTF16(core, u"wide \u0101\u0102", 7, 1);
        case FreshKind::kDependent16: return String::createUTF16(core, u"<wide \u0103 view>", 13, 1)->substring(1, 12);
    }
    return nullptr;
}

std::u16string freshText(FreshKind kind) {
    switch (kind) {
        case FreshKind::kDynamic8: return u"plain text";
        case FreshKind::kDependent8: return u"a view of this";
        case FreshKind::kGrownInPlace8: return u"grown once twice";
        case FreshKind::kDynamic16: return u"wide \u0101\u0102";
        case FreshKind::kDependent16: return u"wide \u0103 view";
    }
    return {};
}

TEST_F(StressedStringTest, AppendsKeepTheirStringsThroughTheCollectionsTheirAllocationsRun) {
    constexpr FreshKind kKinds[] = {FreshKind::kDynamic8, FreshKind::kDependent8, FreshKind::kGrownInPlace8,
                                    FreshKind::kDynamic16, FreshKind::kDependent16};
    for (FreshKind baseKind : kKinds) {
        for (FreshKind pieceKind : kKinds) {
            SCOPED_TRACE(::testing::Message()
                         << "base " << static_cast<int>(baseKind) << ", piece " << static_cast<int>(pieceKind));
            // One string piece between two runs of units that belong to no string.
            String* base = freshString(core(), baseKind);
            String* source = freshString(core(), pieceKind);
            const String::Piece pieces[] = {{"<", 1, 0, nullptr},
                                            {source->textAddress(), source->length(), source->width(), source},
                                            {">", 1, 0, nullptr}};
            String* joined = base->appendPieces(pieces, 3);
            const std::u16string expected = freshText(baseKind) + u"<" + freshText(pieceKind) + u">";
            EXPECT_EQ(unitsOf(joined), expected);
            // The result outlives its sources.
            String* twice = joined->append(freshString(core(), pieceKind));
            gc().collect();
            EXPECT_EQ(unitsOf(twice), expected + freshText(pieceKind));
        }
    }
}

}  // namespace
}  // namespace vexcore
