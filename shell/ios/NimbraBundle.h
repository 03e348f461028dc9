#pragma once

#include "shell/ios/StringsTable.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ios {

// The engine's own resource bundle: localized resource files in ".lproj" folders and their string
// tables, looked up for the user's preferred languages.
class NimbraBundle {
public:
    // The bundle folder beside the engine: FRAMEWORK/Versions/1.0.
    [[nodiscard]] static std::filesystem::path defaultBundlePath(const std::filesystem::path& frameworkPath);

    // preferredLanguages: ";"-separated locale identifiers, most preferred first.
    NimbraBundle(std::filesystem::path resourcePath, std::string preferredLanguages)
        : resourcePath_(std::move(resourcePath)), preferredLanguages_(std::move(preferredLanguages)) {}

    // The resource directly under the resource path, else in the first preferred language's ".lproj"
    // folder that has it (the folder is the language, or language_script for Chinese and the languages
    // written in several scripts), else in "en.lproj"; absent when none has it.
    [[nodiscard]] std::optional<std::filesystem::path> pathForLocalizedResource(std::string_view name) const;
    [[nodiscard]] std::optional<std::filesystem::path> pathForResource(std::string_view name, std::string_view type) const;
    // Interface files are never loaded.
    [[nodiscard]] bool loadNibNamed(std::string_view) const { return false; }

    // The string of a key in a table ("Localizable" when none is named); a table is read once, and one
    // that is missing is looked for again on every request. Without the key: value when not empty, else
    // the key.
    [[nodiscard]] std::string localizedString(std::string_view key, std::string_view value, std::string_view table);

private:
    std::filesystem::path resourcePath_;
    std::string preferredLanguages_;
    std::map<std::string, StringsTable, std::less<>> tables_;
};

}  // namespace ios
