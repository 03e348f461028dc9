#include "net/discovery/ProxyDiscoveryResult.h"

namespace lumio {

ProxyDiscoveryAttribute::ProxyDiscoveryAttribute(const char* keyText, int32_t keyLength, const char* valueText,
                                                 int32_t valueLength) {
    key.set(keyText, keyLength);
    value.set(valueText, valueLength);
}

ProxyDiscoveryAttribute::ProxyDiscoveryAttribute(const ProxyDiscoveryAttribute& other)
    : key(other.key), value(other.value) {
    // Node by node rather than by recursion, so a long list cannot run the stack out.
    ProxyDiscoveryAttribute* tail = this;
    for (const ProxyDiscoveryAttribute* from = other.next.get(); from != nullptr; from = from->next.get()) {
        auto copy = std::make_unique<ProxyDiscoveryAttribute>(from->key.c_str(), from->key.length(),
                                                              from->value.c_str(), from->value.length());
        tail->next = std::move(copy);
        tail = tail->next.get();
    }
}

ProxyDiscoveryAttribute::~ProxyDiscoveryAttribute() {
    // Unlinked one at a time, for the same reason.
    while (next) next = std::move(next->next);
}

ProxyDiscoveryResult::ProxyDiscoveryResult(const ProxyDiscoveryResult& other)
    : host(other.host),
      port(other.port),
      timestamp(other.timestamp),
      wait(other.wait),
      affinity(other.affinity),
      attributes(other.attributes ? std::make_unique<ProxyDiscoveryAttribute>(*other.attributes) : nullptr) {}

ProxyDiscoveryResult::~ProxyDiscoveryResult() {
    while (next) next = std::move(next->next);
}

void ProxyDiscoveryResult::appendAttribute(std::unique_ptr<ProxyDiscoveryAttribute> attribute) {
    std::unique_ptr<ProxyDiscoveryAttribute>* end = &attributes;
    while (*end) end = &(*end)->next;
    *end = std::move(attribute);
}

int32_t ProxyDiscoveryResult::attributeCount() const {
    int32_t count = 0;
    for (const ProxyDiscoveryAttribute* a = attributes.get(); a != nullptr; a = a->next.get()) ++count;
    return count;
}

}  // namespace lumio
