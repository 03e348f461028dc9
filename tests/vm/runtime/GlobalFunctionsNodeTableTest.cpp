/*
 * Runs the global text and number functions over the rows of an included table and checks every
 * answer against the one the row expects. Text rows go through run(), which picks the function
 * from an enumerator, while the parse rows call parseInt and parseFloat directly. The loops hold
 * no expectations of their own, so a new case is a new row in the table.
 */
#include <cmath>
#include <limits>
#include <string_view>

#include "tests/support/NumberConstants.h"
#include "tests/vm/runtime/fixtures/GlobalFunctionsFixture.h"

namespace vexcore::testing {
namespace {

using namespace std::literals;

// functionName() and run() both switch over these without a default, so a new enumerator needs a
// case in each.
enum class TextFunction { encodeURI, encodeURIComponent, decodeURI, decodeURIComponent, escape, unescape };

// When throws is set, the loop checks only for the URI error and does not read expected.
struct TextCase {
    TextFunction function;
    std::u16string_view input;
    std::u16string_view expected;
    bool throws;
};
struct ParseIntCase {
    std::u16string_view input;
    int32_t radix;
    // May be NaN, which is why the loop compares with sameDouble: NaN is not equal to itself under
    // ==.
    double expected;
};
struct ParseFloatCase {
    std::u16string_view input;
    double expected;
};

using lumio::testing::kNaN;
using lumio::testing::kInfinity;

// The answers of an independent engine on ordinary inputs (see make_global_functions_table.js).
#include "tests/vm/runtime/fixtures/global_functions_table.inc"

// The name serves twice: in the trace of a failing row, and as the function name that
// throwsInvalidUri is given to check.
const char* functionName(TextFunction function) {
    switch (function) {
        case TextFunction::encodeURI: return "encodeURI";
        case TextFunction::encodeURIComponent: return "encodeURIComponent";
        case TextFunction::decodeURI: return "decodeURI";
        case TextFunction::decodeURIComponent: return "decodeURIComponent";
        case TextFunction::escape: return "escape";
        case TextFunction::unescape: return "unescape";
    }
    return "";
}

class GlobalFunctionsNodeTableTest : public GlobalFunctionsTest {
protected:
    // The four URI functions also take uriError(), the error to raise on bad input; escape and
    // unescape have no such argument.
    String* run(TextFunction function, String* input) {
        switch (function) {
            case TextFunction::encodeURI: return GlobalFunctions::encodeURI(core(), uriError(), input);
            case TextFunction::encodeURIComponent:
                return GlobalFunctions::encodeURIComponent(core(), uriError(), input);
            case TextFunction::decodeURI: return GlobalFunctions::decodeURI(core(), uriError(), input);
            case TextFunction::decodeURIComponent:
                return GlobalFunctions::decodeURIComponent(core(), uriError(), input);
            case TextFunction::escape: return GlobalFunctions::escape(core(), input);
            case TextFunction::unescape: return GlobalFunctions::unescape(core(), input);
        }
        return nullptr;
    }
};

// Every case is run over both string widths: the results must not depend on how the text is stored.
TEST_F(GlobalFunctionsNodeTableTest, TextFunctionsAgreeWithTheTable) {
    for (const TextCase& c : kNodeTextCases) {
        // Both strings are made before the first pass, so the wide one has to live through the
        // call on the narrow one.
        for (String* input : {narrow(c.input), wide(c.input)}) {
            SCOPED_TRACE(std::string(functionName(c.function)) + "(\"" + show(c.input) + "\") width " +
                         std::to_string(input->width()));
            if (c.throws) {
                // The call is wrapped in a lambda so that it runs inside the check, where the
                // exception can be caught; its result does not matter.
                EXPECT_TRUE(throwsInvalidUri([&] { (void)run(c.function, input); }, functionName(c.function)));
            } else {
                String* result = run(c.function, input);
                // Both sides are compared in their shown form, so a failure prints the text in the
                // same form as the trace.
                EXPECT_EQ(show(units(result)), show(c.expected));
            }
        }
    }
}

TEST_F(GlobalFunctionsNodeTableTest, ParseIntAgreesWithTheTable) {
    for (const ParseIntCase& c : kNodeParseIntCases) {
        for (String* input : {narrow(c.input), wide(c.input)}) {
            const double value = GlobalFunctions::parseInt(core(), input, c.radix);
            EXPECT_TRUE(sameDouble(value, c.expected))
                << "parseInt(\"" << show(c.input) << "\", " << c.radix << ") = " << value << ", expected "
                << c.expected;
        }
    }
}

TEST_F(GlobalFunctionsNodeTableTest, ParseFloatAgreesWithTheTable) {
    for (const ParseFloatCase& c : kNodeParseFloatCases) {
        for (String* input : {narrow(c.input), wide(c.input)}) {
            const double value = GlobalFunctions::parseFloat(core(), input);
            EXPECT_TRUE(sameDouble(value, c.expected))
                << "parseFloat(\"" << show(c.input) << "\") = " << value << ", expected " << c.expected;
        }
    }
}

}  // namespace
}  // namespace vexcore::testing
