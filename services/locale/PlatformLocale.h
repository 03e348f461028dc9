#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumio::locale {

// The platform's locale services, by the platform's locale names. The ICU headers stay behind this
// interface.

// The identifier of the current locale (ASCII, at most 199 characters).
[[nodiscard]] std::string currentPlatformLocaleId();
// The identifiers of every locale the platform offers.
[[nodiscard]] std::vector<std::string> availablePlatformLocaleIds();
// The platform's name of the locale made from a normalised identifier ("de-DE@collation=phonebook").
[[nodiscard]] std::string platformLocaleName(std::string_view id);
// Whether the platform knows the calendar of that type ("gregorian", "islamic-civil").
[[nodiscard]] bool platformKnowsCalendar(std::string_view type);

} // namespace lumio::locale
