// Fuzz entry for cross-domain policy documents: the first byte picks where the policy came from (its
// scheme or socket, whether it is the master), the text up to the first line feed is its meta-policy
// header (also tried as a URL the policy may cover), the rest is the document. Every prefix of the
// document also goes through the partial-response root check.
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
        for (std::size_t end = 0; end <= document.size() && end < 512; ++end) {
            (void)lumio::PolicyFile::checkRootElement(core,
                                                      core.newStringUTF8(document.data(), static_cast<int32_t>(end)));
        }
    });
    return 0;
}
