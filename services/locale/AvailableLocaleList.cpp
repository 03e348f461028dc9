/*
 * Builds a list with one locale record per platform locale id, leaving out ids that give no
 * record; the accessor constructs it once and hands out the same object.
 */
#include "services/locale/AvailableLocaleList.h"

#include "services/locale/PlatformLocale.h"

namespace lumio::locale {

AvailableLocaleList::AvailableLocaleList()
{
    const auto ids = availablePlatformLocaleIds();
    entries_.reserve(ids.size());
    for (const auto& id : ids) {
        GlobalizationStatus status = status::NoError;
        // An entry that cannot be made is skipped.
        LocaleRecordPtr record(LocaleRecord::create(id.c_str(), &status));
        if (record == nullptr) {
            continue;
        }
        // The id is set first, since the move below gives the record away.
        record->setPlatformLocale(id);
        entries_.push_back(std::move(record));
    }
}

const AvailableLocaleList& AvailableLocaleList::instance()
{
    static const AvailableLocaleList list;
    return list;
}

} // namespace lumio::locale
