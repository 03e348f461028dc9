#include "services/locale/ServiceLocale.h"

#include "services/locale/AvailableLocaleList.h"
#include "services/locale/LocaleMatching.h"
#include "services/locale/PlatformLocale.h"

#include <array>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace lumio::locale {

namespace {

// Calendar keyword values the platform knows by another name.
struct CalendarAlias {
    std::string_view alias;
    std::string_view target;
};

constexpr std::array<CalendarAlias, 3> calendarAliases{{
    {"arabic", "islamic"},
    {"civil-arabic", "islamic-civil"},
    {"thai-buddhist", "buddhist"},
}};

// The current locale's record; for collation it keeps no platform locale, so comparison and case
// conversion run without a locale.
LocaleRecord* currentServiceLocale(std::string_view service, GlobalizationStatus* status)
{
    const auto id = currentPlatformLocaleId();
    LocaleRecord* record = LocaleRecord::create(id.c_str(), status);
    if (record != nullptr && service != "collation") {
        record->setPlatformLocale(id);
    }
    return record;
}

// The winning entry's id with the requested keywords, the calendar by the platform's name; a calendar
// the platform does not know is dropped.
std::string idWithRequestedKeywords(const LocaleRecord& entry, const LocaleRecord& requested)
{
    std::string id(entry.id());
    const auto requestedId = requested.id();
    const auto at = requestedId.find('@');
    if (at == std::string_view::npos) {
        // Keywords begun by ";" alone: they are appended after an "@" of their own.
        id += '@';
        id += requested.keywordsText();
    } else {
        id += requestedId.substr(at);
    }
    const auto calendar = requested.findKeyword("calendar");
    if (!calendar || !calendar->value) {
        return id;
    }
    const std::string value(*calendar->value);
    const auto valueAt = id.find("calendar=" + value);
    // The keyword text may not spell the value as parsed (an empty value ends the id early).
    if (valueAt == std::string::npos) {
        return id;
    }
    for (const auto& alias : calendarAliases) {
        if (value == alias.alias) {
            return id.replace(valueAt + 9, value.size(), alias.target);
        }
    }
    if (!platformKnowsCalendar(value)) {
        id.erase(valueAt, 9 + value.size());
        if (id.back() == '@') {
            id.pop_back();
        }
    }
    return id;
}

} // namespace

bool ServiceLocale::open(ServiceLocale* pair, const LocaleRecord* requested, std::string_view service,
                         GlobalizationStatus* status)
{
    *status = status::NoError;
    if (pair == nullptr) {
        *status = status::IllegalArgumentError;
        return false;
    }
    pair->requested_.reset(LocaleRecord::copy(requested, status));
    if (pair->requested_ == nullptr) {
        return false;
    }
    const LocaleRecord& wanted = *pair->requested_;
    // The default locale, or an empty id: the current locale, with no warning.
    if (wanted.id() == LocaleRecord::defaultId || wanted.id().empty()) {
        pair->resolved_.reset(currentServiceLocale(service, status));
        return pair->resolved_ != nullptr;
    }
    // The best available locale; the first among equal scores.
    const std::string keyword(service);
    const LocaleRecord* best = nullptr;
    uint32_t bestScore = 0;
    GlobalizationStatus scoreStatus = status::NoError;
    for (const auto& entry : AvailableLocaleList::instance().entries()) {
        const uint32_t score = localeMatchScore(&wanted, entry.get(), keyword.c_str(), &scoreStatus);
        if (score > bestScore) {
            best = entry.get();
            bestScore = score;
        }
    }
    if (best == nullptr || bestScore < localeScoreSameLanguage) {
        pair->resolved_.reset(currentServiceLocale(service, status));
        if (pair->resolved_ == nullptr) {
            return false;
        }
        mergeGlobalizationStatus(status, status::UsingDefaultWarning);
        return true;
    }
    if (wanted.keywordsText().empty()) {
        pair->resolved_.reset(LocaleRecord::copy(best, status));
        if (pair->resolved_ == nullptr) {
            return false;
        }
        if (bestScore < localeScoreClose) {
            *status = status::UsingFallbackWarning;
        }
        return true;
    }
    const auto id = idWithRequestedKeywords(*best, wanted);
    pair->resolved_.reset(LocaleRecord::create(id.c_str(), status));
    if (pair->resolved_ == nullptr) {
        return false;
    }
    pair->resolved_->setPlatformLocale(platformLocaleName(pair->resolved_->id()));
    return true;
}

LocaleRecord* ServiceLocale::get(const ServiceLocale* pair, int32_t selector, GlobalizationStatus* status)
{
    *status = status::NoError;
    if (pair == nullptr || selector < 0 || selector > static_cast<int32_t>(Selector::Requested)) {
        *status = status::IllegalArgumentError;
        return nullptr;
    }
    const LocaleRecord* record =
        selector == static_cast<int32_t>(Selector::Requested) ? pair->requested() : pair->resolved();
    return LocaleRecord::copy(record, status);
}

LocaleServiceEnumerator* LocaleServiceEnumerator::create(const char* service, GlobalizationStatus* status)
{
    *status = status::NoError;
    if (service == nullptr) {
        *status = status::IllegalArgumentError;
        return nullptr;
    }
    auto* enumerator = new (std::nothrow) LocaleServiceEnumerator(service);
    if (enumerator == nullptr) {
        *status = status::MemoryAllocationError;
        return nullptr;
    }
    static_cast<void>(AvailableLocaleList::instance());
    return enumerator;
}

void LocaleServiceEnumerator::release(LocaleServiceEnumerator* enumerator) { delete enumerator; }

const std::vector<const LocaleRecord*>& LocaleServiceEnumerator::offeredLocales(const std::string& service)
{
    // The available list never changes, so each service's answer is worked out once, under the lock
    // (workers may list at the same time); map entries stay where they are as others are added.
    static std::mutex lock;
    static std::map<std::string, std::vector<const LocaleRecord*>, std::less<>> offered;
    const std::lock_guard<std::mutex> guard(lock);
    const auto found = offered.find(service);
    if (found != offered.end()) {
        return found->second;
    }
    std::vector<const LocaleRecord*>& locales = offered[service];
    // An entry qualifies when the service resolves it to itself.
    for (const auto& entry : AvailableLocaleList::instance().entries()) {
        ServiceLocale pair;
        GlobalizationStatus openStatus = status::NoError;
        if (ServiceLocale::open(&pair, entry.get(), service, &openStatus) && pair.resolved()->id() == entry->id()) {
            locales.push_back(entry.get());
        }
    }
    return locales;
}

bool LocaleServiceEnumerator::next(GlobalizationStatus* status)
{
    *status = status::NoError;
    const auto& locales = offeredLocales(service_);
    if (++index_ < static_cast<int32_t>(locales.size())) {
        current_ = locales[static_cast<std::size_t>(index_)];
        return true;
    }
    index_ = static_cast<int32_t>(locales.size());
    current_ = nullptr;
    *status = status::IndexOutOfBoundsError;
    return false;
}

LocaleRecord* LocaleServiceEnumerator::current(GlobalizationStatus* status) const
{
    *status = status::NoError;
    if (current_ == nullptr) {
        *status = status::IndexOutOfBoundsError;
        return nullptr;
    }
    return LocaleRecord::copy(current_, status);
}

} // namespace lumio::locale
