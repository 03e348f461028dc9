#include "base/text/CharsetTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace lumio {
namespace {

TEST(CharsetTableTest, NamesMatchWithoutCase) {
    const CharsetTable& table = charsetTable();
    const struct {
        const char* name;
        int32_t codePage;
    } cases[] = {
        {"UTF-8", 65001}, {"utf-8", 65001},     {"Shift_JIS", 932},  {"ISO-8859-1", 28591}, {"us-ascii", 20127},
        {"UTF-16", 1200}, {"unicodeFFFE", 1201}, {"MACINTOSH", 10000}, {"nonsense", -1},      {"", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(table.codePageForName(c.name), c.codePage) << c.name;
    EXPECT_EQ(table.codePageForName(nullptr), -1);
    EXPECT_EQ(table.entryCount(), 458);
    EXPECT_EQ(std::set<uint32_t>(charsetCodePages().begin(), charsetCodePages().end()).size(), 126u);
}

TEST(CharsetTableTest, EveryCodePageHasANameThatLeadsBack) {
    const CharsetTable& table = charsetTable();
    for (const uint32_t codePage : charsetCodePages()) {
        const char* name = table.nameForCodePage(static_cast<int32_t>(codePage));
        ASSERT_NE(name, nullptr) << codePage;
        EXPECT_EQ(table.codePageForName(name), static_cast<int32_t>(codePage)) << name;
    }
    EXPECT_EQ(table.nameForCodePage(12345), nullptr);
    EXPECT_EQ(table.nameForCodePage(0), nullptr);
}

// matchCodePage seen through a walk that records every entry it is handed.
struct RecordedWalk {
    CodePageSearch search;
    std::vector<std::string> visited;
};

bool recordAndMatch(uintptr_t key, uintptr_t value, void* state) {
    auto* walk = static_cast<RecordedWalk*>(state);
    walk->visited.emplace_back(reinterpret_cast<const char*>(key));
    return matchCodePage(key, value, &walk->search);
}

TEST(CharsetTableTest, ReverseWalkStopsAtTheFirstMatch) {
    StringKeyHashTable table(15);
    table.insert("alpha", 1);
    table.insert("beta", 2);
    table.insert("gamma", 2);
    table.insert("delta", 3);

    RecordedWalk all;
    table.forEachEntry(recordAndMatch, &all);  // visiting order without a match
    const std::vector<std::string> order = all.visited;

    RecordedWalk missing{{99}, {}};
    table.forEachEntry(recordAndMatch, &missing);
    EXPECT_EQ(missing.search.foundName, nullptr);
    EXPECT_EQ(missing.visited, order);  // every entry once

    RecordedWalk two{{2}, {}};
    table.forEachEntry(recordAndMatch, &two);
    ASSERT_NE(two.search.foundName, nullptr);
    const std::string found = two.search.foundName;
    EXPECT_EQ(found, two.visited.back());  // nothing after the match is visited
    for (size_t i = 0; i + 1 < two.visited.size(); ++i) {
        EXPECT_TRUE(two.visited[i] != "beta" && two.visited[i] != "gamma") << "an earlier match was passed over";
    }
    EXPECT_TRUE(found == "beta" || found == "gamma");
    EXPECT_EQ(charsetNameForCodePage(table, 2), two.search.foundName);  // the table's own key text

    StringKeyHashTable empty(15);
    RecordedWalk none{{1}, {}};
    empty.forEachEntry(recordAndMatch, &none);
    EXPECT_TRUE(none.visited.empty());
    EXPECT_EQ(charsetNameForCodePage(empty, 1), nullptr);
}

TEST(CharsetTableTest, SystemCodePageIsNamedOrMacRoman) {
    const uint32_t codePage = charsetSystemCodePage();
    EXPECT_TRUE(codePage == 10000 || charsetTable().nameForCodePage(static_cast<int32_t>(codePage)) != nullptr);
}

}  // namespace
}  // namespace lumio
