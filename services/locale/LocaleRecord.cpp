/*
 * Parses a locale identifier into a record and answers questions about its parts. Parsing copies
 * the text into a fixed array, walks it subtag by subtag through a grammar table, and fixes case
 * and separators in that same array while storing the position of each part. A lookup of the
 * likely script and region follows and depends on the normalised case. Readers then cut views out
 * of the array, and keywords are walked again from the text on each request. The static functions
 * wrap these readers with argument checks, a status and a caller's buffer.
 */
#include "services/locale/LocaleRecord.h"

#include "platform/os/AsciiCase.h"
#include "services/locale/LikelySubtags.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace lumio::locale {

namespace {

enum class SubtagCharKind { Letter, Digit };

// The kinds of the characters after a subtag's first one.
enum class SubtagRest { Letters, Digits, LettersAndDigits };

enum class SubtagAction { Language, Script, Region, Variant, KeywordName, KeywordValue };

// One row of the subtag grammar. A row applies when its state is at least the walk's state, its
// separator matches ('\0' the start of the text), the length lies within its bounds and the kinds of
// the first and the other characters are its own; the first applying row wins.
struct SubtagGrammarRow {
    // The state the row belongs to: 0 is the start, 1 follows the language, 2 the script, 3 a
    // region or variant, 4 a keyword value and 5 a keyword name. Accepting rows of higher states
    // is what makes parts optional: "en-US" goes from state 1 straight to the region row of state
    // 2.
    int state;
    char separator;
    std::size_t minLength;
    std::size_t maxLength;
    SubtagCharKind first;
    SubtagRest rest;
    SubtagAction action;
    int next;
};

// Row order matters where shapes overlap. Four letters after the language match the script row
// first; once a script has been read, that row's state 1 is below the walk's 2, and the same shape
// falls through to the last variant row.
constexpr SubtagGrammarRow subtagGrammar[] = {
    {0, '\0', 2, 8, SubtagCharKind::Letter, SubtagRest::Letters, SubtagAction::Language, 1},
    {1, '-', 4, 4, SubtagCharKind::Letter, SubtagRest::Letters, SubtagAction::Script, 2},
    {2, '-', 2, 2, SubtagCharKind::Letter, SubtagRest::Letters, SubtagAction::Region, 3},
    {2, '-', 3, 3, SubtagCharKind::Digit, SubtagRest::Digits, SubtagAction::Region, 3},
    {3, '-', 5, 8, SubtagCharKind::Letter, SubtagRest::Letters, SubtagAction::Variant, 3},
    {3, '-', 4, 4, SubtagCharKind::Digit, SubtagRest::Letters, SubtagAction::Variant, 3},
    {3, '-', 1, 20, SubtagCharKind::Letter, SubtagRest::Letters, SubtagAction::Variant, 3},
    {3, '@', 1, 20, SubtagCharKind::Letter, SubtagRest::Letters, SubtagAction::KeywordName, 5},
    {4, ';', 1, 20, SubtagCharKind::Letter, SubtagRest::Letters, SubtagAction::KeywordName, 5},
    {5, '=', 1, 20, SubtagCharKind::Letter, SubtagRest::Letters, SubtagAction::KeywordValue, 4},
    {5, '=', 1, 20, SubtagCharKind::Digit, SubtagRest::Digits, SubtagAction::KeywordValue, 4},
    {5, '=', 1, 20, SubtagCharKind::Letter, SubtagRest::LettersAndDigits, SubtagAction::KeywordValue, 4},
};

// Tests ASCII ranges only, so a byte of a multi-byte UTF-8 character is neither letter nor digit
// and ends a subtag.
bool isSubtagLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isSubtagDigit(char c) { return c >= '0' && c <= '9'; }
bool isSubtagChar(char c) { return isSubtagLetter(c) || isSubtagDigit(c); }

// The composition of a subtag's characters after the first; none for a one-character subtag.
std::optional<SubtagRest> subtagRest(std::string_view subtag)
{
    // The first character is judged by the caller. `subtag` must not be empty, since substr(1)
    // would then throw.
    bool letters = false;
    bool digits = false;
    for (const char c : subtag.substr(1)) {
        (isSubtagLetter(c) ? letters : digits) = true;
    }
    if (letters && digits) {
        return SubtagRest::LettersAndDigits;
    }
    if (letters) {
        return SubtagRest::Letters;
    }
    if (digits) {
        return SubtagRest::Digits;
    }
    return std::nullopt;
}

const SubtagGrammarRow* matchSubtagRow(int state, char separator, std::string_view subtag)
{
    const auto rest = subtagRest(subtag);
    if (!rest) {
        return nullptr;
    }
    const auto first = isSubtagDigit(subtag[0]) ? SubtagCharKind::Digit : SubtagCharKind::Letter;
    for (const auto& row : subtagGrammar) {
        if (row.state >= state && row.separator == separator && subtag.size() >= row.minLength &&
            subtag.size() <= row.maxLength && row.first == first && row.rest == *rest) {
            return &row;
        }
    }
    return nullptr;
}

// Grows `span` to end where `end` does, or starts it at `offset`.
void extendLocaleSpan(LocaleSpan& span, int32_t offset, int32_t end)
{
    if (!span.present()) {
        span.offset = offset;
    }
    // The length runs from the first entry to the latest, separators included: for "en-US-ABC-DEF"
    // the variants start at 6 and grow from length 3 to 7, reading "ABC-DEF".
    span.length = end - span.offset;
}

// The keywords of a record's text, from the keywords span on: "name[=value]" entries joined by ";".
// A value is the run of letters, digits and "-" after "=". Calls `visit` until it returns true.
template <typename Visit>
void walkLocaleKeywords(std::string_view text, LocaleSpan span, Visit visit)
{
    if (!span.present()) {
        return;
    }
    const auto spanEnd = static_cast<std::size_t>(span.offset + span.length);
    std::size_t pos = static_cast<std::size_t>(span.offset);
    while (pos < spanEnd) {
        const auto nameStart = pos;
        while (pos < text.size() && isSubtagChar(text[pos])) {
            ++pos;
        }
        LocaleRecord::Keyword keyword{text.substr(nameStart, pos - nameStart), std::nullopt};
        if (pos < text.size() && text[pos] == '=') {
            const auto valueStart = ++pos;
            // This run is bounded by the text and not by the span. For "de@xy=ab-cd" the parse
            // ends the span after "ab", because no row takes "-" in state 4, yet the value read
            // here is "ab-cd".
            while (pos < text.size() && (isSubtagChar(text[pos]) || text[pos] == '-')) {
                ++pos;
            }
            // An "=" with nothing after it gives a present but empty value, which differs from a
            // name without "=".
            keyword.value = text.substr(valueStart, pos - valueStart);
        }
        if (visit(keyword) || pos >= text.size() || text[pos] != ';') {
            return;
        }
        ++pos;
    }
}

} // namespace

