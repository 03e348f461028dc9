/*
 * Formats numbers and amounts through ICU with two formatters opened alike for one locale: one
 * receives the attribute changes, the other is only read and answers for attributes that were not
 * set. A setter validates its value, stores it, marks its bit in setFlags_ and pushes the whole
 * set again through applyAttributes. Formatting pushes again first when a currency core is asked
 * for a different currency text, then takes ICU's text and exchanges its digits. The object has to
 * come from create, because the other methods use both formatters without testing them for null.
 */
#include "services/locale/NumberFormatterCore.h"

#include "services/locale/NumberAffixPatterns.h"
#include "services/locale/PlatformTextBuffer.h"

#include <unicode/unum.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <new>

namespace lumio::locale {

// One platform number formatter, closed with its holder.
class NumberPlatformFormatter {
public:
    // Takes ownership of `handle`, which the destructor closes; copying is deleted because two
    // holders would close the same handle twice.
    explicit NumberPlatformFormatter(UNumberFormat* handle) : handle(handle) {}
    ~NumberPlatformFormatter() { unum_close(handle); }
    NumberPlatformFormatter(const NumberPlatformFormatter&) = delete;
    NumberPlatformFormatter& operator=(const NumberPlatformFormatter&) = delete;

    UNumberFormat* handle;
};

namespace {

// How an integer attribute is checked and which flag marks it set.
struct NumberIntAttributeRule {
    // The bits of this table and of the text table below must all differ, because both kinds of
    // attribute share setFlags_.
    uint32_t setFlag;
    int32_t largest;
};

// Rows stand in the order of NumberIntAttribute, whose value is the index. DigitsType holds the
// code point of the zero, and 0x10FFF6 + 9 = 0x10FFFF keeps the nine digits after it within
// Unicode. The limits 4, 15 and 3 of the layouts equal the highest format indexes of their kinds
// in kAffixPatterns, so affixPatternAt finds a row for each accepted value; a new layout needs
// both tables changed.
constexpr NumberIntAttributeRule kNumberIntAttributeRules[kNumberIntAttributeCount] = {
    {0x1, INT32_MAX}, {0x2, 1}, {0x4, 0x10FFF6}, {0x2000, 1}, {0x4000, 1}, {0x8, 4}, {0x800, 15}, {0x1000, 3},
};

// How a text attribute is checked, which flag marks it set and which platform symbol holds it (-1 for
// the two read as text attributes).
struct NumberTextAttributeRule {
    uint32_t setFlag;
    std::size_t longest;
    int32_t platformSymbol;
};

// Rows follow the order of NumberTextAttribute. The -1 entries must not reach the symbol
// functions: defaultTextAttribute handles both attributes in cases of their own, and
// applyAttributes names neither when it sets symbols.
constexpr NumberTextAttributeRule kNumberTextAttributeRules[kNumberTextAttributeCount] = {
    {0x10, 3, UNUM_DECIMAL_SEPARATOR_SYMBOL},
    {0x20, 3, UNUM_GROUPING_SEPARATOR_SYMBOL},
    {0x400, 3, UNUM_MINUS_SIGN_SYMBOL},
    {0x8000, 3, -1},
    {0x40, 127, UNUM_CURRENCY_SYMBOL},
    {0x100, 3, UNUM_MONETARY_SEPARATOR_SYMBOL},
    {0x200, 3, UNUM_MONETARY_GROUPING_SEPARATOR_SYMBOL},
    {0x80, 9, -1},
};

// The locales whose sign layouts cannot be changed, by resolved id.
constexpr std::string_view kNumberLocalesWithoutSignLayouts[] = {"or-IN", "en-IN", "ml-IN", "kn-IN", "ur-IN"};

// An affix expansion longer than this is dropped.
constexpr std::size_t kAffixExpansionLimit = 190;
// The secondary grouping size that keeps a single group.
constexpr int32_t kSingleGroupSize = 1024;

// Null stands for both an ICU failure and a lack of memory. Without a platform locale a null name
// is passed, which makes ICU use its default locale. The handle belongs to the holder only once
// that is allocated, so it is closed here when the allocation fails.
NumberPlatformFormatter* openNumberPlatformFormatter(NumberFormatterKind kind, const LocaleRecord* resolved)
{
    const auto& platform = resolved->platformLocale();
    UErrorCode error = U_ZERO_ERROR;
    UNumberFormat* handle = unum_open(kind == NumberFormatterKind::Currency ? UNUM_CURRENCY : UNUM_DECIMAL, nullptr,
                                      0, platform ? platform->c_str() : nullptr, nullptr, &error);
    if (U_FAILURE(error)) {
        return nullptr;
    }
    auto* formatter = new (std::nothrow) NumberPlatformFormatter(handle);
    if (formatter == nullptr) {
        unum_close(handle);
    }
    return formatter;
}

// A platform text, empty when the platform fails.
template <typename Read>
std::u16string platformNumberText(Read read)
{
    std::u16string text;
    readPlatformText(32, read, &text);
    return text;
}

std::u16string platformSymbol(const UNumberFormat* format, int32_t symbol)
{
    return platformNumberText([format, symbol](char16_t* buffer, int32_t capacity, UErrorCode* error) {
        return unum_getSymbol(format, static_cast<UNumberFormatSymbol>(symbol), buffer, capacity, error);
    });
}

std::u16string platformTextAttribute(const UNumberFormat* format, UNumberFormatTextAttribute attribute)
{
    return platformNumberText([format, attribute](char16_t* buffer, int32_t capacity, UErrorCode* error) {
        return unum_getTextAttribute(format, attribute, buffer, capacity, error);
    });
}

bool setPlatformSymbol(UNumberFormat* format, int32_t symbol, std::u16string_view text)
{
    UErrorCode error = U_ZERO_ERROR;
    unum_setSymbol(format, static_cast<UNumberFormatSymbol>(symbol), text.data(), static_cast<int32_t>(text.size()),
                   &error);
    return U_SUCCESS(error);
}

bool setPlatformTextAttribute(UNumberFormat* format, UNumberFormatTextAttribute attribute, std::u16string_view text)
{
    UErrorCode error = U_ZERO_ERROR;
    unum_setTextAttribute(format, attribute, text.data(), static_cast<int32_t>(text.size()), &error);
    return U_SUCCESS(error);
}

// U+104A0 becomes the pair D801 DCA0, while a code point up to U+FFFF stays one unit.
std::u16string numberCodePointUnits(char32_t codePoint)
{
    std::u16string units;
    if (codePoint > 0xFFFF) {
        units.push_back(static_cast<char16_t>(U16_LEAD(codePoint)));
        units.push_back(static_cast<char16_t>(U16_TRAIL(codePoint)));
    } else {
        units.push_back(static_cast<char16_t>(codePoint));
    }
    return units;
}

// One to nine characters: digits 1 to 9 separated by ";", optionally ending in ";*".
bool isGroupingPattern(std::u16string_view text)
{
    // An ending ";" has to be refused here, because the loop below accepts it at any odd place.
    if (text.empty() || text.size() > 9 || text.back() == u';') {
        return false;
    }
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char16_t unit = text[index];
        const bool digitPlace = index % 2 == 0;
        const bool last = index + 1 == text.size();
        // Even places hold a digit or a closing "*", odd ones hold ";". So "3;2;*" passes, "*"
        // alone fails at place 0 and "32" fails at place 1.
        if (digitPlace ? !((unit >= u'1' && unit <= u'9') || (unit == u'*' && last && index > 0)) : unit != u';') {
            return false;
        }
    }
    return true;
}

bool isIsoCurrencyCode(std::u16string_view text)
{
    if (text.size() != 3) {
        return false;
    }
    for (const char16_t unit : text) {
        if (unit < u'A' || unit > u'Z') {
            return false;
        }
    }
    return true;
}

} // namespace

