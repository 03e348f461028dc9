#include "player/core/RuntimeConfiguration.h"

#include <algorithm>
#include <string>

#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/os/ConfigFileReader.h"
#include "vm/core/VmCore.h"

namespace lumio {

namespace {

using platform::ConfigFileReader;
using Target = ConfigurationTarget;

enum class ConfigFile : uint8_t { debug, admin, oem };

bool isAsciiAlphanumeric(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// A trace log name stays inside the log directory: letters, digits, "-", "." and "_", and no "..".
bool isTraceFileName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return isAsciiAlphanumeric(c) || c == '-' || c == '.' || c == '_'; });
}

// A settings host: letters, digits, "-" and ".", ending with one of the settings domains.
bool isSettingsHost(const std::string& host) {
    if (host.empty() ||
        !std::all_of(host.begin(), host.end(), [](char c) { return isAsciiAlphanumeric(c) || c == '-' || c == '.'; })) {
        return false;
    }
    return std::any_of(std::begin(kSettingsHostDomains), std::end(kSettingsHostDomains),
                       [&](std::string_view domain) { return std::string_view(host).ends_with(domain); });
}

// Hexadecimal digits (no "0x") after spaces and "=", up to the first other character.
int32_t parseHexValue(std::string_view value) {
    const size_t start = value.find_first_not_of(" =");
    uint32_t result = 0;
    for (size_t at = start; at < value.size(); ++at) {
        const char c = value[at];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) break;
        result = (result << 4) | static_cast<uint32_t>(digit);
    }
    return static_cast<int32_t>(result);
}

void addAtHead(std::vector<std::string>& list, std::string entry) { list.insert(list.begin(), std::move(entry)); }

// ---- Rules of the keys that do more than store their value ---------------------------------------------

void applyTraceOutputFileEnable(Target& t, std::string_view value) {
    if (!t.traceOverride) t.settings.traceOutputFileEnabled = ConfigFileReader::parseBool(value) ? 1 : 0;
}

void applyTraceOutputFileName(Target& t, std::string_view value) {
    if (t.traceNameOverride) return;
    std::string name = ConfigFileReader::parseText(value);
    if (isTraceFileName(name)) t.settings.traceOutputFileName = std::move(name);
}

void applyVmTrace(Target& t, std::string_view value) { t.vm.trace = ConfigFileReader::parseInt(value); }

void applyHeapStatistics(Target& t, std::string_view value) {
    if (t.heap != nullptr) t.heap->memoryStatistics = ConfigFileReader::parseBool(value);
}

void applyAllocationTracking(Target& t, std::string_view value) {
    t.vm.allocationTracking = ConfigFileReader::parseBool(value);
}

void applyCollectorValidation(Target& t, std::string_view value) {
    t.collector.validation = ConfigFileReader::parseBool(value);
}

void applyIncrementalCollectionOff(Target& t, std::string_view value) {
    t.collector.incremental = !ConfigFileReader::parseBool(value);
}

void applyReferenceCountingOff(Target& t, std::string_view value) {
    t.collector.referenceCounting = !ConfigFileReader::parseBool(value);
}

void applyPreloadMovie(Target& t, std::string_view value) {
    std::string path = ConfigFileReader::parseText(value);
    if (!path.empty()) addAtHead(t.settings.preloadMovies, std::move(path));
}

void applyFontFallbackColor(Target& t, std::string_view value) { t.settings.fontFallbackColor = parseHexValue(value); }

void applySettingsHost(Target& t, std::string_view value) {
    const std::string host = ConfigFileReader::parseText(value);
    if (!isSettingsHost(host)) return;
    t.settings.settingsRootUrl = "https://" + host;
    t.settings.settingsPageUrl = t.settings.settingsRootUrl + "/lumioplayer/";
}

void applyMuteAccelerometer(Target& t, std::string_view value) {
    t.settings.muteAccelerometer = ConfigFileReader::parseBool(value) ? 1 : 0;
}

void applySilentAutoUpdateServerDomain(Target& t, std::string_view /*value*/) {
    t.settings.silentAutoUpdateServerDomain = true;
}

// Each value is appended to the text so far; one without "[" is marked as the default entry.
void applyProductDownloadBaseUrl(Target& t, std::string_view value) {
    const std::string url = ConfigFileReader::parseText(value);
    if (url.find('[') == std::string::npos) t.settings.productDownloadBaseUrl += "[default]";
    t.settings.productDownloadBaseUrl += url;
}