// `status` is written only on failure, so a caller sets it beforehand. The caller owns the record
// and gives it back through release.
LocaleRecord* LocaleRecord::create(const char* id, GlobalizationStatus* status)
{
    auto* record = new (std::nothrow) LocaleRecord();
    if (record == nullptr) {
        *status = status::MemoryAllocationError;
        return nullptr;
    }
    record->parse(id == nullptr ? defaultId : std::string_view(id));
    return record;
}

LocaleRecord* LocaleRecord::copy(const LocaleRecord* source, GlobalizationStatus* status)
{
    if (source == nullptr) {
        return create(nullptr, status);
    }
    // The parts are stored as offsets and not as views, so they stay right in the copy, whose text
    // lies at another address.
    auto* record = new (std::nothrow) LocaleRecord(*source);
    if (record == nullptr) {
        *status = status::MemoryAllocationError;
    }
    return record;
}

// Pairs with the new in create and copy; deleting null does nothing.
void LocaleRecord::release(LocaleRecord* record) { delete record; }

void LocaleRecord::parse(std::string_view text)
{
    // An identifier that does not fit with its terminator is kept as empty text.
    if (text.size() < idCapacity) {
        // No terminator is copied: the array starts zero-filled and the text is shorter than it,
        // so a zero always follows.
        std::memcpy(id_.data(), text.data(), text.size());
    }
    const auto length = std::strlen(id_.data());
    char* chars = id_.data();

    // Walk the subtags: each is a separator and a run of letters and digits, classified by the
    // grammar; its action records its span and sets its case in place.
    int state = 0;
    std::size_t pos = 0;
    bool first = true;
    // `first` lets the body run once for empty text, which records a present language of length 0.
    while (first || pos < length) {
        char separator = '\0';
        std::size_t start = pos;
        if (!first) {
            if (chars[pos] == '_') {
                chars[pos] = '-';
            } else if (chars[pos] == ',') {
                chars[pos] = ';';
            }
            separator = chars[pos];
            // Another character, such as the "." in "en.x", ends the parse and keeps the parts
            // found so far.
            if (std::strchr("-@;=", separator) == nullptr) {
                break;
            }
            start = pos + 1;
        }
        std::size_t end = start;
        while (end < length && isSubtagChar(chars[end])) {
            ++end;
        }
        // A separator with nothing after it, as in "en-", also ends the parse, with the language
        // "en" kept.
        if (end == start && !first) {
            break;
        }
        const std::string_view subtag(chars + start, end - start);
        const SubtagGrammarRow* row = subtag.empty() ? nullptr : matchSubtagRow(state, separator, subtag);
        if (row == nullptr) {
            // Up to the region and variants, text that fits no row makes the whole identifier the
            // language; among keywords the rest is ignored.
            if (state <= 3) {
                // "i-default" takes this path: "i" is a single character, for which subtagRest
                // gives nothing, so all nine characters become the language.
                std::transform(chars, chars + length, chars, platform::asciiLower);
                language_ = {0, static_cast<int32_t>(length)};
            }
            break;
        }
        const auto offset = static_cast<int32_t>(start);
        const auto stop = static_cast<int32_t>(end);
        switch (row->action) {
        case SubtagAction::Language:
            std::transform(chars + start, chars + end, chars + start, platform::asciiLower);
            language_ = {offset, stop - offset};
            break;
        case SubtagAction::Script:
            // "hANT" becomes "hant" and then "Hant", the form used in the likely-subtag keys.
            std::transform(chars + start, chars + end, chars + start, platform::asciiLower);
            chars[start] = platform::asciiUpper(chars[start]);
            script_ = {offset, stop - offset};
            break;
        case SubtagAction::Region:
            std::transform(chars + start, chars + end, chars + start, platform::asciiUpper);
            region_ = {offset, stop - offset};
            break;
        case SubtagAction::Variant:
            std::transform(chars + start, chars + end, chars + start, platform::asciiUpper);
            extendLocaleSpan(variants_, offset, stop);
            break;
        case SubtagAction::KeywordName:
            std::transform(chars + start, chars + end, chars + start, platform::asciiLower);
            extendLocaleSpan(keywords_, offset, stop);
            break;
        // A value keeps the case it was written in, unlike the name, so comparing values is
        // case-sensitive.
        case SubtagAction::KeywordValue:
            extendLocaleSpan(keywords_, offset, stop);
            break;
        }
        state = row->next;
        pos = end;
        first = false;
    }
    // Has to come after the walk, because its keys are built from the stored spans in their
    // normalised case, such as "zh_TW" from "zh_tw".
    fillLikelySubtags();
}

