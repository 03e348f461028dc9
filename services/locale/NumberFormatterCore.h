#pragma once

#include "services/locale/ServiceLocale.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumio::locale {

class NumberPlatformFormatter;

// What a core formats: plain numbers or amounts of money.
enum class NumberFormatterKind : int32_t { Number = 1, Currency = 2 };

// The integer attributes, by index.
enum class NumberIntAttribute : int32_t {
    FractionalDigits = 0,
    UseGrouping = 1,
    DigitsType = 2,
    LeadingZero = 3,
    TrailingZeros = 4,
    NegativeNumberFormat = 5,
    NegativeCurrencyFormat = 6,
    PositiveCurrencyFormat = 7,
};

// The text attributes, by index; the grouping pattern last.
enum class NumberTextAttribute : int32_t {
    DecimalSeparator = 0,
    GroupingSeparator = 1,
    NegativeSymbol = 2,
    CurrencyISOCode = 3,
    CurrencySymbol = 4,
    CurrencyDecimalSeparator = 5,
    CurrencyGroupingSeparator = 6,
    GroupingPattern = 7,
};

inline constexpr int32_t kNumberIntAttributeCount = 8;
inline constexpr int32_t kNumberTextAttributeCount = 8;

// Which currency text an amount is written with.
enum class CurrencyTextMode : int32_t { Symbol = 0, ISOCode = 1 };

// How parseNumber reads: the whole text as one number (white space around it allowed), the first
// number found in a text, or the digits alone without signs (for currency amounts).
enum class NumberParseMode : int32_t { Whole = 0, First = 1, Unsigned = 2 };

// Formats and parses numbers by the conventions of the locale resolved for "numberformat" and the
// attributes a script set; an attribute never set reads the platform's default for the locale. One
// platform formatter follows every change of the attributes.
class NumberFormatterCore {
public:
    // A core of `kind` for `requested`; null with status 6 for another kind.
    [[nodiscard]] static NumberFormatterCore* create(int32_t kind, const LocaleRecord* requested,
                                                     GlobalizationStatus* status);
    ~NumberFormatterCore();
    NumberFormatterCore(const NumberFormatterCore&) = delete;
    NumberFormatterCore& operator=(const NumberFormatterCore&) = delete;

    [[nodiscard]] NumberFormatterKind kind() const { return kind_; }
    [[nodiscard]] const ServiceLocale& locale() const { return locale_; }

    // The explicit value, else the platform default; -1 and status 6 for an index outside 0 to 7.
    [[nodiscard]] int32_t intAttribute(int32_t index, GlobalizationStatus* status) const;
    // Status 6 for a negative value or a bad index, 12 for the sign layouts of the locales that have
    // none, 5 for a value out of range; the attribute stays as it was on any failure.
    void setIntAttribute(int32_t index, int32_t value, GlobalizationStatus* status);
    // The explicit text, else the platform's.
    [[nodiscard]] std::u16string textAttribute(NumberTextAttribute which, GlobalizationStatus* status) const;
    // Status 6 and no change for an empty or over-long text, an ISO code that is not three upper-case
    // letters or a grouping pattern out of its form.
    void setTextAttribute(NumberTextAttribute which, std::u16string_view text, GlobalizationStatus* status);

    // The formatted value, with national digits substituted; currency cores write the currency text
    // of `mode`.
    [[nodiscard]] std::u16string format(int64_t value, CurrencyTextMode mode, GlobalizationStatus* status);
    [[nodiscard]] std::u16string format(double value, CurrencyTextMode mode, GlobalizationStatus* status);

    // The first number in `text` from `*start` on, read by `mode`; `*start` and `*end` receive where it
    // lies. Status 6 for an empty text or a start not inside it, 4 when no number is found.
    [[nodiscard]] double parseNumber(std::u16string_view text, int32_t* start, int32_t* end, NumberParseMode mode,
                                     GlobalizationStatus* status) const;
    // An amount with its currency text, whose layout must be one the formatter's currency formats
    // accept (status 4 otherwise). The currency text goes into `buffer`; status 13 when it does not fit
    // `capacity` units with the terminator.
    [[nodiscard]] double parseCurrency(std::u16string_view text, char16_t* buffer, int32_t capacity,
                                       GlobalizationStatus* status) const;

private:
    NumberFormatterCore() = default;
    [[nodiscard]] bool isSet(uint32_t flag) const { return (setFlags_ & flag) != 0; }
    [[nodiscard]] int32_t defaultIntAttribute(NumberIntAttribute which, GlobalizationStatus* status) const;
    [[nodiscard]] std::u16string defaultTextAttribute(NumberTextAttribute which) const;
    // Pushes every attribute into the platform formatter, with the currency text of `mode`.
    void applyAttributes(CurrencyTextMode mode, GlobalizationStatus* status);
    void applyAffixes(int32_t kind, int32_t formatIndex, CurrencyTextMode mode, GlobalizationStatus* status);
    // Formats through the platform formatter set to the currency text of `mode`.
    template <typename Produce>
    std::u16string formattedText(CurrencyTextMode mode, GlobalizationStatus* status, Produce produce);
    void substituteDigits(std::u16string* text, GlobalizationStatus* status) const;
    [[nodiscard]] bool hasNoSignLayouts() const;

    NumberFormatterKind kind_ = NumberFormatterKind::Number;
    uint32_t setFlags_ = 0;
    std::array<int32_t, kNumberIntAttributeCount> intValues_{};
    std::array<std::u16string, kNumberTextAttributeCount> textValues_;
    ServiceLocale locale_;
    // The formatter the attributes are pushed into, and one left as the platform made it, which
    // answers the defaults.
    NumberPlatformFormatter* platform_ = nullptr;
    NumberPlatformFormatter* defaults_ = nullptr;
    CurrencyTextMode platformMode_ = CurrencyTextMode::ISOCode;
};

} // namespace lumio::locale