void applyLocalStorageLimit(Target& t, std::string_view value) {
    const int32_t limit = ConfigFileReader::parseInt(value);
    if (limit >= 0 && limit <= 5) t.settings.localStorageLimit = limit;
}

void applyLegacyDomainMatching(Target& t, std::string_view value) {
    const int32_t matching = ConfigFileReader::parseInt(value);
    if (matching == 1 || matching == 0) t.settings.legacyDomainMatching = matching == 1 ? 3 : 2;
}

void applyLocalFileLegacyAction(Target& t, std::string_view value) {
    t.settings.localFileLegacyAction = ConfigFileReader::parseBool(value) ? 3 : 2;
}

uint16_t cacheSize(std::string_view value) { return static_cast<uint16_t>(ConfigFileReader::parseInt(value)); }
void applyBindingsCacheSize(Target& t, std::string_view value) { t.vm.bindingsCacheSize = cacheSize(value); }
void applyMethodsCacheSize(Target& t, std::string_view value) { t.vm.methodsCacheSize = cacheSize(value); }
void applyMetadataCacheSize(Target& t, std::string_view value) { t.vm.metadataCacheSize = cacheSize(value); }

void applyThirdPartyStorage(Target& t, std::string_view value) {
    t.settings.thirdPartyStorage = ConfigFileReader::parseBool(value) ? 1 : 2;
}

void applyCompilationMode(Target& t, std::string_view value) {
    t.vm.compilationMode = vexcore::VmCore::executionModeFromConfig(ConfigFileReader::parseInt(value));
}

void applyHeapOption(Target& t, std::string_view value) {
    if (t.heap == nullptr) return;
    const std::string option = ConfigFileReader::parseText(value);
    bool badValue = false;
    (void)pelgc::GCHeap::parseOption(t.heap, option.c_str(), badValue, nullptr);
}

void applyVmVerbose(Target& t, std::string_view value) {
    std::string rules;
    t.vm.verboseFlags = vexcore::VmCore::verboseFlagsFromConfig(ConfigFileReader::parseText(value), rules);
    t.settings.verboseRules = std::move(rules);
}

// Jitter values are taken as unsigned, at most 1000 microseconds (so a negative value gives 1000).
int32_t jitterMicroseconds(std::string_view value) {
    return static_cast<int32_t>(std::min<uint32_t>(static_cast<uint32_t>(ConfigFileReader::parseInt(value)), 1000));
}
void applyTimerJitter(Target& t, std::string_view value) {
    t.settings.timerJitterMicroseconds = jitterMicroseconds(value);
}
void applyEventJitter(Target& t, std::string_view value) {
    t.settings.eventJitterMicroseconds = jitterMicroseconds(value);
}

void applyVex1Loading(Target& t, std::string_view value) {
    t.settings.vex1Loading = ConfigFileReader::parseBool(value) ? 1 : 2;
}

void applyAssetCacheSize(Target& t, std::string_view value) {
    t.settings.assetCacheSize = ConfigFileReader::parseInt(value);
    t.settings.assetCacheSizeSet = true;
}

// The device maker may only lower a size the administrator set.
void lowerAssetCacheSize(Target& t, std::string_view value) {
    const int32_t size = ConfigFileReader::parseInt(value);
    t.settings.assetCacheSize = t.settings.assetCacheSizeSet ? std::min(t.settings.assetCacheSize, size) : size;
    t.settings.assetCacheSizeSet = true;
}

void applyFileLogging(Target& t, std::string_view value) {
    t.settings.fileLogging =
        static_cast<int32_t>(static_cast<uint32_t>(ConfigFileReader::parseInt(value)) & ~(uint32_t{1} << 8));
}

void applyNetworkRequestTimeout(Target& t, std::string_view value) {
    const int32_t seconds = ConfigFileReader::parseInt(value);
    t.settings.networkRequestTimeoutMs = seconds <= 0 ? 1000 : seconds > 30 ? 30000 : seconds * 1000;
}

