/*
 * Calls ICU's string case mapping twice, first to measure the result and then to write it, so that
 * the buffer stays untouched until the full length, terminator included, is known.
 */
#include "services/locale/LocaleCaseConversion.h"

#include <unicode/ustring.h>

namespace lumio::locale {

int32_t convertLocaleCase(LetterCase letterCase, const LocaleRecord* locale, const char16_t* text, int32_t length,
                          char16_t* buffer, int32_t capacity, GlobalizationStatus* status)
{
    *status = status::NoError;
    if (capacity == -1) {
        *status = status::NumberOverflowError;
        return 0;
    }
    if (text == nullptr || length < 0 || capacity < 0 || (buffer == nullptr && capacity != 0)) {
        *status = status::IllegalArgumentError;
        return 0;
    }
    // The root locale's rules are the locale-independent mapping.
    const char* name = locale != nullptr && locale->platformLocale() ? locale->platformLocale()->c_str() : "";
    const auto convert = letterCase == LetterCase::Upper ? u_strToUpper : u_strToLower;
    UErrorCode error = U_ZERO_ERROR;
    // With no buffer, ICU reports an overflow for a non-empty result yet still returns its full
    // length, so that error is expected here.
    const int32_t converted = convert(nullptr, 0, text, length, name, &error);
    if (U_FAILURE(error) && error != U_BUFFER_OVERFLOW_ERROR) {
        *status = status::PlatformAPIFailed;
        return 0;
    }
    // Upper-casing a lone sharp s gives converted 2 and needed 3, so a capacity of 2 stores empty
    // text and returns 3.
    const int32_t needed = converted + 1;
    if (capacity == 0) {
        return needed;
    }
    if (capacity < needed) {
        buffer[0] = u'\0';
        *status = status::BufferOverflowError;
        return needed;
    }
    error = U_ZERO_ERROR;
    convert(buffer, capacity, text, length, name, &error);
    if (U_FAILURE(error)) {
        buffer[0] = u'\0';
        *status = status::PlatformAPIFailed;
    }
    return needed;
}

} // namespace lumio::locale
