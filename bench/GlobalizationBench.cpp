// The globalization back end beside ICU called directly: numbers and dates formatted and strings
// compared a hundred thousand times each (ICU with one formatter and one collator made beforehand,
// as the cores keep theirs), and the available locales listed as getAvailableLocaleIDNames lists
// them beside a walk of ICU's list.
#include "services/locale/CollatorCore.h"
#include "services/locale/DateTimeFormatterCore.h"
#include "services/locale/NumberFormatterCore.h"
#include "services/locale/ServiceLocale.h"

#include <benchmark/benchmark.h>
#include <unicode/ucol.h>
#include <unicode/udat.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>

#include <memory>
#include <string>

namespace {

using namespace lumio::locale;

// Fixes the iteration count of the formatting and comparison benchmarks, so both sides of a pair
// make the same number of calls on the same inputs.
constexpr int64_t kGlobalizationCalls = 100000;
// Milliseconds since the Unix epoch: 5 March 2024, 14:07:09 UTC.
constexpr double kFormattedDate = 1709647629000.0;

// Callers pass get() of the returned temporary, which lives until the end of the whole create
// expression, so a core has to take what it needs from the record during that call.
LocaleRecordPtr benchLocale(const char* id)
{
    GlobalizationStatus status = status::NoError;
    return LocaleRecordPtr(LocaleRecord::create(id, &status));
}

// Cycles through 1000 values one unit apart: index 0 gives -1234567.891, index 999 gives
// -1233568.891, and index 1000 starts again. All are negative with seven integer digits, so sign
// and grouping are exercised each time.
double formattedNumber(int64_t index) { return -1234567.891 + static_cast<double>(index % 1000); }

void BM_FormatNumber_Core(benchmark::State& state)
{
    GlobalizationStatus status = status::NoError;
    const std::unique_ptr<NumberFormatterCore> core(
        NumberFormatterCore::create(1, benchLocale("de-DE").get(), &status));
    int64_t index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(core->format(formattedNumber(index++), CurrencyTextMode::ISOCode, &status));
    }
}
BENCHMARK(BM_FormatNumber_Core)->Iterations(kGlobalizationCalls);

void BM_FormatNumber_Icu(benchmark::State& state)
{
    UErrorCode error = U_ZERO_ERROR;
    UNumberFormat* format = unum_open(UNUM_DECIMAL, nullptr, 0, "de_DE", nullptr, &error);
    int64_t index = 0;
    for (auto _ : state) {
        // A result such as -1.234.567,891 takes 14 code units, well within the buffer. The call
        // returns the length, and that is what is kept observable.
        char16_t buffer[64];
        benchmark::DoNotOptimize(unum_formatDouble(format, formattedNumber(index++), buffer, 64, nullptr, &error));
    }
    unum_close(format);
}
BENCHMARK(BM_FormatNumber_Icu)->Iterations(kGlobalizationCalls);

void BM_FormatDate_Core(benchmark::State& state)
{
    GlobalizationStatus status = status::NoError;
    const std::unique_ptr<DateTimeFormatterCore> core(DateTimeFormatterCore::create(
        benchLocale("en-US").get(), DateTimeStyle::Long, DateTimeStyle::Long, &status));
    int64_t index = 0;
    for (auto _ : state) {
        // Dates advance one second per call; the modulus equals the number of calls, so no date
        // repeats within a run, which spans about 27.8 hours.
        benchmark::DoNotOptimize(core->format(kFormattedDate + 1000.0 * static_cast<double>(index++ % 100000), true, &status));
    }
}
BENCHMARK(BM_FormatDate_Core)->Iterations(kGlobalizationCalls);

void BM_FormatDate_Icu(benchmark::State& state)
{
    UErrorCode error = U_ZERO_ERROR;
    // The explicit zone, three code units long, keeps the output independent of the machine's own
    // time zone.
    UDateFormat* format = udat_open(UDAT_LONG, UDAT_LONG, "en_US", u"UTC", 3, nullptr, 0, &error);
    int64_t index = 0;
    for (auto _ : state) {
        char16_t buffer[128];
        benchmark::DoNotOptimize(udat_format(format, kFormattedDate + 1000.0 * static_cast<double>(index++ % 100000),
                                             buffer, 128, nullptr, &error));
    }
    udat_close(format);
}
BENCHMARK(BM_FormatDate_Icu)->Iterations(kGlobalizationCalls);

// The sharp s collates as ss at the primary level, so the strings first differ there at the final
// n of the second, and a comparison has to go through nearly all of both.
const std::u16string kComparedFirst = u"Stra\u00DFenbahnhaltestelle";
const std::u16string kComparedSecond = u"Strassenbahnhaltestellen";

void BM_Compare_Core(benchmark::State& state)
{
    GlobalizationStatus status = status::NoError;
    const std::unique_ptr<CollatorCore> core(CollatorCore::create(benchLocale("de-DE").get(), &status));
    for (auto _ : state) {
        benchmark::DoNotOptimize(core->compare(kComparedFirst.data(), static_cast<int32_t>(kComparedFirst.size()),
                                               kComparedSecond.data(), static_cast<int32_t>(kComparedSecond.size()),
                                               &status));
    }
}
BENCHMARK(BM_Compare_Core)->Iterations(kGlobalizationCalls);

void BM_Compare_Icu(benchmark::State& state)
{
    UErrorCode error = U_ZERO_ERROR;
    UCollator* collator = ucol_open("de_DE", &error);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ucol_strcoll(collator, kComparedFirst.data(),
                                              static_cast<int32_t>(kComparedFirst.size()), kComparedSecond.data(),
                                              static_cast<int32_t>(kComparedSecond.size())));
    }
    ucol_close(collator);
}
BENCHMARK(BM_Compare_Icu)->Iterations(kGlobalizationCalls);

// The listing of getAvailableLocaleIDNames: every locale the service offers as it is, its id read.
void BM_AvailableLocales_Core(benchmark::State& state)
{
    for (auto _ : state) {
        GlobalizationStatus status = status::NoError;
        // Created and released within the iteration, so opening the walk is measured too. The loop
        // calls next before it first reads current.
        LocaleServiceEnumerator* walk = LocaleServiceEnumerator::create("collation", &status);
        int32_t count = 0;
        while (walk->next(&status)) {
            // Takes over the record current returns, so each one is let go at the end of its pass.
            const LocaleRecordPtr record(walk->current(&status));
            char id[32];
            LocaleRecord::getPart(record.get(), 0, id, sizeof id, &status);
            ++count;
        }
        LocaleServiceEnumerator::release(walk);
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_AvailableLocales_Core);

void BM_AvailableLocales_Icu(benchmark::State& state)
{
    for (auto _ : state) {
        const int32_t count = uloc_countAvailable();
        for (int32_t index = 0; index < count; ++index) {
            char tag[32];
            // Reset for each locale, because ICU calls do nothing when handed a code that already
            // reports failure. Passing false lets the conversion drop parts that do not fit a
            // language tag instead of failing.
            UErrorCode error = U_ZERO_ERROR;
            benchmark::DoNotOptimize(uloc_toLanguageTag(uloc_getAvailable(index), tag, sizeof tag, false, &error));
        }
    }
}
BENCHMARK(BM_AvailableLocales_Icu);

}  // namespace