// A limit of 0 pages keeps the heap's own limit, which the globals then record.
void applyHeapLimit(Target& t, std::string_view value, uint64_t ProcessSettings::*recorded,
                    size_t pelgc::GCHeapSettings::*heapLimit) {
    const uint64_t pages = heapLimitPages(ConfigFileReader::parseInt(value));
    if (pages != 0) {
        t.settings.*recorded = pages;
        if (t.heap != nullptr) t.heap->*heapLimit = static_cast<size_t>(pages);
    } else if (t.heap != nullptr) {
        t.settings.*recorded = t.heap->*heapLimit;
    }
}
void applyHeapSoftLimit(Target& t, std::string_view value) {
    applyHeapLimit(t, value, &ProcessSettings::heapSoftLimitPages, &pelgc::GCHeapSettings::softLimitPages);
}
void applyHeapHardLimit(Target& t, std::string_view value) {
    applyHeapLimit(t, value, &ProcessSettings::heapHardLimitPages, &pelgc::GCHeapSettings::hardLimitPages);
}

void applyGpuMinSizePixels(Target& t, std::string_view value) {
    t.settings.gpuMinSizePixels = std::max(ConfigFileReader::parseInt(value), 0);
}

// ---- The key table --------------------------------------------------------------------------------

struct ConfigKey {
    ConfigFile file;
    std::string_view name;
    void (*apply)(Target& target, std::string_view value);
};

const ConfigKey kConfigKeys[] = {
#define CONFIG_BOOL(file, member, key, defaultValue) \
    {ConfigFile::file, key, [](Target& t, std::string_view v) { t.settings.member = ConfigFileReader::parseBool(v); }},
#define CONFIG_INT(file, member, key, defaultValue) \
    {ConfigFile::file, key, [](Target& t, std::string_view v) { t.settings.member = ConfigFileReader::parseInt(v); }},
#define CONFIG_TEXT(file, member, key) \
    {ConfigFile::file, key, [](Target& t, std::string_view v) { t.settings.member = ConfigFileReader::parseText(v); }},
#define CONFIG_LIST(file, member, key) \
    {ConfigFile::file, key,            \
     [](Target& t, std::string_view v) { addAtHead(t.settings.member, ConfigFileReader::parseText(v)); }},
#define CONFIG_RULE(file, key, rule) {ConfigFile::file, key, rule},
#define CONFIG_VALUE(type, member, defaultValue)
#include "player/core/ProcessSettings.def"
#undef CONFIG_BOOL
#undef CONFIG_INT
#undef CONFIG_TEXT
#undef CONFIG_LIST
#undef CONFIG_RULE
#undef CONFIG_VALUE
};

// The first key of the file that begins the line takes it.
bool applyConfigLine(ConfigFile file, Target& target, std::string_view line) {
    for (const ConfigKey& key : kConfigKeys) {
        if (key.file != file) continue;
        if (auto value = ConfigFileReader::matchKey(line, key.name)) {
            key.apply(target, *value);
            return true;
        }
    }
    return false;
}

bool readConfigFile(ConfigFile file, Target& target, const std::filesystem::path& path) {
    return ConfigFileReader::readFile(path, [&](std::string_view line) { (void)applyConfigLine(file, target, line); });
}

}  // namespace

uint64_t heapLimitPages(int32_t megabytes) {
    const int32_t wrapped = megabytes % 4096;
    return wrapped > 0 ? static_cast<uint64_t>(wrapped) * 256 : 0;
}

bool applyDebugConfigLine(Target& target, std::string_view line) {
    return applyConfigLine(ConfigFile::debug, target, line);
}
bool applyAdminConfigLine(Target& target, std::string_view line) {
    return applyConfigLine(ConfigFile::admin, target, line);
}
bool applyOemConfigLine(Target& target, std::string_view line) {
    return applyConfigLine(ConfigFile::oem, target, line);
}

bool readDebugConfiguration(Target& target, const std::filesystem::path& directory) {
    return !directory.empty() && readConfigFile(ConfigFile::debug, target, directory / kDebugConfigurationFile);
}

bool readAdminConfiguration(Target& target, const std::filesystem::path& directory) {
    return !directory.empty() && readConfigFile(ConfigFile::admin, target, directory / kAdminConfigurationFile);
}

bool readOemConfiguration(Target& target, const std::filesystem::path& directory) {
    return !directory.empty() && readConfigFile(ConfigFile::oem, target, directory / kOemConfigurationFile);
}

}  // namespace lumio
