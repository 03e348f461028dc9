#pragma once

#include "services/locale/ServiceLocale.h"

#include <cstdint>

struct UCollator;

namespace lumio::locale {

// The option bits of a collator, each a Boolean property of the script class.
enum class CollatorOption : uint32_t {
    IgnoreCase = 1,
    IgnoreSymbols = 2,
    IgnoreKanaType = 4,
    IgnoreDiacritics = 8,
    IgnoreCharacterWidth = 16,
    NumericComparison = 32,
};

// The two presets: sorting clears every option, matching sets all but numeric comparison.
enum class CollatorMode { Sorting, Matching };

// Compares strings by the rules of the locale resolved for collation (the platform's root rules for
// the current locale), with the options set on it.
class CollatorCore {
public:
    // A core for `requested`, its locale opened for "collation"; null on failure (status set).
    [[nodiscard]] static CollatorCore* create(const LocaleRecord* requested, GlobalizationStatus* status);
    ~CollatorCore();
    CollatorCore(const CollatorCore&) = delete;
    CollatorCore& operator=(const CollatorCore&) = delete;

    [[nodiscard]] const ServiceLocale& locale() const { return locale_; }
    [[nodiscard]] bool option(CollatorOption which) const { return (options_ & static_cast<uint32_t>(which)) != 0; }
    // Sets or clears an option; status 12 for the options the platform cannot honour (the bit is
    // still kept).
    void setOption(CollatorOption which, bool value, GlobalizationStatus* status);
    void applyMode(CollatorMode mode);

    // -1, 0 or 1. Texts are taken up to their first NUL; an empty text is smaller than any other.
    [[nodiscard]] int32_t compare(const char16_t* first, int32_t firstLength, const char16_t* second,
                                  int32_t secondLength, GlobalizationStatus* status) const;

private:
    CollatorCore() = default;
    void applyPlatformOptions();

    uint32_t options_ = 0;
    ServiceLocale locale_;
    UCollator* collator_ = nullptr;
};

} // namespace lumio::locale
