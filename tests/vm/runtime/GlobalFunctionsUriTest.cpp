#include <string>
#include <string_view>

#include "tests/vm/runtime/fixtures/GlobalFunctionsFixture.h"

namespace vexcore::testing {
namespace {

using namespace std::literals;

constexpr uint16_t kLongUtf8Bit = 0x8000;

class GlobalFunctionsUriTest : public GlobalFunctionsTest {
protected:
    std::u16string decodeURI(std::u16string_view text) {
        String* input = narrow(text);
        return units(GlobalFunctions::decodeURI(core(), uriError(), input));
    }
    std::u16string decodeURIComponent(std::u16string_view text) {
        String* input = narrow(text);
        return units(GlobalFunctions::decodeURIComponent(core(), uriError(), input));
    }
    std::u16string encodeURI(std::u16string_view text) {
        String* input = wide(text);
        return units(GlobalFunctions::encodeURI(core(), uriError(), input));
    }
    std::u16string encodeURIComponent(std::u16string_view text) {
        String* input = wide(text);
        return units(GlobalFunctions::encodeURIComponent(core(), uriError(), input));
    }
};

TEST_F(GlobalFunctionsUriTest, ReservedEscapesSurviveOnlyDecodeURI) {
    EXPECT_EQ(decodeURI(u"%3B"), u"%3B");
    EXPECT_EQ(decodeURIComponent(u"%3B"), u";");
    // Every reserved character keeps its escape text, digits in the case they were written.
    for (char16_t reserved : u";/?:@&=+$,#"sv) {
        std::string hex = "%" + std::string(1, "0123456789abcdef"[reserved >> 4]) + "0123456789abcdef"[reserved & 15];
        std::u16string escaped(hex.begin(), hex.end());
        EXPECT_EQ(decodeURI(escaped), escaped) << show(escaped);
        EXPECT_EQ(decodeURIComponent(escaped), std::u16string(1, reserved)) << show(escaped);
    }
    // A reserved character next to decoded ones; a multi-byte character is never reserved.
    EXPECT_EQ(decodeURI(u"%E2%82%AC%2F%41"), u"\u20AC%2FA");
}

TEST_F(GlobalFunctionsUriTest, EncodeLeavesTheUnescapedSetAndEncodeURIAlsoTheReservedSet) {
    EXPECT_EQ(encodeURIComponent(u"AZaz09-_.!~*'()"), u"AZaz09-_.!~*'()");
    EXPECT_EQ(encodeURI(u";/?:@&=+$,#"), u";/?:@&=+$,#");
    EXPECT_EQ(encodeURIComponent(u";/?:@&=+$,#"), u"%3B%2F%3F%3A%40%26%3D%2B%24%2C%23");
    // Everything else, including '%', space, controls and DEL, is escaped with upper-case digits.
    EXPECT_EQ(encodeURI(u"% \"<>[]\\^`{|}\x7F\x01"), u"%25%20%22%3C%3E%5B%5D%5C%5E%60%7B%7C%7D%7F%01");
}

TEST_F(GlobalFunctionsUriTest, LoneSurrogatesCannotBeEncoded) {
    for (std::u16string_view text : {u"\xD800"sv, u"a\xD800"sv, u"\xD800z"sv, u"\xDBFF\xDBFF"sv, u"\xDC00"sv,
                                     u"\xDFFF" u"a"sv, u"\xDC00\xD800"sv, u"\xD800\xDC00\xDC00"sv}) {
        SCOPED_TRACE(show(text));
        EXPECT_TRUE(throwsInvalidUri([&] { (void)encodeURIComponent(text); }, "encodeURIComponent"));
        EXPECT_TRUE(throwsInvalidUri([&] { (void)encodeURI(text); }, "encodeURI"));
    }
}

TEST_F(GlobalFunctionsUriTest, SurrogatePairsEncodeAsFourBytesUnderEveryRecord) {
    EXPECT_EQ(encodeURIComponent(u"\xD83D\xDE00"), u"%F0%9F%98%80");
    // Older content gets the same bytes: the pair is one code point whatever the record says.
    useCompatibility(0);
    EXPECT_EQ(encodeURIComponent(u"\xD83D\xDE00"), u"%F0%9F%98%80");
    EXPECT_EQ(encodeURI(u"\xDBFF\xDFFF"), u"%F4%8F%BF%BF");
}

TEST_F(GlobalFunctionsUriTest, FourByteSequencesNeedTheLongFormSwitch) {
    useCompatibility(kLongUtf8Bit);
    EXPECT_EQ(decodeURIComponent(u"%F0%9F%98%80"), u"\xD83D\xDE00");
    EXPECT_EQ(decodeURI(u"%F0%90%80%80"), u"\xD800\xDC00");

    useCompatibility(0xFFFF & ~kLongUtf8Bit, 0xFF);
    EXPECT_TRUE(throwsInvalidUri([&] { (void)decodeURIComponent(u"%F0%9F%98%80"); }, "decodeURIComponent"));
    EXPECT_TRUE(throwsInvalidUri([&] { (void)decodeURI(u"%F0%9F%98%80"); }, "decodeURI"));
    // Three-byte sequences do not depend on it.
    EXPECT_EQ(decodeURI(u"%EF%BF%BF"), u"\xFFFF");
}

TEST_F(GlobalFunctionsUriTest, MalformedEscapesAreInvalidUnderEveryRecord) {
    const std::u16string_view malformed[] = {
        u"%"sv, u"%4"sv, u"ab%"sv, u"ab%4"sv,               // fewer than two characters after '%'
        u"%G0"sv, u"%0G"sv, u"%%41"sv, u"% 41"sv,           // not hexadecimal digits
        u"%80"sv, u"%BF"sv,                                 // continuation byte as lead
        u"%C0%AF"sv, u"%C1%BF"sv, u"%E0%9F%BF"sv,           // overlong 2- and 3-byte forms
        u"%F0%8F%BF%BF"sv,                                  // overlong 4-byte form
        u"%C3"sv, u"%C3%"sv, u"%C3%A"sv, u"%E2%82"sv,       // sequence cut short
        u"%C3A9"sv, u"%C3%%A9"sv,                           // continuation not escaped
        u"%C3%41"sv, u"%C3%C3"sv, u"%E2%82%41"sv,           // continuation byte not 10xxxxxx
        u"%C3%G9"sv,                                        // continuation digit not hexadecimal
        u"%F4%90%80%80"sv, u"%F7%BF%BF%BF"sv,               // beyond U+10FFFF
        u"%ED%A0%80"sv, u"%ED%BF%BF"sv,                     // UTF-16 surrogates
        u"%F8%88%80%80%80"sv, u"%FC%84%80%80%80%80"sv,      // 5- and 6-byte leads
        u"%FE"sv, u"%FF"sv,
    };
    for (uint16_t flags : {uint16_t{0}, kLongUtf8Bit}) {
        useCompatibility(flags);
        for (std::u16string_view text : malformed) {
            SCOPED_TRACE(show(text) + " flags " + std::to_string(flags));
            EXPECT_TRUE(throwsInvalidUri([&] { (void)decodeURI(text); }, "decodeURI"));
            EXPECT_TRUE(throwsInvalidUri([&] { (void)decodeURIComponent(text); }, "decodeURIComponent"));
        }
    }
}

TEST_F(GlobalFunctionsUriTest, DecodingKeepsOtherUnitsAsTheyAre) {
    // Units that are not escapes pass through, even lone surrogates and zero units.
    EXPECT_EQ(decodeURIComponent(u"\xD800x\0y%41"sv), u"\xD800x\0yA"sv);
    EXPECT_EQ(decodeURIComponent(u"%00"), u"\0"sv);
    EXPECT_EQ(decodeURIComponent(u"%c3%A9"), u"\xE9");
}

TEST_F(GlobalFunctionsUriTest, ANullArgumentReadsAsNull) {
    EXPECT_EQ(units(GlobalFunctions::encodeURI(core(), uriError(), nullptr)), u"null");
    EXPECT_EQ(units(GlobalFunctions::encodeURIComponent(core(), uriError(), nullptr)), u"null");
    EXPECT_EQ(units(GlobalFunctions::decodeURI(core(), uriError(), nullptr)), u"null");
    EXPECT_EQ(units(GlobalFunctions::decodeURIComponent(core(), uriError(), nullptr)), u"null");
}

TEST_F(GlobalFunctionsUriTest, EveryCodePointSurvivesEncodeAndDecode) {
    // All of the first plane but the surrogates, and pairs from the start, middle and end of the
    // supplementary planes.
    std::u16string text;
    for (uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
        if (unit < 0xD800 || unit > 0xDFFF) text.push_back(static_cast<char16_t>(unit));
    }
    text += u"\xD800\xDC00\xDABC\xDDEF\xDBFF\xDFFF";
    String* input = wide(text);
    String* encoded = GlobalFunctions::encodeURIComponent(core(), uriError(), input);
    EXPECT_TRUE(encoded->is8Bit());
    String* decoded = GlobalFunctions::decodeURIComponent(core(), uriError(), encoded);
    EXPECT_TRUE(units(decoded) == text);
    String* decodedUri = GlobalFunctions::decodeURI(core(), uriError(), encoded);
    EXPECT_EQ(decodedUri->length(), decoded->length() + 2 * 11);  // the eleven reserved escapes stay
}

TEST_F(GlobalFunctionsUriTest, ANarrowResultIsMadeWhenTheUnitsFit) {
    String* input = narrow(u"caf%C3%A9");
    String* decoded = GlobalFunctions::decodeURIComponent(core(), uriError(), input);
    EXPECT_TRUE(decoded->is8Bit());
    EXPECT_EQ(units(decoded), u"caf\xE9");
}

}  // namespace
}  // namespace vexcore::testing
