/*
 * Checks the two steps that make an error message: ErrorMessages::lookup turns a number into a
 * template, and ErrorMessages::format fills its placeholders %1 to %3. Lookup gives "Error #" and
 * the number, and adds the table's text only when a debugger is attached and the table has the id.
 * The fixture's helpers wrap each step and return UTF-8 for comparison. One test checks every
 * table entry against a separately written filler, and the others pin down exact texts and edge
 * cases.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/core/ThrowTestCore.h"
#include "vm/core/ErrorId.h"
#include "vm/core/ErrorMessages.h"
#include "vm/core/ErrorTable.h"

namespace vexcore::testing {
namespace {

class ErrorMessagesTest : public ThrowTest {
protected:
    // Returns the text before formatting, so placeholders are still in it. The last argument of
    // lookup is the locale.
    std::string message(int32_t id, bool debugger) {
        return utf8(ErrorMessages::lookup(&core(), ErrorTable::core(), id, debugger, 0));
    }
    std::string format(const char* templateText, const char* a1, const char* a2, const char* a3) {
        // A null C string becomes a null String*, which the formatter treats as a missing
        // argument; it is not passed through text().
        auto arg = [&](const char* value) { return value != nullptr ? text(value) : nullptr; };
        return utf8(ErrorMessages::format(&core(), text(templateText), arg(a1), arg(a2), arg(a3)));
    }
};

// The placeholders a template uses, filled the way the formatter must fill them.
std::string expectedFill(const std::string& templateText, const std::string& a1, const std::string& a2,
                         const std::string& a3) {
    std::string out;
    for (std::size_t i = 0; i < templateText.size(); ++i) {
        if (templateText[i] == '%' && i + 1 < templateText.size() && templateText[i + 1] >= '1' &&
            templateText[i + 1] <= '3') {
            out += templateText[i + 1] == '1' ? a1 : templateText[i + 1] == '2' ? a2 : a3;
            // Skips the digit as well, so "%1" is consumed as one placeholder and its digit is not
            // copied.
            ++i;
        } else {
            // A '%' that starts no placeholder is copied here, whereas the formatter drops it
            // together with the next unit. The two agree only on templates without such a '%',
            // which the comparison over the whole table relies on.
            out.push_back(templateText[i]);
        }
    }
    return out;
}

TEST_F(ErrorMessagesTest, TableHoldsExactlyTheCoreIdsInOrder) {
    const auto entries = ErrorTable::core().entries();
    // Adding or removing a core error means changing this count, and the first or last id below if
    // the ends move.
    ASSERT_EQ(entries.size(), 168u);
    EXPECT_EQ(entries.front().id, 1000);
    EXPECT_EQ(entries.back().id, 3807);
    // Gaps inside the range and ids just past its end must give null, not a neighbouring entry.
    for (int32_t absent : {1036, 1048, 1055, 1062, 1099, 1105, 1106, 1130, 1133, 1509, 1522, 1999, 2000, 3808}) {
        EXPECT_EQ(ErrorTable::core().find(absent), nullptr) << absent;
    }
    EXPECT_STREQ(ErrorTable::core().find(errorNumber(ErrorId::StackOverflow))->text, "Stack overflow occurred.");
    EXPECT_STREQ(ErrorTable::core().find(1009)->name, "ConvertNullToObject");
}

TEST_F(ErrorMessagesTest, EveryTemplateTakesItsArguments) {
    for (const ErrorTable::Entry& entry : ErrorTable::core().entries()) {
        // Rebuilds what lookup should return with a debugger attached. The prefix contains no '%',
        // so filling affects only the entry's own text.
        const std::string full = "Error #" + std::to_string(entry.id) + ": " + entry.text;
        const std::string formatted = utf8(ErrorMessages::format(
            &core(), ErrorMessages::lookup(&core(), ErrorTable::core(), entry.id, true, 0), text("alpha"),
            text("beta"), text("gamma")));
        EXPECT_EQ(formatted, expectedFill(full, "alpha", "beta", "gamma")) << entry.id;
        // Holds independently of expectedFill: no %1 may be left over in any message.
        EXPECT_EQ(formatted.find("%1"), std::string::npos) << entry.id;
    }
}

TEST_F(ErrorMessagesTest, NumberTextWithAndWithoutDebugger) {
    EXPECT_EQ(message(1009, false), "Error #1009");
    EXPECT_EQ(message(1009, true), "Error #1009: Cannot access a property or method of a null object reference.");
    EXPECT_EQ(message(1034, false), "Error #1034");
    // An id in no table is only its number, debugger or not.
    EXPECT_EQ(message(1036, true), "Error #1036");
    EXPECT_EQ(message(99999, false), "Error #99999");
    EXPECT_EQ(message(-5, true), "Error #-5");
    // A locale the table lacks reads the English column.
    EXPECT_EQ(utf8(ErrorMessages::lookup(&core(), ErrorTable::core(), 1504, true, 7)), "Error #1504: End of file.");
}

TEST_F(ErrorMessagesTest, TextsKeepTheirOwnQuotes) {
    EXPECT_EQ(message(1083, true), "Error #1083: The prefix \"%1\" for element \"%2\" is not bound.");
    // The unpaired quote at the end belongs to the text and has to come through unchanged, as do
    // the two spaces in 1042 below.
    EXPECT_EQ(message(1513, true), "Error #1513: Worker has terminated.\"");
    EXPECT_EQ(message(1042, true), "Error #1042: Not an ABC file.  major_version=%1 minor_version=%2.");
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the long text open.
    EXPECT_EQ(message(3806, true).rfind("Error #3806: ByteArray.shareable is no longer supported. ", 0), 0u);
}

// A null a1, a2 or a3 stands for an argument that was not given.
struct FormatCase {
    const char* templateText;
    const char* a1;
    const char* a2;
    const char* a3;
    const char* expected;
};

TEST_F(ErrorMessagesTest, FormattingRules) {
    // In "50%% done %4 %x." the pairs "%%", "%4" and "%x" each vanish. The spaces around "%4" both
    // remain, which gives "50 done  ." with two spaces before the full stop.
    const FormatCase cases[] = {
        {"Type Coercion failed: cannot convert %1 to %2.", "A", "B", nullptr, "Type Coercion failed: cannot convert A to B."},
        // A null argument removes its placeholder.
        {"Argument count mismatch on %1. Expected %2, got %3.", "f", nullptr, nullptr, "Argument count mismatch on f. Expected , got ."},
        {"%3%2%1", "a", "b", "c", "cba"},
        {"%1%1", "x", nullptr, nullptr, "xx"},
        // '%' before any other unit drops both; a final '%' ends the message.
        {"50%% done %4 %x.", "a", nullptr, nullptr, "50 done  ."},
        {"ends with %", "a", nullptr, nullptr, "ends with "},
        {"", "a", "b", "c", ""},
        // Arguments are inserted as they are, placeholders inside them included.
        {"<%1>", "%2", "no", nullptr, "<%2>"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(format(c.templateText, c.a1, c.a2, c.a3), c.expected) << c.templateText;
    }
    // A null template gives an empty string, not a failure.
    EXPECT_EQ(utf8(ErrorMessages::format(&core(), nullptr, text("a"), nullptr, nullptr)), "");
}

TEST_F(ErrorMessagesTest, WideArgumentsSurviveFormatting) {
    // The last unit is a lone surrogate, which has no valid UTF-8 form, so the result is checked
    // unit by unit and not through utf8().
    const char16_t units[] = {u'\u00e9', u'\u4e2d', 0xD800};
    String* wide = String::createUTF16(&core(), units, 3, 1);
    String* result = ErrorMessages::format(&core(), text("[%1]"), wide, nullptr, nullptr);
    // Two brackets and three argument units make 5; the argument occupies indexes 1 to 3.
    ASSERT_EQ(result->length(), 5);
    EXPECT_EQ(result->codeUnitAt(1), u'\u00e9');
    EXPECT_EQ(result->codeUnitAt(2), u'\u4e2d');
    EXPECT_EQ(result->codeUnitAt(3), char16_t{0xD800});
}

}  // namespace
}  // namespace vexcore::testing
