#pragma once

#include <string>
#include <vector>

namespace platform {

// The user's preferred languages as locale identifiers joined by ';' ("fr-CA;en-US"), "en" when none is
// known. Computed on the first call from languagePreferenceEntries and kept for the process.
[[nodiscard]] const std::string& preferredLanguages();

// The user's language preferences as the system gives them: the entries of LANGUAGE (separated by ':'),
// or else the first set one of LC_ALL, LC_MESSAGES and LANG. "C" and "POSIX" name no language.
[[nodiscard]] std::vector<std::string> languagePreferenceEntries();

// The preferred-languages text of the given preference entries: each is canonicalised as a locale name,
// and the valid ones are written as identifiers with '-'; "en" when none is valid.
[[nodiscard]] std::string preferredLanguagesFrom(const std::vector<std::string>& entries);

}  // namespace platform
