/*
 * Exercises locale negotiation from the list of available locales up to the locale a service ends
 * up with. Pairs of ids are scored against each other, offered ids are sorted by the wanted ones,
 * and requests are resolved to an available locale with a status that tells how close the result
 * is. The list and the service enumeration are also started from several threads at once, and the
 * results are compared only after the threads are joined.
 */
#include "services/locale/AvailableLocaleList.h"
#include "services/locale/LocaleMatching.h"
#include "services/locale/PlatformLocale.h"
#include "services/locale/ServiceLocale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <string>
#include <thread>
#include <vector>

namespace lumio::locale {
namespace {

// Several threads using the list for the first time at once all get the one list, built whole. This
// test comes first in the suite, before any other use of the list.
TEST(LocaleMatchingTest, BuildsTheAvailableListOnceAcrossThreads)
{
    // Sized before the threads start, so each one writes its own slot and no reallocation moves a
    // slot that a thread refers to.
    std::vector<const AvailableLocaleList*> seen(8);
    std::vector<std::thread> threads;
    for (auto& slot : seen) {
        threads.emplace_back([&slot] { slot = &AvailableLocaleList::instance(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const auto* list : seen) {
        EXPECT_EQ(list, seen[0]);
    }
    // Equal sizes mean that building the list neither drops nor merges a platform id.
    EXPECT_EQ(seen[0]->entries().size(), availablePlatformLocaleIds().size());
}

TEST(LocaleMatchingTest, ScoresOfferedLocalesAgainstWantedOnes)
{
    struct Case {
        const char* wanted;
        const char* offered;
        const char* keyword;
        uint32_t score;
    };
    // The service keyword changes the score: en against the US locale gives 0xFD00 for
    // numberformat but 0xE500 for userinterface. For numberformat en_US even beats plain en,
    // 0xFD00 to 0xED00. Equal collation keywords lift 0xED00 to 0xEF02, while a calendar wanted
    // but not offered costs 1, giving 0xFCFF. Different languages score 0, and two null ids score
    // highest in this table.
    const Case cases[] = {
        {"en", "en", "numberformat", 0xED00},
        {"en", "en_US", "numberformat", 0xFD00},
        {"fr-CA", "fr-FR", "userinterface", 0xCD00},
        {"en", "en-US", "userinterface", 0xE500},
        {"en", "de", "userinterface", 0},
        {"zh-TW", "zh-Hant", "collation", 0xED00},
        {"de@collation=phonebook", "de@collation=phonebook", "collation", 0xED00 + 0x200 + 2},
        {"de@calendar=buddhist", "de-DE", "calendar", 0xFD00 - 1},
        {nullptr, nullptr, "collation", 0xFE00},
    };
    for (const auto& c : cases) {
        GlobalizationStatus status = status::NoError;
        EXPECT_EQ(localeMatchScoreOfIds(c.wanted, c.offered, c.keyword, &status), c.score)
            << (c.wanted ? c.wanted : "null") << " " << (c.offered ? c.offered : "null");
    }
}

TEST(LocaleMatchingTest, OrdersPreferredLocalesClosestFirst)
{
    GlobalizationStatus status = status::NoError;
    const char* wanted[] = {"fr-CA", "en", nullptr};
    const char* offered[] = {"en-US", "fr-FR", "de-DE", nullptr};
    // Both arrays end at a null pointer, and offered is reordered in place. The result counts the
    // matching entries: fr-FR for fr-CA and en-US for en make 2, while de-DE stays behind them
    // uncounted.
    EXPECT_EQ(orderPreferredLocales(wanted, offered, "userinterface", &status), 2);
    EXPECT_STREQ(offered[0], "fr-FR");
    EXPECT_STREQ(offered[1], "en-US");
    EXPECT_STREQ(offered[2], "de-DE");

    // A group of one language family: both wanted ids place their exact matches before the others.
    const char* family[] = {"en-GB", "en-US", "de", nullptr};
    const char* available[] = {"en", "de-AT", "en-US", "en-GB", nullptr};
    // All four entries match here: en follows the two exact English matches, and de-AT comes last,
    // as de is the last id wanted.
    EXPECT_EQ(orderPreferredLocales(family, available, "userinterface", &status), 4);
    EXPECT_STREQ(available[0], "en-GB");
    EXPECT_STREQ(available[1], "en-US");
    EXPECT_STREQ(available[2], "en");
    EXPECT_STREQ(available[3], "de-AT");

    const char* none[] = {nullptr};
    // A list holding only its terminator is valid input and has 0 matches.
    EXPECT_EQ(orderPreferredLocales(wanted, none, "userinterface", &status), 0);
}

// One request for a service, with the id and status that resolving it must give.
struct ResolutionCase {
    const char* requested;
    const char* service;
    const char* resolved;
    GlobalizationStatus status;
    bool current; // the current locale, which serves collation without a platform locale
};

TEST(LocaleMatchingTest, ResolvesRequestedLocalesAmongTheAvailableOnes)
{
    GlobalizationStatus status = status::NoError;
    const LocaleRecordPtr current(LocaleRecord::create(currentPlatformLocaleId().c_str(), &status));
    // Copied into a string that outlives the loop, because rows below keep pointers into its text.
    const std::string currentId(current->id());
    // An unknown language ends at the current locale with a default warning, and an unknown region
    // falls back within its language, so FR_xx gives fr-FR with a fallback warning. Completing en
    // to en-US is no fallback and gives no warning. A calendar value may be rewritten, as arabic
    // becomes islamic, or dropped when unknown, as nonesuch is.
    const ResolutionCase cases[] = {
        {"i-default", "collation", currentId.c_str(), status::NoError, true},
        {"xx", "collation", currentId.c_str(), status::UsingDefaultWarning, true},
        {"en", "numberformat", "en-US", status::NoError, false},
        {"FR_xx", "collation", "fr-FR", status::UsingFallbackWarning, false},
        {"de@calendar=arabic", "calendar", "de-DE@calendar=islamic", status::NoError, false},
        {"de@calendar=nonesuch", "calendar", "de-DE", status::NoError, false},
        // Keywords begun by ";" alone get an "@" of their own.
        {"de;calendar=arabic", "calendar", "de-DE@calendar=islamic", status::NoError, false},
        // A calendar keyword without a value leaves the resolved id as it is.
        {"en;calendar=", "calendar", "en-US@calendar", status::NoError, false},
    };
    for (const auto& c : cases) {
        const LocaleRecordPtr requested(LocaleRecord::create(c.requested, &status));
        ServiceLocale pair;
        ASSERT_TRUE(ServiceLocale::open(&pair, requested.get(), c.service, &status)) << c.requested;
        // The rows share one status, so the default warning from xx must be gone by the time the
        // next row, en, expects NoError.
        EXPECT_EQ(status, c.status) << c.requested;
        const LocaleRecordPtr resolved(ServiceLocale::get(&pair, 0, &status));
        EXPECT_EQ(resolved->id(), c.resolved) << c.requested;
        EXPECT_EQ(resolved->platformLocale().has_value(), !c.current) << c.requested;
    }
    ServiceLocale pair;
    ServiceLocale::open(&pair, nullptr, "collation", &status);
    static_cast<void>(ServiceLocale::get(&pair, 3, &status));
    // Index 3 is outside what the pair holds, and that shows in the status.
    EXPECT_EQ(status, status::IllegalArgumentError);
}

// Threads listing a service's locales for the first time at once all get the whole list.
TEST(LocaleMatchingTest, EnumeratesTheLocalesAServiceOffersAsTheyAre)
{
    // Collects the names from one enumerator of its own, so threads share no enumerator, only what
    // lies behind it.
    const auto walk = [] {
        GlobalizationStatus status = status::NoError;
        const auto enumerator = std::unique_ptr<LocaleServiceEnumerator, void (*)(LocaleServiceEnumerator*)>(
            LocaleServiceEnumerator::create("numberformat", &status), &LocaleServiceEnumerator::release);
        std::vector<std::string> names;
        // The enumerator starts before the first locale, so next has to run before current is
        // read.
        while (enumerator->next(&status)) {
            const LocaleRecordPtr record(enumerator->current(&status));
            names.emplace_back(record->id());
        }
        // Running off the end is reported as an error, so this status shows that the loop stopped
        // at the end of the list and not on another failure.
        EXPECT_EQ(status, status::IndexOutOfBoundsError);
        return names;
    };
    std::vector<std::vector<std::string>> seen(4);
    std::vector<std::thread> threads;
    for (auto& names : seen) {
        threads.emplace_back([&names, &walk] { names = walk(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const auto& names = seen[0];
    for (const auto& other : seen) {
        EXPECT_EQ(other, names);
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "en-US"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "zh-Hant-TW"), names.end());
    // A service may offer fewer locales than are available, but not more.
    EXPECT_LE(names.size(), AvailableLocaleList::instance().entries().size());
}

} // namespace
} // namespace lumio::locale
