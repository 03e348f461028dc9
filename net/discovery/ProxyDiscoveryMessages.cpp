#include "net/discovery/ProxyDiscoveryMessages.h"

#include "net/url/UrlHost.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace lumio {

namespace {

constexpr uint8_t kDhcpCookie[4] = {99, 130, 83, 99};
constexpr int32_t kDhcpCookieOffset = 236;
constexpr uint8_t kOptionPad = 0;
constexpr uint8_t kOptionVendorInfo = 43;
constexpr uint8_t kOptionMessageType = 53;
constexpr uint8_t kOptionRequestList = 55;
constexpr uint8_t kOptionVendorClass = 60;
constexpr uint8_t kOptionEnd = 255;
constexpr uint8_t kDhcpInform = 8;
constexpr uint8_t kDhcpAck = 5;
constexpr std::string_view kAnswerTag = "tag=lpadresp;";

void appendDiscoveryOption(std::vector<uint8_t>& out, uint8_t code, std::string_view data) {
    out.push_back(code);
    out.push_back(static_cast<uint8_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
}

// The first option of the code, its bytes inside the datagram; empty and false when it is absent or
// the options run past the datagram before it.
bool findDiscoveryOption(std::span<const uint8_t> datagram, uint8_t code, std::string_view& data) {
    size_t at = ProxyDiscoveryMessages::kHeaderSize;
    while (at < datagram.size()) {
        const uint8_t option = datagram[at];
        if (option == kOptionEnd) return false;
        if (option == kOptionPad) {
            ++at;
            continue;
        }
        if (at + 1 >= datagram.size()) return false;
        const size_t length = datagram[at + 1];
        if (length > datagram.size() - at - 2) return false;
        if (option == code) {
            data = {reinterpret_cast<const char*>(datagram.data() + at + 2), length};
            return true;
        }
        at += 2 + length;
    }
    return false;
}

int32_t discoveryDecimalField(std::string_view text) {
    int32_t value = 0;
    (void)std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// "proxyinfo": the host (an IPv6 address in brackets) up to ':', ',' or the end, the decimal port after
// ':'. False without a host or a port from 1 to 65535, and for a host with a NUL byte, which the stored
// text would cut short into another (or an empty) host.
bool readProxyInfo(std::string_view value, ProxyDiscoveryResult& result) {
    value = value.substr(0, std::min(value.find(','), value.size()));
    const std::optional<HostAndPort> parsed = parseHostAndPort(value);
    if (!parsed || parsed->port < 1 || parsed->port > 65535) return false;
    std::string_view host = parsed->host;
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host.empty() || host.find('\0') != std::string_view::npos) return false;
    result.host.set(host.data(), static_cast<int32_t>(host.size()));
    result.port = static_cast<uint32_t>(parsed->port);
    return true;
}

}  // namespace

std::vector<uint8_t> ProxyDiscoveryMessages::request(uint32_t transactionId, int32_t timestamp, int32_t zone,
                                                     std::string_view uri) {
    std::vector<uint8_t> out(kHeaderSize, 0);
    out[0] = 1;
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(transactionId >> (24 - 8 * i));
    std::copy(std::begin(kDhcpCookie), std::end(kDhcpCookie), out.begin() + kDhcpCookieOffset);
    char text[256];
    const int written = std::snprintf(text, sizeof text, "tag=%s;timestamp=%d;zone=%d;uri=%.*s", "lpadreq", timestamp,
                                      zone, static_cast<int>(std::min<size_t>(uri.size(), 255)), uri.data());
    appendDiscoveryOption(out, kOptionVendorInfo, {text, static_cast<size_t>(std::clamp(written, 0, 255))});
    appendDiscoveryOption(out, kOptionMessageType, std::string_view(reinterpret_cast<const char*>(&kDhcpInform), 1));
    appendDiscoveryOption(out, kOptionRequestList,
                          std::string_view(reinterpret_cast<const char*>(&kOptionVendorInfo), 1));
    appendDiscoveryOption(out, kOptionVendorClass, kVendorClass);
    out.push_back(kOptionEnd);
    return out;
}

std::unique_ptr<ProxyDiscoveryResult> ProxyDiscoveryMessages::parseAnswer(std::span<const uint8_t> datagram) {
    // A DHCP reply with the cookie.
    if (datagram.size() < static_cast<size_t>(kHeaderSize) || datagram[0] != 2 ||
        !std::equal(std::begin(kDhcpCookie), std::end(kDhcpCookie), datagram.begin() + kDhcpCookieOffset)) {
        return nullptr;
    }
    // From a proxy of ours, as an acknowledgement.
    std::string_view vendorClass, messageType, vendorText;
    if (!findDiscoveryOption(datagram, kOptionVendorClass, vendorClass) ||
        (vendorClass != kVendorClass && vendorClass != kOlderVendorClass)) {
        return nullptr;
    }
    if (!findDiscoveryOption(datagram, kOptionMessageType, messageType) || messageType.size() != 1 ||
        static_cast<uint8_t>(messageType[0]) != kDhcpAck) {
        return nullptr;
    }
    if (!findDiscoveryOption(datagram, kOptionVendorInfo, vendorText) || !vendorText.starts_with(kAnswerTag)) {
        return nullptr;
    }
    // The key=value pairs after the tag.
    auto result = std::make_unique<ProxyDiscoveryResult>();
    bool hasProxy = false;
    std::string_view rest = vendorText.substr(kAnswerTag.size());
    while (!rest.empty()) {
        const size_t end = std::min(rest.find(';'), rest.size());
        const std::string_view pair = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (pair.empty()) continue;
        const size_t equals = std::min(pair.find('='), pair.size());
        const std::string_view key = pair.substr(0, equals);
        const std::string_view value = pair.substr(std::min(equals + 1, pair.size()));
        if (key == "proxyinfo") {
            hasProxy = readProxyInfo(value, *result);
        } else if (key == "timestamp") {
            result->timestamp = discoveryDecimalField(value);
        } else if (key == "wait") {
            result->wait = discoveryDecimalField(value);
        } else if (key == "affinity") {
            result->affinity = discoveryDecimalField(value);
        } else {
            result->appendAttribute(std::make_unique<ProxyDiscoveryAttribute>(
                key.data(), static_cast<int32_t>(key.size()), value.data(), static_cast<int32_t>(value.size())));
        }
    }
    if (!hasProxy) return nullptr;
    return result;
}

}  // namespace lumio
