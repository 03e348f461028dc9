// Feeds arbitrary bytes to the input-script parser: every input must parse or name a bad line, never
// crash or read out of bounds; a parsed script's events come in frame order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/host/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const auto result = host::parseInputScript(std::string_view(reinterpret_cast<const char*>(data), size));
    if (result.errorLine && (*result.errorLine < 1 || !result.events.empty())) std::abort();
    for (std::size_t i = 1; i < result.events.size(); ++i) {
        if (result.events[i - 1].frame > result.events[i].frame) std::abort();
    }
    return 0;
}
