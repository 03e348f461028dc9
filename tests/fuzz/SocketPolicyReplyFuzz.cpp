// Fuzz entry for policy socket replies: the first byte picks the size of the chunks the rest arrives
// in (1 to 4096 bytes) and whether the connection closes after the last one; a complete reply is then
// read as a socket policy document. A complete text never holds a NUL and stays below the buffer limit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "net/security/MetaPolicy.h"
#include "net/security/PolicyFile.h"
#include "net/security/SocketPolicyReply.h"
#include "tests/fuzz/BareFuzzCore.h"
#include "vm/core/VmCore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    vexcore::runOnBareFuzzCore([&](vexcore::BareFuzzCore& core) {
        const std::size_t chunkSize = (data[0] & 0x7f) == 0 ? 4096 : (data[0] & 0x7f) * 32;
        const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
        using Outcome = lumio::SocketPolicyReply::Outcome;
        lumio::SocketPolicyReply reply(core);
        Outcome outcome = Outcome::kMore;
        for (std::size_t at = 0; at < input.size() && outcome == Outcome::kMore; at += chunkSize) {
            outcome = reply.append(input.substr(at, chunkSize));
        }
        if ((data[0] & 0x80) != 0) outcome = reply.closed();
        if (outcome == Outcome::kComplete) {
            const std::string_view text = reply.text();
            if (text.find('\0') != std::string_view::npos || text.size() >= lumio::SocketPolicyReply::kTooBigBytes) {
                std::abort();
            }
            lumio::PolicyFile policy("h.lan", 843, false, false);
            lumio::HostMetaPolicy host;
            if (policy.parse(core, core.newStringUTF8(text.data(), static_cast<int32_t>(text.size())), host)) {
                (void)policy.matches(lumio::PolicyRuleKind::kAccess, "a.lan", false, nullptr, 5000);
            }
        }
    });
    return 0;
}
