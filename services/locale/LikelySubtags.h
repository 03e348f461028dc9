#pragma once

#include <span>
#include <string_view>

namespace lumio::locale {

// One row of the likely-subtag tables: a key and the script or region it suggests.
struct LikelyLanguageRow {
    std::string_view language;
    std::string_view script;
    std::string_view region; // empty when the language has no usual region
};

struct LikelyKeyRow {
    std::string_view key; // "language_region" or "language_script"
    std::string_view value;
};

// The usual script and region of each language, looked up by exact language.
[[nodiscard]] std::span<const LikelyLanguageRow> likelyLanguageRows();
[[nodiscard]] const LikelyLanguageRow* likelyLanguageRow(std::string_view language);

// The script of a language in a region where it is written otherwise than usual ("zh_TW" Hant), and
// the region of a language written in an unusual script ("zh_Hant" TW). Empty when not listed.
[[nodiscard]] std::string_view likelyScriptOfLanguageRegion(std::string_view key);
[[nodiscard]] std::string_view likelyRegionOfLanguageScript(std::string_view key);

// The writing-direction class of a script: 2 right to left, 4 vertical (Mong), 1 every other script
// and no script at all.
[[nodiscard]] int scriptDirectionClass(std::string_view script);

} // namespace lumio::locale