NumberFormatterCore* NumberFormatterCore::create(int32_t kind, const LocaleRecord* requested,
                                                 GlobalizationStatus* status)
{
    if (kind != static_cast<int32_t>(NumberFormatterKind::Number) &&
        kind != static_cast<int32_t>(NumberFormatterKind::Currency)) {
        *status = status::IllegalArgumentError;
        return nullptr;
    }
    auto* core = new (std::nothrow) NumberFormatterCore();
    if (core == nullptr) {
        *status = status::MemoryAllocationError;
        return nullptr;
    }
    core->kind_ = static_cast<NumberFormatterKind>(kind);
    // The -1 is only a filler: each read of an entry is guarded by the attribute's flag.
    core->intValues_.fill(-1);
    // The locale has to be resolved first, since both platform formatters are opened for its
    // result. When a later step fails, deleting the core is enough, as the destructor accepts
    // formatters that are still null.
    if (!ServiceLocale::open(&core->locale_, requested, "numberformat", status)) {
        delete core;
        return nullptr;
    }
    core->platform_ = openNumberPlatformFormatter(core->kind_, core->locale_.resolved());
    core->defaults_ = openNumberPlatformFormatter(core->kind_, core->locale_.resolved());
    if (core->platform_ == nullptr || core->defaults_ == nullptr) {
        delete core;
        *status = status::PlatformAPIFailed;
        return nullptr;
    }
    // No flag is set yet, so this pushes the defaults and, for a currency core, the ISO code as
    // currency text. The outcome gets a status of its own, merged afterwards, and the core is
    // returned even if the push fails.
    GlobalizationStatus applied = status::NoError;
    core->applyAttributes(CurrencyTextMode::ISOCode, &applied);
    mergeGlobalizationStatus(status, applied);
    return core;
}