void LocaleRecord::fillLikelySubtags()
{
    const auto languageText = spanText(language_);
    // A language text longer than 11 characters is looked up as empty, which can happen when a
    // whole identifier became the language.
    const std::string language(languageText.size() <= 11 ? languageText : std::string_view{});
    const auto region = spanText(region_);
    const auto script = spanText(script_);
    const LikelyLanguageRow* row = likelyLanguageRow(language);

    // The script: the language's in this region, else the explicit one, else the language's usual.
    std::string_view likelyScript =
        region.empty() ? script : likelyScriptOfLanguageRegion(language + "_" + std::string(region));
    if (likelyScript.empty() && row != nullptr) {
        likelyScript = row->script;
    }
    // The region: the language's in that script, else the explicit one, else the language's usual.
    std::string_view likelyRegion = region;
    // For "zh-Hant" the key "zh_Hant" yields TW. For "zh-TW" the likely script is Hant, but there
    // is no explicit script to build a key from, so the likely region comes from the language's
    // row.
    if (!likelyScript.empty()) {
        likelyScript_ = likelyScript;
        likelyRegion = script.empty() ? std::string_view{}
                                      : likelyRegionOfLanguageScript(language + "_" + std::string(script));
    }
    if (likelyRegion.empty() && row != nullptr) {
        likelyRegion = row->region;
    }
    likelyRegion_ = likelyRegion;
}

// The view points into id_, so it is valid only while the record lives.
std::string_view LocaleRecord::spanText(LocaleSpan span) const
{
    return span.present() ? id().substr(static_cast<std::size_t>(span.offset), static_cast<std::size_t>(span.length))
                          : std::string_view{};
}

std::string_view LocaleRecord::part(Part which) const
{
    switch (which) {
    case Part::Id:
        return id();
    case Part::Language:
        return spanText(language_);
    case Part::Script:
        return spanText(script_);
    case Part::LikelyScript:
        return likelyScript_;
    case Part::Region:
        return spanText(region_);
    case Part::LikelyRegion:
        return likelyRegion_;
    case Part::Variants:
        return spanText(variants_);
    }
    return {};
}

std::string_view LocaleRecord::scriptOrLikelyText() const
{
    return script_.present() ? spanText(script_) : std::string_view(likelyScript_);
}

std::string_view LocaleRecord::regionOrLikelyText() const
{
    return region_.present() ? spanText(region_) : std::string_view(likelyRegion_);
}

int32_t LocaleRecord::keywordTotal() const
{
    int32_t total = 0;
    walkLocaleKeywords(id(), keywords_, [&total](const Keyword&) {
        ++total;
        return false;
    });
    return total;
}

