// Fuzz entry for the runtime's configuration files: arbitrary bytes decoded as the file's text (UTF-16
// by its byte-order mark, else UTF-8 or the system code page), split into setting lines and applied as each of the three files.
// Every line handed over starts with a letter and holds no line end; the limited settings stay within
// their limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/os/ConfigFileReader.h"
#include "platform/system/CTGlobals.h"
#include "player/core/RuntimeConfiguration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using platform::ConfigFileReader;
    const std::string text = ConfigFileReader::decodeText(std::string_view(reinterpret_cast<const char*>(data), size));
    lumio::ProcessSettings settings;
    platform::CTGlobals::VmCoreInitialSettings vm;
    platform::CTGlobals::GCInitialSettings collector;
    lumio::ConfigurationTarget target{settings, vm, collector};
    ConfigFileReader::forEachLine(text, [&](std::string_view line) {
        const char first = line.empty() ? '\0' : line.front();
        if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) std::abort();
        if (line.find_first_of("\r\n") != std::string_view::npos) std::abort();
        (void)lumio::applyDebugConfigLine(target, line);
        (void)lumio::applyAdminConfigLine(target, line);
        (void)lumio::applyOemConfigLine(target, line);
    });
    if (settings.timerJitterMicroseconds < 0 || settings.timerJitterMicroseconds > 1000) std::abort();
    if (settings.eventJitterMicroseconds < 0 || settings.eventJitterMicroseconds > 1000) std::abort();
    if (settings.localStorageLimit < 0 || settings.localStorageLimit > 5) std::abort();
    if (settings.gpuMinSizePixels < 0 || (settings.fileLogging & 0x100) != 0) std::abort();
    if (settings.heapSoftLimitPages > 4095 * 256 || settings.heapHardLimitPages > 4095 * 256) std::abort();
    return 0;
}
