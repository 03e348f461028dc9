// Feeds arbitrary datagrams to the proxy discovery's answer reader, as they come off the local
// network (at most the 1024 bytes a receive reads). An accepted answer has a host and a port from 1 to
// 65535, and its deep copy outlives the datagram, which is overwritten before the copy is read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "net/discovery/ProxyDiscoveryMessages.h"

using lumio::ProxyDiscoveryMessages;
using lumio::ProxyDiscoveryResult;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::vector<uint8_t> datagram(data, data + std::min<std::size_t>(size, ProxyDiscoveryMessages::kMaxAnswerSize));
    std::unique_ptr<ProxyDiscoveryResult> copy;
    if (auto result = ProxyDiscoveryMessages::parseAnswer(datagram)) {
        if (result->host.length() == 0 || result->port < 1 || result->port > 65535) std::abort();
        copy = std::make_unique<ProxyDiscoveryResult>(*result);
    }
    std::fill(datagram.begin(), datagram.end(), 0xAA);
    if (copy) {
        if (std::strlen(copy->host.c_str()) != static_cast<std::size_t>(copy->host.length())) std::abort();
        int32_t count = 0;
        for (const auto* a = copy->attributes.get(); a != nullptr; a = a->next.get()) {
            if (std::strlen(a->key.c_str()) != static_cast<std::size_t>(a->key.length())) std::abort();
            ++count;
        }
        if (count != copy->attributeCount()) std::abort();
    }
    return 0;
}
