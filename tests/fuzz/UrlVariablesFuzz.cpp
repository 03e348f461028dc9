// URL-encoded variables and unescapeMultiByte on arbitrary text: the first byte chooses the rules
// (content version, code page, multi-byte escapes, stop at '#'), the rest is the text, given as a view
// into a copy that ends exactly there, so that a read past its end is caught by the sanitizers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/text/UrlEncodedText.h"

namespace {

class CountingSink final : public lumio::UrlVariableSink {
public:
    void setVariable(const std::string& name, const std::string& value) override { bytes += name.size() + value.size(); }
    void clickTag(std::string_view text) override { bytes += text.size(); }

    std::size_t bytes = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0 || size > 0x10000) return 0;
    const uint8_t choice = data[0];
    const std::size_t length = size - 1;
    const auto copy = std::make_unique<char[]>(length);
    std::copy(data + 1, data + size, copy.get());
    const std::string_view text(copy.get(), length);
    const int32_t contentVersion = 5 + (choice & 7);
    lumio::UrlVariableRules rules;
    rules.contentVersion = contentVersion;
    rules.useCodePage = (choice & 8) != 0;
    rules.multiByteEscapes = (choice & 16) != 0;
    rules.stopAtHash = (choice & 32) != 0;
    rules.skipCodePageScan = (choice & 64) != 0;
    CountingSink sink;
    lumio::decodeUrlVariables(text, rules, sink);
    (void)lumio::unescapeMultiByte(text, contentVersion, rules.useCodePage);
    return 0;
}
