#pragma once

#include "services/locale/LocaleRecord.h"

#include <string>
#include <string_view>
#include <vector>

namespace lumio::locale {

// The locale a service (collation, calendar or number formatting) runs with: the requested record and
// the one resolved for it among the platform's available locales.
class ServiceLocale {
public:
    // Which record `get` copies.
    enum class Selector : int32_t { Resolved = 0, ResolvedAlias = 1, Requested = 2 };

    // Resolves `requested` (null: "i-default") for `service` into `pair`. Status -127 for a partial
    // match, -126 when the current locale stands in for a locale nothing matched. False on failure.
    static bool open(ServiceLocale* pair, const LocaleRecord* requested, std::string_view service,
                     GlobalizationStatus* status);
    // A copy of the record `selector` names, which the caller releases; status 6 for another selector.
    [[nodiscard]] static LocaleRecord* get(const ServiceLocale* pair, int32_t selector, GlobalizationStatus* status);

    [[nodiscard]] const LocaleRecord* resolved() const { return resolved_.get(); }
    [[nodiscard]] const LocaleRecord* requested() const { return requested_.get(); }

private:
    LocaleRecordPtr resolved_;
    LocaleRecordPtr requested_;
};

// Walks the available locales that a service resolves to themselves (the locales it offers as they
// are).
class LocaleServiceEnumerator {
public:
    // Builds the available-locale list first when it does not exist yet.
    [[nodiscard]] static LocaleServiceEnumerator* create(const char* service, GlobalizationStatus* status);
    static void release(LocaleServiceEnumerator* enumerator);

    // Moves to the next qualifying locale; false and status 10 after the last one.
    bool next(GlobalizationStatus* status);
    // A copy of the current locale's record, which the caller releases.
    [[nodiscard]] LocaleRecord* current(GlobalizationStatus* status) const;

private:
    explicit LocaleServiceEnumerator(std::string_view service) : service_(service) {}
    // The available locales the service resolves to themselves, in list order.
    static const std::vector<const LocaleRecord*>& offeredLocales(const std::string& service);

    int32_t index_ = -1;
    const LocaleRecord* current_ = nullptr;
    std::string service_;
};

} // namespace lumio::locale
