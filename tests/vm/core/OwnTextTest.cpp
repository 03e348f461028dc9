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
        OwnText text(core(), core().emptyString());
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
    OwnText text(core(), core().emptyString());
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

// Repeated pieces (a join's run of separators) give the text of as many appends, before and after
// other appends, in either width, and a run long enough to take several copy blocks.
TEST_F(CoreTest, OwnTextRepeatsAPieceAsManyAppendsWould) {
    struct Row {
        const char16_t* before;
        const char16_t* piece;
        uint32_t count;
        const char16_t* after;
    };
    const Row rows[] = {
        {u"", u",", 0, u"x"},       {u"", u"", 5, u"x"},          {u"a", u",", 1, u"b"},
        {u"a", u", ", 7, u"b"},     {u"\u0416", u";", 3, u"z"},   {u"a", u"\u0416-", 4, u""},
        {u"head", u"ab", 70001, u"tail"}, {u"", u"|", 33, u""},
    };
    for (const Row& row : rows) {
        String* piece = String::createUTF16(&core(), row.piece);
        OwnText text(core(), core().emptyString());
        String* expected = core().emptyString();
        text.append(String::createUTF16(&core(), row.before));
        expected = core().concatStrings(expected, String::createUTF16(&core(), row.before));
        text.appendRepeated(piece, row.count);
        for (uint32_t i = 0; i < row.count; ++i) expected = core().concatStrings(expected, piece);
        text.append(String::createUTF16(&core(), row.after));
        expected = core().concatStrings(expected, String::createUTF16(&core(), row.after));
        String* joined = text.share();
        EXPECT_EQ(unitsOf(joined), unitsOf(expected)) << row.count;
        EXPECT_EQ(unitsOf(piece), std::u16string(row.piece)) << row.count;
    }
}

}  // namespace
}  // namespace vexcore
