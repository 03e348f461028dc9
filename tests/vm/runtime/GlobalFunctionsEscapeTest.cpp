#include <string>
#include <string_view>

#include "tests/vm/runtime/fixtures/GlobalFunctionsFixture.h"

namespace vexcore::testing {
namespace {

using namespace std::literals;

class GlobalFunctionsEscapeTest : public GlobalFunctionsTest {
protected:
    std::u16string escape(std::u16string_view text) {
        String* input = wide(text);
        return units(GlobalFunctions::escape(core(), input));
    }
    std::u16string unescape(std::u16string_view text) {
        String* input = narrow(text);
        return units(GlobalFunctions::unescape(core(), input));
    }
};

TEST_F(GlobalFunctionsEscapeTest, EscapeChoosesTheFormByTheUnit) {
    EXPECT_EQ(escape(u"\x0100"), u"%u0100");
    EXPECT_EQ(escape(u"\xE9"), u"%E9");
    EXPECT_EQ(escape(u"@*_+-./AZaz09"), u"@*_+-./AZaz09");
    EXPECT_EQ(escape(u" ~!#%\x7F\x80\xFF"), u"%20%7E%21%23%25%7F%80%FF");
    EXPECT_EQ(escape(u"\0"sv), u"%00");
    // Surrogates are escaped unit by unit, paired or not.
    EXPECT_EQ(escape(u"\xD83D\xDE00\xDC00"), u"%uD83D%uDE00%uDC00");
    EXPECT_EQ(escape(u"\xFFFF\x1234"), u"%uFFFF%u1234");
}

TEST_F(GlobalFunctionsEscapeTest, UnescapeTakesOnlyWholeEscapes) {
    const struct {
        std::u16string_view input;
        std::u16string_view expected;
    } cases[] = {
        {u"%u00", u"%u00"},          // too short for "%u", and 'u' is no digit
        {u"%u0041", u"A"},
        {u"%u00e9%E9", u"\xE9\xE9"},
        {u"%u004", u"%u004"},        // one digit short at the end
        {u"%u004G", u"%u004G"},      // a bad digit in the wide form
        {u"%U0041", u"%U0041"},      // only a lower-case 'u' starts the wide form
        {u"%41%", u"A%"},
        {u"%4", u"%4"},
        {u"%", u"%"},
        {u"%%41", u"%A"},            // the first '%' stands alone, the second starts an escape
        {u"%u%41", u"%uA"},
        {u"%uD83D%uDE00", u"\xD83D\xDE00"},
        {u"%uDC00", u"\xDC00"},      // any unit, lone surrogates included
        {u"%00%u0000", u"\0\0"sv},
        {u"\x2603%20", u"\x2603 "},  // other units pass through
    };
    for (const auto& c : cases) EXPECT_EQ(unescape(c.input), c.expected) << show(c.input);
}

TEST_F(GlobalFunctionsEscapeTest, UnescapeUndoesEscapeForEveryUnit) {
    std::u16string text;
    for (uint32_t unit = 0; unit <= 0xFFFF; ++unit) text.push_back(static_cast<char16_t>(unit));
    String* input = wide(text);
    String* escaped = GlobalFunctions::escape(core(), input);
    EXPECT_TRUE(escaped->is8Bit());
    String* restored = GlobalFunctions::unescape(core(), escaped);
    EXPECT_TRUE(units(restored) == text);
}

TEST_F(GlobalFunctionsEscapeTest, ANullArgumentReadsAsNull) {
    EXPECT_EQ(units(GlobalFunctions::escape(core(), nullptr)), u"null");
    EXPECT_EQ(units(GlobalFunctions::unescape(core(), nullptr)), u"null");
}

}  // namespace
}  // namespace vexcore::testing
