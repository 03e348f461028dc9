/*
 * Turns the environment's language settings into the one text that preferredLanguages keeps for
 * the process. languagePreferenceEntries gathers the raw names; preferredLanguagesFrom then
 * canonicalises, parses and joins them. The order of the entries is the order of preference and is
 * kept throughout.
 */
#include "platform/os/PreferredLanguages.h"

#include "platform/os/LocaleId.h"

#include <unicode/uloc.h>

#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

bool namesNoLanguage(std::string_view entry) { return entry.empty() || entry == "C" || entry == "POSIX"; }

// The locale service's canonical form ("en_US.UTF-8" -> "en_US"); the entry itself when that fails.
std::string canonicalLocale(const std::string& entry) {
    char buffer[ULOC_FULLNAME_CAPACITY];
    UErrorCode error = U_ZERO_ERROR;
    int32_t length = uloc_canonicalize(entry.c_str(), buffer, sizeof buffer, &error);
    // The length ICU gives leaves out the terminator, so a name that fills the buffer exactly is
    // no failure to ICU but has no room for one; it is treated like an error here.
    if (U_FAILURE(error) || length >= static_cast<int32_t>(sizeof buffer)) return entry;
    return std::string(buffer, static_cast<size_t>(length));
}

}  // namespace

std::vector<std::string> languagePreferenceEntries() {
    std::vector<std::string> entries;
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        std::string_view rest = list;
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            std::string_view entry = rest.substr(0, colon);
            if (!namesNoLanguage(entry)) entries.emplace_back(entry);
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        }
        // A LANGUAGE of only "C" or colons leaves no entry and falls through to the locale
        // variables.
        if (!entries.empty()) return entries;
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        if (!namesNoLanguage(value)) entries.emplace_back(value);
        // The first set variable decides even when it names no language: LC_ALL=C with LANG=de_DE
        // gives no entry, so the text becomes "en".
        break;
    }
    return entries;
}

std::string preferredLanguagesFrom(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries) {
        LocaleId id;
        if (!id.parse(canonicalLocale(entry))) continue;
        if (!text.empty()) text += ';';
        text += id.toText('-');
    }
    return text.empty() ? "en" : text;
}

const std::string& preferredLanguages() {
    static const std::string kept = preferredLanguagesFrom(languagePreferenceEntries());
    return kept;
}

}  // namespace platform
