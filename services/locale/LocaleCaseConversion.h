#pragma once

#include "services/locale/LocaleRecord.h"

#include <cstdint>

namespace lumio::locale {

enum class LetterCase { Upper, Lower };

// Converts UTF-16 text to upper or lower case by the rules of the record's platform locale, or by the
// locale-independent mapping when it has none (or there is no record). The buffer convention is that
// of copyLocaleText in UTF-16 units; a capacity of -1 gives status 7. The result may be longer or
// shorter than the text (German sharp s upper-cases to "SS").
int32_t convertLocaleCase(LetterCase letterCase, const LocaleRecord* locale, const char16_t* text, int32_t length,
                          char16_t* buffer, int32_t capacity, GlobalizationStatus* status);

} // namespace lumio::locale
