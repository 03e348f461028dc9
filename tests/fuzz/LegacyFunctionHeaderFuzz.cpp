// Feeds arbitrary bytes to the reader of legacy function definitions. A header it reads lies wholly
// inside the input: every parameter name ends inside the record and the body inside the data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "player/legacy/LegacyFunctionHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lumio::LegacyFunctionHeaderError error{nullptr, 0};
    const auto header = lumio::readLegacyFunctionHeader(data, size, &error);
    if (!header) {
        if (error.reason == nullptr || error.offset > size) std::abort();
        return 0;
    }
    const uint8_t* end = data + size;
    for (const auto& parameter : header->parameters) {
        const auto* name = reinterpret_cast<const uint8_t*>(parameter.name);
        if (name < data || name >= header->body) std::abort();
        if (std::memchr(name, 0, static_cast<size_t>(header->body - name)) == nullptr) std::abort();
    }
    if (header->body < data || header->body > end) std::abort();
    if (header->bodyLength > static_cast<size_t>(end - header->body)) std::abort();
    return 0;
}
