#pragma once

#include <string>
#include <string_view>

namespace platform {

// A locale identifier: language, script and region, read from texts such as "zh_TW" or "sr-Latn-RS".
// The text is read as runs of letters and digits separated by single other characters: a language of
// two or three characters, then an optional four-letter script, then an optional region of two or three
// characters. An empty run (the end, or two separators in a row) ends the reading; any other run makes
// the text invalid.
class LocaleId {
public:
    LocaleId() = default;
    // Parses the text; a null or invalid text leaves the identifier empty.
    explicit LocaleId(const char* text);

    // Answers whether the text is a valid identifier. The language becomes lower case, the script title
    // case and the region upper case, and languages written in several scripts get their default script.
    [[nodiscard]] bool parse(std::string_view text);
    void clear();

    // Whether the language is written in more than one script, so that its texts name the script.
    [[nodiscard]] bool needsScript() const;

    // Language, then the script (for languages that need it, and for zh without a region), then the region.
    [[nodiscard]] std::string toText(char separator) const;
    // Language, then the script for languages that need it and for zh.
    [[nodiscard]] std::string languageAndScript(char separator) const;

    [[nodiscard]] const std::string& language() const { return language_; }
    [[nodiscard]] const std::string& script() const { return script_; }
    [[nodiscard]] const std::string& region() const { return region_; }

private:
    void applyDefaultScript();

    std::string language_;
    std::string script_;
    std::string region_;
};

}  // namespace platform
