// Feeds arbitrary text to the number and currency parsers. The first byte picks the locale and the
// negative number format, the rest is read as UTF-16 units. Every scan must report where its number
// lies inside the text, and the currency text must fit its buffer with the terminator.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>

#include "services/locale/NumberFormatterCore.h"

using namespace lumio::locale;

namespace {

std::unique_ptr<NumberFormatterCore> fuzzedNumberCore(const char* id, NumberFormatterKind kind)
{
    GlobalizationStatus status = status::NoError;
    const LocaleRecordPtr record(LocaleRecord::create(id, &status));
    return std::unique_ptr<NumberFormatterCore>(
        NumberFormatterCore::create(static_cast<int32_t>(kind), record.get(), &status));
}

// The number and currency formatters of each locale, made at the first input that asks for it and
// kept for the process: making them took most of an input's time. Each input sets the attribute it
// fuzzes before it parses.
struct LocaleFormatters {
    std::unique_ptr<NumberFormatterCore> numbers;
    std::unique_ptr<NumberFormatterCore> money;
};

LocaleFormatters& formattersFor(std::size_t locale) {
    static const char* const ids[] = {"en-US", "fr-FR", "ar-EG", "de-CH"};
    static LocaleFormatters* formatters = new LocaleFormatters[std::size(ids)];
    LocaleFormatters& made = formatters[locale];
    if (made.numbers == nullptr) {
        made.numbers = fuzzedNumberCore(ids[locale], NumberFormatterKind::Number);
        made.money = fuzzedNumberCore(ids[locale], NumberFormatterKind::Currency);
        if (made.numbers == nullptr || made.money == nullptr) std::abort();
    }
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1 || size > 2049) return 0;
    const uint8_t choice = data[0];
    std::u16string text((size - 1) / 2, u'\0');
    for (std::size_t index = 0; index < text.size(); ++index) {
        text[index] = static_cast<char16_t>(data[1 + 2 * index] | (data[2 + 2 * index] << 8));
    }
    LocaleFormatters& formatters = formattersFor(choice & 3);
    NumberFormatterCore* numbers = formatters.numbers.get();
    NumberFormatterCore* money = formatters.money.get();
    GlobalizationStatus status = status::NoError;
    numbers->setIntAttribute(static_cast<int32_t>(NumberIntAttribute::NegativeNumberFormat), (choice >> 2) % 5, &status);
    for (const auto mode : {NumberParseMode::Whole, NumberParseMode::First, NumberParseMode::Unsigned}) {
        int32_t start = 0;
        int32_t end = 0;
        (void)numbers->parseNumber(text, &start, &end, mode, &status);
        if (status == status::NoError && (start < 0 || start > end || end > static_cast<int32_t>(text.size()))) {
            std::abort();
        }
    }
    // A small buffer and one as long as the text.
    for (const std::size_t capacity : {std::size_t{2}, text.size() + 1}) {
        std::u16string currency(capacity, u'\x7F');
        (void)money->parseCurrency(text, currency.data(), static_cast<int32_t>(capacity), &status);
        if (status == status::NoError && currency.find(u'\0') == std::u16string::npos) std::abort();
    }
    return 0;
}
