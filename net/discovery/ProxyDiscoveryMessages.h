#pragma once

#include "net/discovery/ProxyDiscoveryResult.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace lumio {

// The datagrams of proxy auto-discovery: a DHCP inform message carrying a vendor-specific request, and
// the DHCP acknowledgements of the proxies that answer it.
struct ProxyDiscoveryMessages {
    // The vendor class the request names; answers may name it or the older one.
    static constexpr std::string_view kVendorClass = "Qorvane Lumio Proxy Auto-Discovery";
    static constexpr std::string_view kOlderVendorClass = "Stellmar Lumio Proxy Auto-Discovery";
    // The fixed DHCP header with its magic cookie; options follow.
    static constexpr int32_t kHeaderSize = 240;
    // The largest answer a receive reads.
    static constexpr int32_t kMaxAnswerSize = 1024;

    // Operation 1, the transaction id, the magic cookie, then options 43 (the request text
    // "tag=lpadreq;timestamp=..;zone=..;uri=..", cut to 255 bytes), 53 (inform), 55 (asking for 43), 60
    // (the vendor class) and the end option.
    [[nodiscard]] static std::vector<uint8_t> request(uint32_t transactionId, int32_t timestamp, int32_t zone,
                                                      std::string_view uri);
    // The result an answer carries, or null when the datagram is not an acceptable answer: a DHCP reply
    // with the cookie, one of the vendor classes, message type 5 and a vendor text beginning
    // "tag=lpadresp;" whose "proxyinfo" names a host and a port from 1 to 65535. Every length is
    // checked against the datagram; the result owns copies of everything it keeps.
    [[nodiscard]] static std::unique_ptr<ProxyDiscoveryResult> parseAnswer(std::span<const uint8_t> datagram);
};

}  // namespace lumio
