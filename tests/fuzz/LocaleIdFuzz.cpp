// Feeds arbitrary text to the locale back end as two identifiers split at the first newline: each is
// parsed, its parts and keywords read into small buffers, scored against the other and resolved for
// a service. Nothing may crash or read past a buffer; every read reports a status.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "services/locale/LocaleMatching.h"
#include "services/locale/LocaleRecord.h"
#include "services/locale/ServiceLocale.h"

using namespace lumio::locale;

namespace {

void readLocaleRecord(const LocaleRecord* record)
{
    char buffer[12];
    for (int32_t part = 0; part <= 6; ++part) {
        GlobalizationStatus status = status::NoError;
        const int32_t needed = LocaleRecord::getPart(record, part, buffer, sizeof buffer, &status);
        if (needed < 0 || (status == status::NoError && buffer[needed - 1] != '\0')) std::abort();
    }
    GlobalizationStatus status = status::NoError;
    const int32_t keywords = LocaleRecord::keywordCount(record, &status);
    for (int32_t index = 0; index < keywords && index < 8; ++index) {
        status = status::NoError;
        LocaleRecord::keywordName(record, index, buffer, sizeof buffer, &status);
        if (status == status::NoError) {
            LocaleRecord::keywordValue(record, buffer, buffer, sizeof buffer, &status);
        }
    }
    status = status::NoError;
    LocaleRecord::scriptOrLikely(record, buffer, sizeof buffer, &status);
    LocaleRecord::regionOrLikely(record, buffer, sizeof buffer, &status);
    (void)LocaleRecord::scriptDirection(record, &status);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 1024) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::size_t split = text.find('\n');
    const std::string wanted = text.substr(0, split);
    const std::string offered = split == std::string::npos ? std::string("en-US") : text.substr(split + 1);
    GlobalizationStatus status = status::NoError;
    const LocaleRecordPtr first(LocaleRecord::create(wanted.c_str(), &status));
    const LocaleRecordPtr second(LocaleRecord::create(offered.c_str(), &status));
    if (first == nullptr || second == nullptr) return 0;
    readLocaleRecord(first.get());
    readLocaleRecord(second.get());
    (void)localeMatchScore(first.get(), second.get(), "collation", &status);
    ServiceLocale service;
    status = status::NoError;
    if (ServiceLocale::open(&service, first.get(), "numberformat", &status)) {
        readLocaleRecord(service.resolved());
    }
    return 0;
}
