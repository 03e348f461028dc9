// Fuzz entry for cross-domain policy documents: the first byte picks where the policy came from (its
// scheme or socket, whether it is the master), the text up to the first line feed is its meta-policy
// header (also tried as a URL the policy may cover), the rest is the document. Prefixes of the
// document also go through the partial-response root check.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "net/security/MetaPolicy.h"
#include "net/security/PolicyFile.h"
#include "tests/fuzz/BareFuzzCore.h"
#include "vm/core/VmCore.h"

namespace {

using namespace vexcore;

std::unique_ptr<lumio::PolicyFile> fuzzedPolicy(uint8_t selector) {
    const bool master = (selector & 4) != 0;
    switch (selector & 3) {
        case 0:
            return std::make_unique<lumio::PolicyFile>(master ? "http://h.lan/crossdomain.xml" : "http://h.lan/d/p.xml",
                                                       master);
        case 1: return std::make_unique<lumio::PolicyFile>("https://h.lan/crossdomain.xml", master);
        case 2: return std::make_unique<lumio::PolicyFile>("ftp://h.lan/crossdomain.xml", master);
        default:
            return std::make_unique<lumio::PolicyFile>("h.lan", master ? 843 : 5000, (selector & 8) != 0,
                                                       (selector & 16) != 0);
    }
}

// The partial-response root check runs on every prefix up to kShortPrefixes units long, then on
// kLongCuts prefixes evenly spaced over the rest of the document.
constexpr std::size_t kShortPrefixes = 48;
constexpr std::size_t kLongCuts = 8;

std::size_t longCutStep(std::string_view document) {
    return std::max<std::size_t>(1, (document.size() - std::min(document.size(), kShortPrefixes)) / kLongCuts);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    runOnBareFuzzCore([&](BareFuzzCore& core) {
        const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
        const std::size_t lineEnd = std::min(input.find('\n'), input.size());
        const std::string_view header = input.substr(0, lineEnd);
        const std::string_view document = input.substr(std::min(lineEnd + 1, input.size()));

        std::unique_ptr<lumio::PolicyFile> policy = fuzzedPolicy(data[0]);
        lumio::HostMetaPolicy host;
        const lumio::MetaPolicyHeader read = lumio::readMetaPolicyHeader(header);
        if (read.value) host = {read.value, lumio::MetaPolicySource::kHeader};
        String* text = core.newStringUTF8(document.data(), static_cast<int32_t>(document.size()));
        if (policy->parse(core, text, host)) {
            (void)policy->matches(lumio::PolicyRuleKind::kAccess, "a.lan", true, nullptr, 0);
        }
        (void)policy->coversURL(header);
        // Every short prefix, where the root element's start is cut, then a few cuts across the rest:
        // each check reads its prefix from the start, so checking every prefix took the square of the
        // document's length.
        for (std::size_t end = 0; end <= document.size(); end += end < kShortPrefixes ? 1 : longCutStep(document)) {
            (void)lumio::PolicyFile::checkRootElement(core,
                                                      core.newStringUTF8(document.data(), static_cast<int32_t>(end)));
        }
    });
    return 0;
}
