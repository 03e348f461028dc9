#pragma once

#include "services/locale/LocaleRecord.h"

#include <span>
#include <vector>

namespace lumio::locale {

// The process-wide list of the platform's available locales, one parsed record each with its own
// platform locale. It is built once, on first use, and only read afterwards.
class AvailableLocaleList {
public:
    // The list, built on the first call. Several threads may make their first call at once (workers
    // using the globalization classes): the build runs once, under the lock of a function-local
    // static, and every caller sees the finished list.
    [[nodiscard]] static const AvailableLocaleList& instance();

    [[nodiscard]] std::span<const LocaleRecordPtr> entries() const { return entries_; }

private:
    AvailableLocaleList();

    std::vector<LocaleRecordPtr> entries_;
};

} // namespace lumio::locale
