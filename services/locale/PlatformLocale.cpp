/*
 * Answers locale and calendar questions through ICU in four independent functions, which hand back
 * copied strings or a plain yes or no, so callers never handle ICU types or error codes.
 */
#include "services/locale/PlatformLocale.h"

#include <unicode/ucal.h>
#include <unicode/uenum.h>
#include <unicode/uloc.h>

#include <memory>

namespace lumio::locale {

std::string currentPlatformLocaleId()
{
    std::string id(uloc_getDefault());
    if (id.size() > 199) {
        id.resize(199);
    }
    return id;
}

std::vector<std::string> availablePlatformLocaleIds()
{
    std::vector<std::string> ids;
    const int32_t count = uloc_countAvailable();
    ids.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        ids.emplace_back(uloc_getAvailable(i));
    }
    return ids;
}

std::string platformLocaleName(std::string_view id)
{
    const std::string text(id);
    char name[ULOC_FULLNAME_CAPACITY + ULOC_KEYWORD_AND_VALUES_CAPACITY];
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = uloc_canonicalize(text.c_str(), name, sizeof name, &error);
    // ICU gives only a warning when the result fills the buffer and leaves no room for the
    // terminator, so the length is tested too. In both cases the caller gets its own id back.
    if (U_FAILURE(error) || length >= static_cast<int32_t>(sizeof name)) {
        return text;
    }
    return std::string(name, static_cast<std::size_t>(length));
}

bool platformKnowsCalendar(std::string_view type)
{
    UErrorCode error = U_ZERO_ERROR;
    // Passing false asks for all calendar types, not just the commonly used ones. The pointer
    // closes the enumeration on every return.
    const std::unique_ptr<UEnumeration, decltype(&uenum_close)> types(
        ucal_getKeywordValuesForLocale("calendar", "", false, &error), &uenum_close);
    if (U_FAILURE(error)) {
        return false;
    }
    int32_t length = 0;
    while (const char* known = uenum_next(types.get(), &length, &error)) {
        if (std::string_view(known, static_cast<std::size_t>(length)) == type) {
            return true;
        }
    }
    return false;
}

} // namespace lumio::locale
