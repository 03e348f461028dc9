#include <gtest/gtest.h>

#include "tools/lsc/syntax/Diagnostics.h"

namespace lsc {
namespace {

TEST(Diagnostics, SortedByFileLineAndColumnThenReportOrder) {
    SourceFiles files;
    uint32_t first = files.add("a.ls", "");
    uint32_t second = files.add("b.ls", "");
    Diagnostics diagnostics(files);
    diagnostics.error({second, 1, 1}, "in b");
    diagnostics.error({first, 3, 2}, "later line");
    diagnostics.error({first, 1, 9}, "same line, later column");
    diagnostics.error({first, 1, 4}, "first");
    diagnostics.error({first, 1, 4}, "second at the same place");
    EXPECT_EQ(diagnostics.toString(),
              "a.ls:1:4: error: first\n"
              "a.ls:1:4: error: second at the same place\n"
              "a.ls:1:9: error: same line, later column\n"
              "a.ls:3:2: error: later line\n"
              "b.ls:1:1: error: in b\n");
}

TEST(Diagnostics, UnknownFileIdIsNamedNotIndexed) {
    SourceFiles files;
    Diagnostics diagnostics(files);
    diagnostics.error({7, 1, 1}, "lost");
    EXPECT_EQ(diagnostics.toString(), "<unknown>:1:1: error: lost\n");
    EXPECT_EQ(files.text(7), "");
}

TEST(Diagnostics, LimitAddsOneLastEntry) {
    SourceFiles files;
    Diagnostics diagnostics(files, 3);
    for (int i = 0; i < 10; ++i) diagnostics.error({0, 1, static_cast<uint32_t>(i + 1)}, "e");
    EXPECT_TRUE(diagnostics.limitReached());
    ASSERT_EQ(diagnostics.count(), 3u);
    EXPECT_EQ(diagnostics.entries()[2].message, "too many errors; stopping here");
}

}  // namespace
}  // namespace lsc
