/*
 * Finds a bundle's resource files by language and looks up localized strings in them. A file
 * directly in the resource folder wins, then the preferred languages in their order, then English.
 * localizedString finds its tables through the same search and keeps the parsed ones in tables_
 * for later calls.
 */
#include "shell/ios/NimbraBundle.h"

#include "platform/os/LocaleId.h"

#include <array>
#include <fstream>
#include <iterator>

namespace ios {

namespace {

// Languages whose ".lproj" folder names the script too.
constexpr std::array<std::string_view, 8> kScriptedLanguages{"zh", "az", "bs", "ha", "iu", "sr", "tg", "uz"};

bool fileExists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

std::string folderOf(const platform::LocaleId& locale) {
    // With script "Hans" the folder for "zh" is "zh_Hans"; a language outside the list gives its
    // bare name, such as "de".
    for (std::string_view scripted : kScriptedLanguages) {
        if (locale.language() == scripted) return locale.language() + "_" + locale.script();
    }
    return locale.language();
}

}  // namespace

std::filesystem::path NimbraBundle::defaultBundlePath(const std::filesystem::path& frameworkPath) {
    return frameworkPath / "Versions" / "1.0";
}

std::optional<std::filesystem::path> NimbraBundle::pathForLocalizedResource(std::string_view name) const {
    if (auto direct = resourcePath_ / name; fileExists(direct)) return direct;
    size_t start = 0;
    // With "de;fr" the pieces start at 0 and 3; after the last, start becomes 6, past the size of
    // 5, and the loop ends. Empty pieces and ones that do not parse are skipped.
    while (start <= preferredLanguages_.size()) {
        size_t end = preferredLanguages_.find(';', start);
        if (end == std::string::npos) end = preferredLanguages_.size();
        platform::LocaleId locale;
        if (end > start && locale.parse(std::string_view(preferredLanguages_).substr(start, end - start))) {
            if (auto candidate = resourcePath_ / (folderOf(locale) + ".lproj") / name; fileExists(candidate)) return candidate;
        }
        start = end + 1;
    }
    if (auto english = resourcePath_ / "en.lproj" / name; fileExists(english)) return english;
    return std::nullopt;
}

std::optional<std::filesystem::path> NimbraBundle::pathForResource(std::string_view name, std::string_view type) const {
    std::string file(name);
    if (!type.empty()) file += "." + std::string(type);
    return pathForLocalizedResource(file);
}

std::string NimbraBundle::localizedString(std::string_view key, std::string_view value, std::string_view table) {
    const std::string file = std::string(table.empty() ? "Localizable" : table) + ".strings";
    auto loaded = tables_.find(file);
    if (loaded == tables_.end()) {
        if (auto path = pathForLocalizedResource(file)) {
            std::ifstream in(*path, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (auto text = utf8FromUtf16File(bytes)) {
                // Only a table that was found, decoded and parsed is kept, so after a failure the
                // next call searches again.
                if (auto parsed = parseStringsTable(*text)) loaded = tables_.emplace(file, std::move(*parsed)).first;
            }
        }
    }
    if (loaded != tables_.end()) {
        if (auto found = loaded->second.find(key); found != loaded->second.end()) return found->second;
    }
    // An unknown key yields the caller's value, or the key itself when that value is empty.
    return std::string(!value.empty() ? value : key);
}

}  // namespace ios
