#include "platform/gc/GCHeapSettings.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>

#include "platform/gc/GCHeap.h"

namespace pelgc {

namespace {

// A page count written in decimal. Like strtol, leading blanks are skipped and the number ends at
// the first non-digit; text without digits, negative numbers, zero and values that do not fit are
// not page counts.
std::optional<size_t> parsePageCount(const char* text) {
    if (!text) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text || errno == ERANGE || value <= 0) return std::nullopt;
    return static_cast<size_t>(value);
}

void readPageCountVariable(const char* name, size_t& field) {
    const char* text = std::getenv(name);
    if (!text) return;
    if (std::optional<size_t> pages = parsePageCount(text)) {
        field = *pages;
        return;
    }
    std::fprintf(stderr, "%s: ignoring \"%s\", expected a positive decimal page count\n", name, text);
}

// One number that makes up the whole value; non-finite numbers are refused.
std::optional<double> parseWholeNumber(const char* text) {
    double value = 0;
    int consumed = -1;
    if (std::sscanf(text, "%lf%n", &value, &consumed) != 1 || consumed < 0 || text[consumed] != '\0') return std::nullopt;
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

struct LoadEntry {
    double factor;
    double cutoffMB;
};

// "-load" value: alternating factors and cutoffs "L,C,L,C,...", optionally ending with a lone
// factor. Answers the number of entries, or 0 when the list is malformed.
int parseLoadList(const char* text, LoadEntry (&entries)[GCHeapSettings::kLoadTableSize]) {
    int count = 0;
    const char* cursor = text;
    for (;;) {
        if (count == GCHeapSettings::kLoadTableSize) return 0;
        double factor = 0, cutoff = 0;
        int consumed = -1;
        if (std::sscanf(cursor, "%lf,%lf%n", &factor, &cutoff, &consumed) == 2 && consumed >= 0) {
            if (!(factor > 1) || !(cutoff >= 0) || !std::isfinite(factor) || !std::isfinite(cutoff)) return 0;
            entries[count++] = {factor, cutoff};
            cursor += consumed;
            if (*cursor == '\0') return count;
            if (*cursor != ',') return 0;
            ++cursor;
            continue;
        }
        consumed = -1;
        if (std::sscanf(cursor, "%lf%n", &factor, &consumed) != 1 || consumed < 0 || cursor[consumed] != '\0') return 0;
        if (!(factor > 1) || !std::isfinite(factor)) return 0;
        entries[count++] = {factor, DBL_MAX};
        return count;
    }
}

// The value of an option: the separate text when the option is exactly its name, otherwise what
// follows the name after any run of '=' and ' '. Null or empty means no value.
const char* optionValue(const char* option, size_t nameLength, const char* separateValue) {
    const char* value = option[nameLength] == '\0' ? separateValue : option + nameLength + std::strspn(option + nameLength, "= ");
    return value && *value ? value : nullptr;
}

bool startsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

}  // namespace

GCHeapSettings::GCHeapSettings() {
    static constexpr double kDefaultCutoffsMB[kLoadTableSize] = {10, 25, 50, 75, 150, 300, DBL_MAX};
    std::copy(std::begin(kDefaultCutoffsMB), std::end(kDefaultCutoffsMB), loadCutoffsMB);
    readPageCountVariable("PELGC_HEAP_LIMIT", hardLimitPages);
    readPageCountVariable("PELGC_HEAP_SOFT_LIMIT", softLimitPages);
}

bool GCHeap::parseOption(GCHeapSettings* settings, const char* option, bool& badValue, const char* value) {
    badValue = false;
    if (!settings || !option) return false;

    if (std::strcmp(option, "-memstats") == 0 || std::strcmp(option, "-memstats-verbose") == 0) {
        settings->memoryStatistics = true;
        settings->sweepStatistics = true;
        if (option[9] != '\0') settings->verboseLog = true;
        return true;
    }
    if (std::strcmp(option, "-eagersweep") == 0) {
        settings->sweepEagerly = true;
        return true;
    }
    if (startsWith(option, "-memlimit")) {
        std::optional<size_t> pages = parsePageCount(optionValue(option, 9, value));
        if (pages) settings->hardLimitPages = *pages;
        badValue = !pages;
        return true;
    }
    if (startsWith(option, "-loadCeiling")) {
        const char* text = optionValue(option, 12, value);
        std::optional<double> ceiling = text ? parseWholeNumber(text) : std::nullopt;
        badValue = !ceiling || *ceiling < 1;
        if (!badValue) settings->loadCeiling = *ceiling;
        return true;
    }
    if (startsWith(option, "-load")) {
        const char* text = optionValue(option, 5, value);
        LoadEntry entries[GCHeapSettings::kLoadTableSize];
        const int count = text ? parseLoadList(text, entries) : 0;
        badValue = count == 0;
        // The whole list was checked before anything is stored; the last entry given applies to
        // every larger heap.
        for (int i = 0; i < count; ++i) {
            settings->loadFactors[i] = entries[i].factor;
            settings->loadCutoffsMB[i] = i == count - 1 ? DBL_MAX : entries[i].cutoffMB;
        }
        return true;
    }
    if (startsWith(option, "-gcwork")) {
        const char* text = optionValue(option, 7, value);
        std::optional<double> ratio = text ? parseWholeNumber(text) : std::nullopt;
        badValue = !ratio || !(*ratio > 0 && *ratio <= 1);
        if (!badValue) settings->collectionWorkRatio = *ratio;
        return true;
    }
    return false;
}

}  // namespace pelgc
