/*
 * Compares strings by a locale's collation rules with ICU. Creation resolves the locale, opens the
 * platform collator and applies the option bits; later option or mode changes update the bits
 * first and then push them to the collator. Comparison cuts both texts at a NUL, folds character
 * width itself where asked, and leaves the ordering to the collator. The bits are the master copy,
 * so a change to them has to be followed by `applyPlatformOptions`.
 */
#include "services/locale/CollatorCore.h"

#include <unicode/ucol.h>
#include <unicode/unorm2.h>

#include <new>
#include <string>

namespace lumio::locale {

namespace {

// 1 + 2 + 4 + 8 + 16, which leaves out 32, numeric comparison.
constexpr uint32_t collatorMatchingOptions = 31;

// The text up to its first NUL character.
std::u16string_view collatedText(const char16_t* text, int32_t length)
{
    const std::u16string_view whole(text, static_cast<std::size_t>(length));
    // Without a NUL, `find` gives npos and `substr` keeps the whole text.
    return whole.substr(0, whole.find(u'\0'));
}

// Width-insensitive text: the compatibility composition folds full-width and half-width forms.
std::u16string widthFoldedText(std::u16string_view text, UErrorCode* error)
{
    const UNormalizer2* fold = unorm2_getNFKCInstance(error);
    const auto length = static_cast<int32_t>(text.size());
    // This call has no buffer and only measures, so it is expected to end in an overflow error,
    // which is cleared before the second call. Full-width U+FF21, for example, folds to a plain A.
    const int32_t needed = unorm2_normalize(fold, text.data(), length, nullptr, 0, error);
    if (*error != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(*error)) {
        return {};
    }
    *error = U_ZERO_ERROR;
    std::u16string folded(static_cast<std::size_t>(needed), u'\0');
    // The capacity is exactly `needed`, with no room for a terminator; ICU reports that as a
    // warning, which `U_FAILURE` does not count.
    unorm2_normalize(fold, text.data(), length, folded.data(), needed, error);
    return folded;
}

} // namespace

CollatorCore* CollatorCore::create(const LocaleRecord* requested, GlobalizationStatus* status)
{
    auto* core = new (std::nothrow) CollatorCore();
    if (core == nullptr) {
        *status = status::MemoryAllocationError;
        return nullptr;
    }
    if (!ServiceLocale::open(&core->locale_, requested, "collation", status)) {
        delete core;
        return nullptr;
    }
    // The current locale collates by the root rules.
    const auto& platform = core->locale_.resolved()->platformLocale();
    UErrorCode error = U_ZERO_ERROR;
    core->collator_ = ucol_open(platform ? platform->c_str() : "", &error);
    if (U_FAILURE(error)) {
        // A failed open leaves `collator_` null, so the destructor has nothing to close.
        delete core;
        *status = status::PlatformAPIFailed;
        return nullptr;
    }
    core->applyPlatformOptions();
    return core;
}

CollatorCore::~CollatorCore()
{
    if (collator_ != nullptr) {
        ucol_close(collator_);
    }
}

void CollatorCore::setOption(CollatorOption which, bool value, GlobalizationStatus* status)
{
    *status = status::NoError;
    const auto bit = static_cast<uint32_t>(which);
    options_ = value ? (options_ | bit) : (options_ & ~bit);
    applyPlatformOptions();
    // The bit reads back through `option`, but no collator attribute or folding step uses it, so
    // comparisons stay the same. Clearing such an option gives this status too.
    if (which == CollatorOption::IgnoreSymbols || which == CollatorOption::IgnoreKanaType) {
        *status = status::UnsupportedError;
    }
}

void CollatorCore::applyMode(CollatorMode mode)
{
    options_ = mode == CollatorMode::Matching ? collatorMatchingOptions : 0;
    applyPlatformOptions();
}

// Case and diacritics by the comparison strength (primary ignores both, secondary case alone; the
// case level keeps case at primary strength); numbers by numeric collation. Width is folded in
// compare.
void CollatorCore::applyPlatformOptions()
{
    const bool ignoreCase = option(CollatorOption::IgnoreCase);
    const bool ignoreDiacritics = option(CollatorOption::IgnoreDiacritics);
    UErrorCode error = U_ZERO_ERROR;
    // Ignoring case alone makes "a" equal to "A" but not to "á". Ignoring diacritics alone makes
    // "a" equal to "á", while the case level still parts it from "A". With neither, all three
    // differ.
    ucol_setStrength(collator_, ignoreDiacritics ? UCOL_PRIMARY : (ignoreCase ? UCOL_SECONDARY : UCOL_TERTIARY));
    ucol_setAttribute(collator_, UCOL_CASE_LEVEL, ignoreDiacritics && !ignoreCase ? UCOL_ON : UCOL_OFF, &error);
    ucol_setAttribute(collator_, UCOL_NUMERIC_COLLATION,
                      option(CollatorOption::NumericComparison) ? UCOL_ON : UCOL_OFF, &error);
}

int32_t CollatorCore::compare(const char16_t* first, int32_t firstLength, const char16_t* second,
                              int32_t secondLength, GlobalizationStatus* status) const
{
    *status = status::NoError;
    const auto a = collatedText(first, firstLength);
    const auto b = collatedText(second, secondLength);
    // An empty text sorts before any other.
    if (a.empty() || b.empty()) {
        // At least one text is empty here, so equal sizes mean both are.
        return a.size() == b.size() ? 0 : (a.empty() ? -1 : 1);
    }
    UErrorCode error = U_ZERO_ERROR;
    UCollationResult result;
    if (option(CollatorOption::IgnoreCharacterWidth)) {
        const auto foldedA = widthFoldedText(a, &error);
        const auto foldedB = widthFoldedText(b, &error);
        result = ucol_strcoll(collator_, foldedA.data(), static_cast<int32_t>(foldedA.size()), foldedB.data(),
                              static_cast<int32_t>(foldedB.size()));
    } else {
        result = ucol_strcoll(collator_, a.data(), static_cast<int32_t>(a.size()), b.data(),
                              static_cast<int32_t>(b.size()));
    }
    // Only width folding can set this error; the comparison made after a failed fold is dropped.
    if (U_FAILURE(error)) {
        *status = status::PlatformAPIFailed;
        return 0;
    }
    return result == UCOL_LESS ? -1 : (result == UCOL_EQUAL ? 0 : 1);
}

} // namespace lumio::locale