NumberFormatterCore::~NumberFormatterCore()
{
    delete platform_;
    delete defaults_;
}

bool NumberFormatterCore::hasNoSignLayouts() const
{
    const std::string_view id = locale_.resolved()->id();
    for (const auto locale : kNumberLocalesWithoutSignLayouts) {
        if (id == locale) {
            return true;
        }
    }
    return false;
}

// The answers must come from defaults_: applyAttributes writes results of this method into
// platform_, so reading them from there would return whatever was set last.
int32_t NumberFormatterCore::defaultIntAttribute(NumberIntAttribute which, GlobalizationStatus* status) const
{
    const UNumberFormat* format = defaults_->handle;
    switch (which) {
    case NumberIntAttribute::FractionalDigits: return unum_getAttribute(format, UNUM_MAX_FRACTION_DIGITS);
    case NumberIntAttribute::UseGrouping: return unum_getAttribute(format, UNUM_GROUPING_USED) != 0 ? 1 : 0;
    case NumberIntAttribute::DigitsType: {
        std::u16string zero = platformSymbol(format, UNUM_ZERO_DIGIT_SYMBOL);
        // Without a zero symbol the formatter is asked to write 0, and the first code point of
        // that text is taken; if this is empty too, ASCII zero is the answer.
        if (zero.empty()) {
            zero.resize(8);
            UErrorCode error = U_ZERO_ERROR;
            zero.resize(static_cast<std::size_t>(std::max(0, unum_format(format, 0, zero.data(), 8, nullptr, &error))));
        }
        if (zero.empty()) {
            return u'0';
        }
        char32_t codePoint = 0;
        std::size_t offset = 0;
        U16_NEXT(zero.data(), offset, zero.size(), codePoint);
        return static_cast<int32_t>(codePoint);
    }
    case NumberIntAttribute::LeadingZero: return unum_getAttribute(format, UNUM_MIN_INTEGER_DIGITS) != 0 ? 1 : 0;
    case NumberIntAttribute::TrailingZeros:
        // Trailing zeros count as on when the formatter pads to its full number of decimals:
        // maximum 2 and minimum 2 give 1, maximum 3 and minimum 0 give 0.
        return unum_getAttribute(format, UNUM_MAX_FRACTION_DIGITS) == unum_getAttribute(format, UNUM_MIN_FRACTION_DIGITS)
                   ? 1
                   : 0;
    case NumberIntAttribute::NegativeNumberFormat:
    case NumberIntAttribute::NegativeCurrencyFormat:
    case NumberIntAttribute::PositiveCurrencyFormat: {
        // The index of the layout the platform's own affixes have.
        const bool positive = which == NumberIntAttribute::PositiveCurrencyFormat;
        const std::u16string minus = platformSymbol(format, UNUM_MINUS_SIGN_SYMBOL);
        const std::string shape =
            affixShape(platformTextAttribute(format, positive ? UNUM_POSITIVE_PREFIX : UNUM_NEGATIVE_PREFIX), minus) +
            "#" + affixShape(platformTextAttribute(format, positive ? UNUM_POSITIVE_SUFFIX : UNUM_NEGATIVE_SUFFIX), minus);
        // A prefix "-" with an empty suffix gives "-#", whose index is 1. Only the pattern is
        // compared and not the row's kind, so a plain number's positive layout "#" finds the bare
        // row with index 0. For a shape outside the table, the status tells the returned 1 from a
        // real index 1.
        const AffixPattern* row = affixPatternOf(shape);
        if (row == nullptr) {
            *status = status::UnsupportedError;
            return 1;
        }
        return row->formatIndex;
    }
    }
    return -1;
}

