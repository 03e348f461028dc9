#include "platform/os/LocaleId.h"

#include "platform/os/AsciiCase.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {

enum class Part { kLanguage, kScript, kRegion };

// The grammar: a run of a given length read in a given state fills a part and moves to the next state.
struct GrammarRow {
    size_t runLength;
    int state;
    Part part;
    int nextState;
};
constexpr std::array<GrammarRow, 7> kGrammar = {{
    {2, 0, Part::kLanguage, 1},
    {3, 0, Part::kLanguage, 1},
    {4, 1, Part::kScript, 2},
    {2, 1, Part::kRegion, 3},
    {3, 1, Part::kRegion, 3},
    {2, 2, Part::kRegion, 3},
    {3, 2, Part::kRegion, 3},
}};

bool isAsciiAlphanumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), asciiLower);
    return text;
}

std::string upperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), asciiUpper);
    return text;
}

bool isOneOf(const std::string& value, std::initializer_list<std::string_view> choices) {
    return std::find(choices.begin(), choices.end(), value) != choices.end();
}

}  // namespace

LocaleId::LocaleId(const char* text) {
    if (text) (void)parse(text);
}

void LocaleId::clear() {
    language_.clear();
    script_.clear();
    region_.clear();
}

bool LocaleId::parse(std::string_view text) {
    // 1. Read the runs by the grammar; a run that matches no row makes the text invalid.
    clear();
    int state = 0;
    size_t position = 0;
    while (true) {
        size_t end = position;
        while (end < text.size() && isAsciiAlphanumeric(text[end])) ++end;
        const size_t length = end - position;
        if (length == 0) break;
        auto row = std::find_if(kGrammar.begin(), kGrammar.end(),
                                [&](const GrammarRow& r) { return r.runLength == length && r.state == state; });
        if (row == kGrammar.end()) {
            clear();
            return false;
        }
        std::string run(text.substr(position, length));
        switch (row->part) {
            case Part::kLanguage: language_ = std::move(run); break;
            case Part::kScript: script_ = std::move(run); break;
            case Part::kRegion: region_ = std::move(run); break;
        }
        state = row->nextState;
        if (end >= text.size()) break;
        position = end + 1;
    }
    // 2. Without a language there is no identifier.
    if (language_.empty()) {
        clear();
        return false;
    }
    // 3. Normalise the case of each part.
    language_ = lowerCase(std::move(language_));
    if (!script_.empty()) script_ = asciiUpper(script_[0]) + lowerCase(script_.substr(1));
    region_ = upperCase(std::move(region_));
    // 4. Languages written in several scripts get their default script.
    applyDefaultScript();
    return true;
}

void LocaleId::applyDefaultScript() {
    if (script_.empty() && isOneOf(language_, {"az", "bs", "sr", "tg", "uz"})) script_ = "Cyrl";
    if (script_.empty() && language_ == "iu") script_ = "Cans";
    if (language_ == "ha" && (script_.empty() || isOneOf(region_, {"GH", "NE"}))) script_ = "Latn";
    if (language_ == "zh") {
        if (isOneOf(region_, {"CN", "SG"})) {
            script_ = "Hans";
        } else if (isOneOf(region_, {"TW", "HK", "MO"})) {
            script_ = "Hant";
        } else if (script_.empty()) {
            script_ = "Hans";
        }
    }
    if (language_ == "mn" && region_ == "CN") script_ = "Mong";
    if (language_ == "mn" && region_ == "SG") script_ = "Cyrl";
    if (language_ == "pa" && region_ == "PK") script_ = "Arab";
    if (language_ == "pa" && region_ == "IN") script_ = "Guru";
}

bool LocaleId::needsScript() const { return isOneOf(language_, {"az", "bs", "ha", "iu", "sr", "tg", "uz"}); }

std::string LocaleId::toText(char separator) const {
    std::string text = language_;
    const bool showScript = needsScript() || (language_ == "zh" && region_.empty());
    if (showScript && !script_.empty()) text += separator + script_;
    if (!region_.empty()) text += separator + region_;
    return text;
}

std::string LocaleId::languageAndScript(char separator) const {
    std::string text = language_;
    if ((needsScript() || language_ == "zh") && !script_.empty()) text += separator + script_;
    return text;
}

}  // namespace platform
