// Fuzz entry for header blocks: the first byte picks the block's kind, the rest is the header text (up
// to its first zero byte). A block ends with a line end, every listed name is a line's text before its
// ':', and the simple-header rule and value lookups must not fail.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/url/HttpHeaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0 || size > 16384) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const lumio::HttpHeaders headers(text.c_str(), data[0] % 4);
    if (!headers.hasHeaders()) return 0;
    const std::string& block = headers.text();
    if (block.empty() || (block.back() != '\n' && block.back() != '\r')) std::abort();
    if (const auto names = headers.headerNames()) {
        for (const std::string& name : *names) {
            if (name.find_first_of("\r\n:") != std::string::npos) std::abort();
            (void)headers.getValue(name);
        }
    }
    bool multipart = false;
    (void)headers.areAllowedRequestHeaders(multipart);
    (void)headers.getValue("Content-Type");
    return 0;
}