// The status is not reset, which lets applyAttributes pass one status through several reads
// without losing an earlier failure.
int32_t NumberFormatterCore::intAttribute(int32_t index, GlobalizationStatus* status) const
{
    if (index < 0 || index >= kNumberIntAttributeCount) {
        *status = status::IllegalArgumentError;
        return -1;
    }
    if (isSet(kNumberIntAttributeRules[index].setFlag)) {
        return intValues_[static_cast<std::size_t>(index)];
    }
    return defaultIntAttribute(static_cast<NumberIntAttribute>(index), status);
}

void NumberFormatterCore::setIntAttribute(int32_t index, int32_t value, GlobalizationStatus* status)
{
    *status = status::NoError;
    if (value < 0) {
        *status = status::IllegalArgumentError;
        return;
    }
    // Tested before the range, so for "en-IN" a layout value of 99 gives UnsupportedError and not
    // InvalidAttrValue. An index of 8 or more is left to the index check below.
    if (index >= static_cast<int32_t>(NumberIntAttribute::NegativeNumberFormat) && index < kNumberIntAttributeCount &&
        hasNoSignLayouts()) {
        *status = status::UnsupportedError;
        return;
    }
    if (index < 0 || index >= kNumberIntAttributeCount) {
        *status = status::IllegalArgumentError;
        return;
    }
    const NumberIntAttributeRule& rule = kNumberIntAttributeRules[index];
    // These values lie below the rule's `largest`, so the limit alone would let them through as a
    // zero digit.
    const bool surrogateOrNonCharacter =
        index == static_cast<int32_t>(NumberIntAttribute::DigitsType) &&
        ((value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF);
    if (value > rule.largest || surrogateOrNonCharacter) {
        *status = status::InvalidAttrValue;
        return;
    }
    intValues_[static_cast<std::size_t>(index)] = value;
    setFlags_ |= rule.setFlag;
    // Everything is pushed again because attributes depend on one another: the minimum number of
    // decimals, for one, comes from both FractionalDigits and TrailingZeros.
    applyAttributes(CurrencyTextMode::ISOCode, status);
}

std::u16string NumberFormatterCore::defaultTextAttribute(NumberTextAttribute which) const
{
    const UNumberFormat* format = defaults_->handle;
    switch (which) {
    case NumberTextAttribute::CurrencyISOCode: {
        std::u16string code = platformTextAttribute(format, UNUM_CURRENCY_CODE);
        return code.empty() ? u"XXX" : code;
    }
    case NumberTextAttribute::CurrencySymbol: {
        std::u16string symbol = platformSymbol(format, UNUM_CURRENCY_SYMBOL);
        return symbol.empty() ? u"\u00A4" : symbol;
    }
    case NumberTextAttribute::GroupingPattern: {
        const int32_t primary = unum_getAttribute(format, UNUM_GROUPING_SIZE);
        const int32_t secondary = unum_getAttribute(format, UNUM_SECONDARY_GROUPING_SIZE);
        // Primary 3 with secondary 2 gives "3;2;*", and primary 3 without a secondary size gives
        // "3;*". This is the form applyAttributes takes apart again.
        std::u16string pattern(1, static_cast<char16_t>(u'0' + primary));
        if (secondary > 0) {
            pattern += u';';
            pattern.push_back(static_cast<char16_t>(u'0' + secondary));
        }
        return pattern + u";*";
    }
    default: break;
    }
    return platformSymbol(format, kNumberTextAttributeRules[static_cast<std::size_t>(which)].platformSymbol);
}

std::u16string NumberFormatterCore::textAttribute(NumberTextAttribute which, GlobalizationStatus* /*status*/) const
{
    const auto index = static_cast<std::size_t>(which);
    if (isSet(kNumberTextAttributeRules[index].setFlag)) {
        return textValues_[index];
    }
    return defaultTextAttribute(which);
}

void NumberFormatterCore::setTextAttribute(NumberTextAttribute which, std::u16string_view text,
                                           GlobalizationStatus* status)
{
    *status = status::NoError;
    const auto index = static_cast<std::size_t>(which);
    const NumberTextAttributeRule& rule = kNumberTextAttributeRules[index];
    // Nothing is stored until all tests pass, so a refused text leaves the earlier one in force.
    // The length limit, in UTF-16 units, holds for each attribute, the form tests just for the two
    // named here.
    const bool valid = !text.empty() && text.size() <= rule.longest &&
                       (which != NumberTextAttribute::CurrencyISOCode || isIsoCurrencyCode(text)) &&
                       (which != NumberTextAttribute::GroupingPattern || isGroupingPattern(text));
    if (!valid) {
        *status = status::IllegalArgumentError;
        return;
    }
    textValues_[index] = std::u16string(text);
    setFlags_ |= rule.setFlag;
    // A new negative symbol or currency text must also reach the affixes, which hold both spelled
    // out; this push expands the layouts that were set once more.
    applyAttributes(CurrencyTextMode::ISOCode, status);
}

// Splits the layout at "#" and spells out both sides. NegativeCurrency index 12 is "$ -#": with
// USD and "-" the prefix becomes "USD -" and the suffix is empty. Nothing happens when the status
// has already failed, so the first failure is kept.
void NumberFormatterCore::applyAffixes(int32_t kind, int32_t formatIndex, CurrencyTextMode mode,
                                       GlobalizationStatus* status)
{
    if (globalizationFailed(*status)) {
        return;
    }
    const AffixPattern* row = affixPatternAt(static_cast<AffixKind>(kind), formatIndex);
    const std::string_view pattern = row != nullptr ? row->pattern : std::string_view();
    const std::size_t digits = pattern.find('#');
    const std::u16string currency = textAttribute(
        mode == CurrencyTextMode::ISOCode ? NumberTextAttribute::CurrencyISOCode : NumberTextAttribute::CurrencySymbol,
        status);
    const std::u16string minus = textAttribute(NumberTextAttribute::NegativeSymbol, status);
    const auto expand = [&](std::string_view part) {
        std::u16string text;
        for (const char element : part.substr(0, kAffixShapeLimit)) {
            if (element == '$') {
                text += currency;
            } else if (element == '-') {
                text += minus;
            } else if (element == '(' || element == ')' || element == ' ') {
                text.push_back(static_cast<char16_t>(element));
            }
        }
        // Texts set through setTextAttribute stay below the limit: the longest side, as in "$ -#",
        // comes to 127 + 1 + 3 = 131 units.
        return text.size() > kAffixExpansionLimit ? std::u16string() : text;
    };
    const std::u16string prefix = expand(pattern.substr(0, digits));
    const std::u16string suffix = expand(digits == std::string_view::npos ? std::string_view() : pattern.substr(digits + 1));
    const bool positive = kind == static_cast<int32_t>(AffixKind::PositiveCurrency);
    UNumberFormat* format = platform_->handle;
    if (!setPlatformTextAttribute(format, positive ? UNUM_POSITIVE_PREFIX : UNUM_NEGATIVE_PREFIX, prefix) ||
        !setPlatformTextAttribute(format, positive ? UNUM_POSITIVE_SUFFIX : UNUM_NEGATIVE_SUFFIX, suffix)) {
        *status = status::PlatformAPIFailed;
    }
}

// Separators, the negative symbol and the layouts are written only when set, so otherwise those of
// ICU stay in place. The currency text of a currency core and the common steps at the end are
// written in either case, from the explicit value or the default.
void NumberFormatterCore::applyAttributes(CurrencyTextMode mode, GlobalizationStatus* status)
{
    UNumberFormat* format = platform_->handle;
    const auto explicitText = [this](NumberTextAttribute which) -> const std::u16string* {
        const auto index = static_cast<std::size_t>(which);
        return isSet(kNumberTextAttributeRules[index].setFlag) ? &textValues_[index] : nullptr;
    };
    const auto setSymbolIfSet = [&](NumberTextAttribute which) {
        const std::u16string* text = explicitText(which);
        if (text != nullptr && !globalizationFailed(*status) &&
            !setPlatformSymbol(format, kNumberTextAttributeRules[static_cast<std::size_t>(which)].platformSymbol, *text)) {
            *status = status::PlatformAPIFailed;
        }
    };
    const auto setIfSet = [&](NumberIntAttribute which, AffixKind kind) {
        const auto index = static_cast<std::size_t>(which);
        if (isSet(kNumberIntAttributeRules[index].setFlag)) {
            applyAffixes(static_cast<int32_t>(kind), intValues_[index], mode, status);
        }
    };
    if (kind_ == NumberFormatterKind::Number) {
        setIfSet(NumberIntAttribute::NegativeNumberFormat, AffixKind::NegativeNumber);
        setSymbolIfSet(NumberTextAttribute::DecimalSeparator);
        setSymbolIfSet(NumberTextAttribute::GroupingSeparator);
    } else {
        setIfSet(NumberIntAttribute::NegativeCurrencyFormat, AffixKind::NegativeCurrency);
        setIfSet(NumberIntAttribute::PositiveCurrencyFormat, AffixKind::PositiveCurrency);
        // Remembered so that formattedText can tell when another mode is asked for. Affixes
        // written above contain the currency text literally, so changing the symbol alone would
        // leave the old text in them.
        platformMode_ = mode;
        const std::u16string currency = textAttribute(
            mode == CurrencyTextMode::ISOCode ? NumberTextAttribute::CurrencyISOCode : NumberTextAttribute::CurrencySymbol,
            status);
        if (!globalizationFailed(*status) && !setPlatformSymbol(format, UNUM_CURRENCY_SYMBOL, currency)) {
            *status = status::PlatformAPIFailed;
        }
        setSymbolIfSet(NumberTextAttribute::CurrencyDecimalSeparator);
        setSymbolIfSet(NumberTextAttribute::CurrencyGroupingSeparator);
    }
    // A failure so far ends the push before the common steps; what was already written stays in
    // the platform formatter.
    if (globalizationFailed(*status)) {
        return;
    }
    // The steps common to both kinds, each with the explicit value or the default.
    const auto value = [this, status](NumberIntAttribute which) {
        return intAttribute(static_cast<int32_t>(which), status);
    };
    unum_setAttribute(format, UNUM_GROUPING_USED, value(NumberIntAttribute::UseGrouping));
    setSymbolIfSet(NumberTextAttribute::NegativeSymbol);
    // Read once because it serves as the maximum and, with trailing zeros on, also as the minimum:
    // with 2 decimals 1.5 is then written as 1.50, and with them off as 1.5.
    const int32_t fractionalDigits = value(NumberIntAttribute::FractionalDigits);
    unum_setAttribute(format, UNUM_MAX_FRACTION_DIGITS, fractionalDigits);
    unum_setAttribute(format, UNUM_MIN_INTEGER_DIGITS, value(NumberIntAttribute::LeadingZero) != 0 ? 1 : 0);
    unum_setAttribute(format, UNUM_MIN_FRACTION_DIGITS,
                      value(NumberIntAttribute::TrailingZeros) != 0 ? fractionalDigits : 0);
    const auto zero = static_cast<char32_t>(value(NumberIntAttribute::DigitsType));
    if (!globalizationFailed(*status) && !setPlatformSymbol(format, UNUM_ZERO_DIGIT_SYMBOL, numberCodePointUnits(zero))) {
        *status = status::PlatformAPIFailed;
        return;
    }
    // Units 0 and 2 carry the sizes, as odd places hold ";". With a comma as separator, "3;*"
    // repeats 3 and gives 1,234,567, and "3;2;*" gives 12,34,567. A lone "3" leaves 1024 as the
    // secondary size, so 1234567 becomes 1234,567.
    const std::u16string grouping = textAttribute(NumberTextAttribute::GroupingPattern, status);
    unum_setAttribute(format, UNUM_GROUPING_SIZE, grouping[0] - u'0');
    int32_t secondary = kSingleGroupSize;
    if (grouping.size() > 2) {
        secondary = grouping[2] == u'*' ? grouping[0] - u'0' : grouping[2] - u'0';
    }
    unum_setAttribute(format, UNUM_SECONDARY_GROUPING_SIZE, secondary);
    if (kind_ == NumberFormatterKind::Currency) {
        // An increment of 0 turns off ICU's rounding to multiples, which leaves the fraction
        // digits to decide.
        unum_setDoubleAttribute(format, UNUM_ROUNDING_INCREMENT, 0);
    }
}

// Exchanges digits that are still in the locale's own script: with a default zero of U+0030 and
// DigitsType U+0660, "3" becomes U+0660 + 3 = U+0663. When DigitsType is not set, or equals the
// locale's own zero, the text stays as it is.
void NumberFormatterCore::substituteDigits(std::u16string* text, GlobalizationStatus* status) const
{
    const auto digitsIndex = static_cast<std::size_t>(NumberIntAttribute::DigitsType);
    if (!isSet(kNumberIntAttributeRules[digitsIndex].setFlag)) {
        return;
    }
    const auto digits = static_cast<char32_t>(intValues_[digitsIndex]);
    const auto zero = static_cast<char32_t>(defaultIntAttribute(NumberIntAttribute::DigitsType, status));
    if (digits == zero) {
        return;
    }
    std::u16string substituted;
    std::size_t offset = 0;
    while (offset < text->size()) {
        char32_t codePoint = 0;
        // Advances `offset` by one or two units, so a digit outside the basic plane is compared as
        // a whole.
        U16_NEXT(text->data(), offset, text->size(), codePoint);
        if (codePoint >= zero && codePoint < zero + 10) {
            codePoint = digits + (codePoint - zero);
        }
        substituted += numberCodePointUnits(codePoint);
    }
    *text = std::move(substituted);
}

template <typename Produce>
std::u16string NumberFormatterCore::formattedText(CurrencyTextMode mode, GlobalizationStatus* status, Produce produce)
{
    *status = status::NoError;
    // A number core has no currency text, so the mode is ignored for it. A currency core pushes
    // only on a change, and the new mode stays in place for later calls.
    if (kind_ == NumberFormatterKind::Currency && mode != platformMode_) {
        applyAttributes(mode, status);
    }
    const UNumberFormat* format = platform_->handle;
    std::u16string text = platformNumberText([format, &produce](char16_t* buffer, int32_t capacity, UErrorCode* error) {
        return produce(format, buffer, capacity, error);
    });
    if (text.empty()) {
        *status = status::PlatformAPIFailed;
        return text;
    }
    substituteDigits(&text, status);
    return text;
}

// Integers have a path of their own to keep full precision: 9007199254740993, which is 2^53 + 1,
// has no exact double and would change in the overload below.
std::u16string NumberFormatterCore::format(int64_t value, CurrencyTextMode mode, GlobalizationStatus* status)
{
    return formattedText(mode, status, [value](const UNumberFormat* format, char16_t* buffer, int32_t capacity,
                                               UErrorCode* error) {
        return unum_formatInt64(format, value, buffer, capacity, nullptr, error);
    });
}

std::u16string NumberFormatterCore::format(double value, CurrencyTextMode mode, GlobalizationStatus* status)
{
    return formattedText(mode, status, [value](const UNumberFormat* format, char16_t* buffer, int32_t capacity,
                                               UErrorCode* error) {
        return unum_formatDouble(format, value, buffer, capacity, nullptr, error);
    });
}

} // namespace lumio::locale
