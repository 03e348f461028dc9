// Fuzz entry for host names to ASCII: the input's byte pairs are UTF-16 units (low byte first). A
// conversion that succeeds writes ASCII only, no label longer than 63 bytes, within the buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "net/url/DomainToAscii.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 8192) return 0;
    std::u16string host;
    for (std::size_t i = 0; i + 1 < size; i += 2) host.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    std::vector<char> buffer(1024);
    int32_t length = static_cast<int32_t>(buffer.size());
    int32_t error = 0;
    const int result = lumio::domainToAscii(host.data(), static_cast<int32_t>(host.size()), buffer.data(), &length, &error);
    if (result != lumio::kDomainToAsciiDone) return 0;
    if (length < 0 || length >= static_cast<int32_t>(buffer.size())) std::abort();
    int32_t label = 0;
    for (int32_t i = 0; i < length; ++i) {
        const auto c = static_cast<uint8_t>(buffer[static_cast<std::size_t>(i)]);
        if (c >= 0x80 || c == 0) std::abort();
        label = c == '.' ? 0 : label + 1;
        if (label > 63) std::abort();
    }
    return 0;
}