std::optional<LocaleRecord::Keyword> LocaleRecord::keywordAt(int32_t index) const
{
    std::optional<Keyword> found;
    int32_t at = 0;
    walkLocaleKeywords(id(), keywords_, [&](const Keyword& keyword) {
        // Counting starts at 0, so a negative index matches nothing and ends as not found, like
        // one past the end.
        if (at++ == index) {
            found = keyword;
        }
        return found.has_value();
    });
    return found;
}

std::optional<LocaleRecord::Keyword> LocaleRecord::findKeyword(std::string_view name) const
{
    std::optional<Keyword> found;
    walkLocaleKeywords(id(), keywords_, [&](const Keyword& keyword) {
        // The comparison is exact: parse lowered the names in the record, so `name` must be lower
        // case too. Of duplicate names the first one is found.
        if (keyword.name == name) {
            found = keyword;
        }
        return found.has_value();
    });
    return found;
}

int32_t LocaleRecord::getPart(const LocaleRecord* record, int32_t part, char* buffer, int32_t capacity,
                              GlobalizationStatus* status)
{
    *status = status::NoError;
    // The range check comes before the cast below, so part() only receives numbers that name an
    // enumerator.
    if (record == nullptr || part < 0 || part > static_cast<int32_t>(Part::Variants)) {
        *status = status::IllegalArgumentError;
        return 0;
    }
    return copyLocaleText(record->part(static_cast<Part>(part)), buffer, capacity, status);
}

int32_t LocaleRecord::scriptOrLikely(const LocaleRecord* record, char* buffer, int32_t capacity,
                                     GlobalizationStatus* status)
{
    *status = status::NoError;
    if (record == nullptr) {
        *status = status::IllegalArgumentError;
        return 0;
    }
    const auto needed = copyLocaleText(record->scriptOrLikelyText(), buffer, capacity, status);
    // The warning is merged instead of assigned, because `status` may already hold the outcome of
    // the copy. This happens even when the likely script is empty too.
    if (!record->script_.present()) {
        mergeGlobalizationStatus(status, status::UsingFallbackWarning);
    }
    return needed;
}

int32_t LocaleRecord::regionOrLikely(const LocaleRecord* record, char* buffer, int32_t capacity,
                                     GlobalizationStatus* status)
{
    *status = status::NoError;
    if (record == nullptr) {
        *status = status::IllegalArgumentError;
        return 0;
    }
    const auto needed = copyLocaleText(record->regionOrLikelyText(), buffer, capacity, status);
    // "en-US" returns its own region without this warning, while "en" returns the likely region
    // with it.
    if (!record->region_.present()) {
        mergeGlobalizationStatus(status, status::UsingFallbackWarning);
    }
    return needed;
}

int32_t LocaleRecord::keywordCount(const LocaleRecord* record, GlobalizationStatus* status)
{
    *status = status::NoError;
    if (record == nullptr) {
        *status = status::IllegalArgumentError;
        return 0;
    }
    return record->keywordTotal();
}

int32_t LocaleRecord::keywordName(const LocaleRecord* record, int32_t index, char* buffer, int32_t capacity,
                                  GlobalizationStatus* status)
{
    *status = status::NoError;
    if (record == nullptr) {
        *status = status::IllegalArgumentError;
        return 0;
    }
    const auto keyword = record->keywordAt(index);
    if (!keyword) {
        *status = status::IndexOutOfBoundsError;
        return 0;
    }
    return copyLocaleText(keyword->name, buffer, capacity, status);
}

int32_t LocaleRecord::keywordValue(const LocaleRecord* record, const char* name, char* buffer, int32_t capacity,
                                   GlobalizationStatus* status)
{
    *status = status::NoError;
    if (record == nullptr || name == nullptr) {
        *status = status::IllegalArgumentError;
        return 0;
    }
    // Lowers a copy of the name to the form parse stored, so "Collation" finds "collation".
    std::string lowered(name);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), platform::asciiLower);
    const auto keyword = record->findKeyword(lowered);
    if (!keyword) {
        *status = status::IndexOutOfBoundsError;
        return 0;
    }
    if (!keyword->value) {
        *status = status::UnexpectedToken;
        return 0;
    }
    return copyLocaleText(*keyword->value, buffer, capacity, status);
}

int32_t LocaleRecord::scriptDirection(const LocaleRecord* record, GlobalizationStatus* status)
{
    *status = status::NoError;
    if (record == nullptr) {
        *status = status::IllegalArgumentError;
        return 0;
    }
    // An explicit script wins over the tables: "az-Arab" is classed by Arab, whatever script is
    // usual for az.
    return scriptDirectionClass(record->scriptOrLikelyText());
}

} // namespace lumio::locale
