// Fuzz entry for the XML socket's received bytes: the first byte picks the size of the chunks the rest
// arrives in (1 to 128 bytes) and a message limit (8 to 1024 bytes). The messages must be exactly what
// splitting the whole input at its zero bytes gives, less those over the limit; each one's text is made
// with and without the code-page setting.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "player/legacy/xmlsocket/XmlSocketMessages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::size_t chunkSize = (data[0] & 0x7f) + 1;
    const std::size_t limit = std::size_t{8} << (data[0] >> 5);
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

    lumio::XmlSocketMessageSplitter splitter(limit);
    std::vector<std::string> messages;
    for (std::size_t at = 0; at < input.size(); at += chunkSize) {
        const std::string_view chunk = input.substr(at, chunkSize);
        for (std::string& message : splitter.receive(reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size())) {
            messages.push_back(std::move(message));
        }
    }

    std::vector<std::string> expected;
    std::size_t start = 0;
    for (std::size_t zero = input.find('\0'); zero != std::string_view::npos; zero = input.find('\0', start)) {
        if (zero - start <= limit) expected.emplace_back(input.substr(start, zero - start));
        start = zero + 1;
    }
    if (messages != expected) std::abort();
    const std::size_t tail = input.size() - start;
    if (splitter.pendingBytes() != (tail <= limit ? tail : 0)) std::abort();

    for (const std::string& message : messages) {
        (void)lumio::xmlSocketMessageText(message, false);
        (void)lumio::xmlSocketMessageText(message, true);
    }
    return 0;
}
