#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vm/core/CoreTestSupport.h"
#include "tests/vm/core/StringTestFixture.h"
#include "vm/core/OwnText.h"

namespace vexcore {
namespace {

using testing::CoreTest;
using testing::unitsOf;

// Each row's pieces appended in turn give the text the + operator gives, read back through every
// reading a string caches (integer, index, hash, equality), so no reading of a shorter text survives.
TEST_F(CoreTest, OwnTextGivesTheTextOfTheJoinedPieces) {
    const std::u16string wideUnit = u"\u0416";
    const std::u16string longRun(70000, u'r');
    struct Row {
        const char* name;
        std::vector<std::u16string> pieces;  // u"<null>" stands for a null piece
    };
    const Row rows[] = {
        {"nothing", {}},
        {"one piece", {u"alone"}},
        {"empty pieces", {u"", u"a", u"", u"b", u""}},
        {"digits", {u"1", u"2", u"3"}},
        {"8-bit pieces past several buffers", std::vector<std::u16string>(500, u"piece-")},
        {"a 16-bit piece in the middle", {u"ab", wideUnit, u"cd", u"ef"}},
        {"a 16-bit start", {wideUnit, u"x", u"y"}},
        {"null reads null", {u"a", u"<null>", u"b"}},
        {"a long piece", {u"head", longRun, u"tail"}},
        {"Latin-1 above 127", {u"\u00e9", u"\u00ff", u"z"}},
    };
    for (const Row& row : rows) {
        OwnText text(core());
        String* expected = core().emptyString();
        for (const std::u16string& piece : row.pieces) {
            String* string = piece == u"<null>" ? nullptr
                                                : String::createUTF16(&core(), piece.data(), static_cast<int32_t>(piece.size()));
            text.append(string);
            expected = core().concatStrings(expected, string);
        }
        String* joined = text.share();
        EXPECT_EQ(unitsOf(joined), unitsOf(expected)) << row.name;
        EXPECT_TRUE(joined->equals(expected)) << row.name;
        EXPECT_EQ(joined->hashCode(), expected->hashCode()) << row.name;
        EXPECT_EQ(joined->tableHash(), expected->tableHash()) << row.name;
        EXPECT_EQ(joined->getIntAtom(), expected->getIntAtom()) << row.name;
        EXPECT_FALSE(joined->isAppendable()) << row.name;
    }
}

// Strings the appends did not make are never grown: a first piece passed through as the text, even
// one with spare room after it, and every piece keep their own text; a shared text keeps its value
// while the appends go on.
TEST_F(CoreTest, OwnTextNeverChangesAStringItDidNotMakeOrHasShared) {
    String* roomy = String::createDynamic(&gc(), "first", 5, 0, false, 64);
    String* second = latin1("-second");
    OwnText text(core());
    text.append(roomy);
    text.append(second);
    text.append(second);
    EXPECT_EQ(unitsOf(roomy), u"first");
    EXPECT_EQ(unitsOf(second), u"-second");

    String* shared = text.share();
    EXPECT_EQ(unitsOf(shared), u"first-second-second");
    text.append(second);
    String* later = text.share();
    EXPECT_EQ(unitsOf(shared), u"first-second-second");
    EXPECT_EQ(unitsOf(later), u"first-second-second-second");
    // The shared text appended to elsewhere is an ordinary string.
    EXPECT_EQ(unitsOf(core().concatStrings(shared, second)), u"first-second-second-second");
    EXPECT_EQ(unitsOf(later), u"first-second-second-second");
}

}  // namespace
}  // namespace vexcore
