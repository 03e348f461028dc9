/*
 * Reports messages at chosen positions and checks the order, the text and the number of entries
 * that come back. File ids come from SourceFiles, which Diagnostics uses to print names.
 */
#include <gtest/gtest.h>

#include "tools/lsc/syntax/Diagnostics.h"

namespace lsc {
namespace {

// Reports arrive out of order on purpose. Two share position 1:4, and the one reported first stays
// first although its message number, L1332, is higher than L1001.
TEST(Diagnostics, SortedByFileLineAndColumnThenReportOrder) {
    SourceFiles files;
    uint32_t first = files.add("a.ls", "");
    uint32_t second = files.add("b.ls", "");
    Diagnostics diagnostics(files);
    diagnostics.report({second, 1, 1}, MessageId::UndefinedName, {"inB"});
    diagnostics.report({first, 3, 2}, MessageId::UndefinedName, {"laterLine"});
    diagnostics.report({first, 1, 9}, MessageId::UndefinedName, {"laterColumn"});
    diagnostics.report({first, 1, 4}, MessageId::UndefinedName, {"first"});
    diagnostics.report({first, 1, 4}, MessageId::UnterminatedComment);
    EXPECT_EQ(diagnostics.toString(),
              "a.ls:1:4: error: [L1332] 'first' is not defined\n"
              "a.ls:1:4: error: [L1001] unterminated comment\n"
              "a.ls:1:9: error: [L1332] 'laterColumn' is not defined\n"
              "a.ls:3:2: error: [L1332] 'laterLine' is not defined\n"
              "b.ls:1:1: error: [L1332] 'inB' is not defined\n");
}

// Id 7 was never added, so the name falls back to a placeholder and the text to an empty string.
TEST(Diagnostics, UnknownFileIdIsNamedNotIndexed) {
    SourceFiles files;
    Diagnostics diagnostics(files);
    diagnostics.report({7, 1, 1}, MessageId::UnterminatedComment);
    EXPECT_EQ(diagnostics.toString(), "<unknown>:1:1: error: [L1001] unterminated comment\n");
    EXPECT_EQ(files.text(7), "");
}

// The limit counts the closing entry: of ten reports with a limit of 3, two are kept and the
// third, at column 3, is replaced by the notice.
TEST(Diagnostics, LimitAddsOneLastEntry) {
    SourceFiles files;
    Diagnostics diagnostics(files, 3);
    for (int i = 0; i < 10; ++i) diagnostics.report({0, 1, static_cast<uint32_t>(i + 1)}, MessageId::UnterminatedComment);
    EXPECT_TRUE(diagnostics.limitReached());
    ASSERT_EQ(diagnostics.count(), 3u);
    EXPECT_EQ(diagnostics.format(diagnostics.entries()[2]), "<unknown>:1:3: error: [L1408] too many errors; stopping here");
}

}  // namespace
}  // namespace lsc
