/*
 * Runs one string through locale case conversion as a size query, into buffers that fit and do not
 * fit, and with and without a Turkish locale.
 */
#include "services/locale/LocaleCaseConversion.h"

#include <gtest/gtest.h>

#include <string>

namespace lumio::locale {
namespace {

// The buffer convention of case conversion, whose result may be longer than the text.
TEST(LocaleCaseConversionTest, SizesAndFillsCallerBuffers)
{
    const std::u16string text = u"stra\u00DFe i";
    const auto length = static_cast<int32_t>(text.size());
    GlobalizationStatus status = status::NoError;
    GlobalizationStatus ignored = status::NoError;
    const LocaleRecordPtr turkish(LocaleRecord::create("tr-TR", &ignored));
    turkish->setPlatformLocale("tr_TR");

    // The text has 8 units: the sharp s grows to SS, giving 9, and the terminator makes 10, which
    // is length + 2.
    EXPECT_EQ(convertLocaleCase(LetterCase::Upper, nullptr, text.data(), length, nullptr, 0, &status), length + 2);
    EXPECT_EQ(status, status::NoError);
    char16_t small[4] = {u'x'};
    convertLocaleCase(LetterCase::Upper, nullptr, text.data(), length, small, 4, &status);
    EXPECT_EQ(status, status::BufferOverflowError);
    // The buffer began with u'x', so this shows that an overflow empties it.
    EXPECT_EQ(small[0], u'\0');
    convertLocaleCase(LetterCase::Upper, nullptr, text.data(), length, small, -1, &status);
    EXPECT_EQ(status, status::NumberOverflowError);

    char16_t upper[16];
    // With the Turkish record i becomes the dotted capital; with a null locale it becomes plain I.
    convertLocaleCase(LetterCase::Upper, turkish.get(), text.data(), length, upper, 16, &status);
    EXPECT_EQ(std::u16string(upper), u"STRASSE \u0130");
    convertLocaleCase(LetterCase::Upper, nullptr, text.data(), length, upper, 16, &status);
    EXPECT_EQ(std::u16string(upper), u"STRASSE I");
}

} // namespace
} // namespace lumio::locale
