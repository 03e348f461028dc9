/*
 * Applies up to three configuration files to one settings object, in a fixed order. Lines are
 * tried against the short key table of their file, and the function of the matching key parses the
 * value and writes it straight into the settings, so an earlier value stays unless a later line
 * overwrites it.
 */
#include "platform/system/RuntimeConfiguration.h"

#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/os/ConfigFileReader.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

namespace {

using Settings = pelgc::GCHeapSettings;

// One key of a configuration file and what its value does; a file's keys are tried in table order.
struct ConfigKey {
    std::string_view name;
    void (*apply)(std::string_view value, Settings& settings);
};

// Megabytes to heap pages: the value modulo 4096, times 256 pages of 4 KB; 0 for "keep the current limit".
size_t limitPages(std::string_view value) {
    // The remainder keeps the sign, so negative values fail the test below. 4100 becomes 4 and
    // gives 1024 pages; 4096 becomes 0 and keeps the current limit.
    int32_t megabytes = ConfigFileReader::parseInt(value) % 4096;
    return megabytes > 0 ? static_cast<size_t>(megabytes) * 256 : 0;
}

void applyHeapStatistics(std::string_view value, Settings& settings) {
    settings.memoryStatistics = ConfigFileReader::parseBool(value);
}

void applyHeapOption(std::string_view value, Settings& settings) {
    std::string option = ConfigFileReader::parseText(value);
    // Filled by the parser but not read afterwards, so a rejected option does not stop the lines
    // that follow.
    bool badValue = false;
    (void)pelgc::GCHeap::parseOption(&settings, option.c_str(), badValue, nullptr);
}

void applySoftLimit(std::string_view value, Settings& settings) {
    if (size_t pages = limitPages(value)) settings.softLimitPages = pages;
}

void applyHardLimit(std::string_view value, Settings& settings) {
    if (size_t pages = limitPages(value)) settings.hardLimitPages = pages;
}

void readConfiguration(const std::filesystem::path& file, std::initializer_list<ConfigKey> keys, Settings& settings) {
    (void)ConfigFileReader::readFile(file, [&](std::string_view line) {
        for (const ConfigKey& key : keys) {
            // The first matching key uses up the line, so at most one function runs for it.
            if (auto value = ConfigFileReader::matchKey(line, key.name)) {
                key.apply(*value, settings);
                return;
            }
        }
    });
}

}  // namespace

void loadRuntimeConfiguration(const std::filesystem::path& directory, bool readDebugConfiguration,
                              Settings& heapSettings) {
    // With an empty directory the names below would be relative to the working directory.
    if (directory.empty()) return;
    if (readDebugConfiguration) readConfiguration(directory / "zq.cfg", {{"GCStats", applyHeapStatistics}}, heapSettings);
    readConfiguration(directory / "zqs.cfg", {{"GCOption", applyHeapOption}}, heapSettings);
    readConfiguration(directory / "oem.cfg",
                      {{"HeapSoftLimit", applySoftLimit}, {"HeapHardLimit", applyHardLimit}}, heapSettings);
}

}  // namespace platform
