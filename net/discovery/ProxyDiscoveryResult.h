#pragma once

#include "base/text/LumioString.h"

#include <cstdint>
#include <memory>

namespace lumio {

// A key=value pair of a proxy's answer that the discovery does not read itself, in a list in the order
// of the answer.
struct ProxyDiscoveryAttribute {
    ProxyDiscoveryAttribute(const char* key, int32_t keyLength, const char* value, int32_t valueLength);
    // Copies this attribute and every attribute after it.
    ProxyDiscoveryAttribute(const ProxyDiscoveryAttribute& other);
    ProxyDiscoveryAttribute& operator=(const ProxyDiscoveryAttribute&) = delete;
    ~ProxyDiscoveryAttribute();

    LumioString key;
    LumioString value;
    std::unique_ptr<ProxyDiscoveryAttribute> next;
};

// One accepted answer of a proxy on the local network.
struct ProxyDiscoveryResult {
    ProxyDiscoveryResult() = default;
    // A deep copy: host, the numbers and every attribute; the copy is in no list (next null), so it
    // outlives the discovery it came from.
    ProxyDiscoveryResult(const ProxyDiscoveryResult& other);
    ProxyDiscoveryResult& operator=(const ProxyDiscoveryResult&) = delete;
    ~ProxyDiscoveryResult();

    // Appends an attribute at the end of the list.
    void appendAttribute(std::unique_ptr<ProxyDiscoveryAttribute> attribute);
    [[nodiscard]] int32_t attributeCount() const;

    LumioString host;
    uint32_t port = 0;
    int32_t timestamp = 0;
    int32_t wait = 0;
    // The lowest affinity wins.
    int32_t affinity = 0;
    std::unique_ptr<ProxyDiscoveryAttribute> attributes;
    std::unique_ptr<ProxyDiscoveryResult> next;
};

}  // namespace lumio
