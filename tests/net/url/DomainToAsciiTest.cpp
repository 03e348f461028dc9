#include "net/url/DomainToAscii.h"
#include "tests/net/url/OracleTables.h"

#include <gtest/gtest.h>
#include <unicode/uidna.h>
#include <unicode/unistr.h>

#include <string>
#include <vector>

namespace lumio {
namespace {

std::u16string utf16OfUtf8(const std::string& text) {
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    return std::u16string(unicode.getBuffer(), static_cast<std::size_t>(unicode.length()));
}

// The whole conversion into a buffer of 1024 bytes: the text, or the failure code.
std::pair<std::string, int32_t> toAscii(const std::u16string& host) {
    std::vector<char> buffer(1024);
    int32_t length = static_cast<int32_t>(buffer.size());
    int32_t error = -1;
    const int result = domainToAscii(host.data(), static_cast<int32_t>(host.size()), buffer.data(), &length, &error);
    if (result != kDomainToAsciiDone) return {"", result == kDomainToAsciiFailed ? error : -result};
    return {std::string(buffer.data(), static_cast<std::size_t>(length)), 0};
}

// ICU's host name conversion (UTS #46, non-transitional): the ASCII text, or empty on any error.
std::string icuToAscii(const std::string& host) {
    UErrorCode status = U_ZERO_ERROR;
    UIDNA* idna = uidna_openUTS46(UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_USE_STD3_RULES, &status);
    char out[1024];
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    const int32_t length = uidna_nameToASCII_UTF8(idna, host.data(), static_cast<int32_t>(host.size()), out,
                                                  sizeof out, &info, &status);
    uidna_close(idna);
    if (U_FAILURE(status) || info.errors != 0) return "";
    return std::string(out, static_cast<std::size_t>(length));
}

// Labels of lower-case or non-Latin letters, which the reduced mapping leaves as they are, against
// Python's Punycode codec and ICU.
TEST(DomainToAsciiTest, LabelsAgreeWithPunycodeAndIcu) {
    const auto rows = testing::oracleRows("puny");
    ASSERT_GE(rows.size(), 5u);
    for (const auto& row : rows) {
        const std::string label = testing::textOfOracleHex(row[0]);
        const std::string expected = "xn--" + testing::textOfOracleHex(row[1]);
        SCOPED_TRACE(expected);
        EXPECT_EQ(toAscii(utf16OfUtf8(label)), std::make_pair(expected, 0));
        EXPECT_EQ(icuToAscii(label), expected);
        EXPECT_EQ(toAscii(utf16OfUtf8(label + ".lan")).first, expected + ".lan");
    }
}

// Where the reduced tables differ from ICU's full mapping: upper case stays in ASCII labels and is not
// lowered beside non-ASCII letters (only U+0041 is), and full-width letters are not mapped.
TEST(DomainToAsciiTest, WhereTheReducedMappingDiffersFromIcu) {
    const struct {
        const char* host;
        const char* ours;
        const char* icu;
    } cases[] = {
        {"Example.LAN", "Example.LAN", "example.lan"},
        {"B\xC3\xBC" "cher", "xn--Bcher-kva", "xn--bcher-kva"},
        {"A\xC3\xA4", "xn--a-0fa", "xn--a-0fa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(toAscii(utf16OfUtf8(c.host)).first, c.ours);
        EXPECT_EQ(icuToAscii(c.host), c.icu);
    }
}

TEST(DomainToAsciiTest, Failures) {
    const struct {
        std::u16string host;
        int32_t error;
    } cases[] = {
        {std::u16string(64, u'a'), kIdnaLabelLength},
        {u"-abc", kIdnaHyphenAtEdge},
        {u"abc-", kIdnaHyphenAtEdge},
        {u"a_b", kIdnaNotHostCharacter},
        {u"a\u00A0b\u00E4", kIdnaNotHostCharacter},  // U+00A0 becomes a space
        {u"xn--a\u00E4", kIdnaAcePrefix},
        {u"a\u0085\u00E4", kIdnaProhibited},
        {std::u16string(u"a\0\u00E4", 3), kIdnaNul},
        {u"\u05BEa\u05BE\u00E4", kIdnaBidiPosition},
        {u"\u05BEB\u00E4\u05BE", kIdnaBidiMixed},
        {u"\xD800x", kIdnaLoneSurrogate},
        {u"\xDC00\u00E4", kIdnaLoneSurrogate},
        {std::u16string(129, u'\u00E4'), kIdnaTooLong},
        {std::u16string(1025, u'a'), kIdnaTooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(toAscii(c.host).second, c.error);
    }
}

TEST(DomainToAsciiTest, SeparatorsHangulAndBuffers) {
    // Every separator gives a '.', empty labels and a trailing one included.
    EXPECT_EQ(toAscii(u"\u00E4\u3002").first, "xn--4ca.");
    EXPECT_EQ(toAscii(u"a\uFF0Eb\uFF61.c").first, "a.b..c");
    // A Hangul syllable written as its letters composes before encoding.
    EXPECT_EQ(toAscii(u"\u1112\u1161\u11AB").first, toAscii(u"\uD55C").first);

    const std::u16string host = u"host";
    char buffer[512];
    int32_t length = 255;
    int32_t error = 0;
    EXPECT_EQ(domainToAscii(host.data(), 4, buffer, &length, &error), kDomainToAsciiBadArguments);
    EXPECT_EQ(domainToAscii(host.data(), 0, buffer, &length, &error), kDomainToAsciiBadArguments);
    length = 512;
    EXPECT_EQ(domainToAscii(host.data(), 4, buffer, &length, &error), kDomainToAsciiFailed);
    EXPECT_EQ(error, kIdnaTooLong);
}

}  // namespace
}  // namespace lumio
