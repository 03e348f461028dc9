#include "net/discovery/ProxyDiscovery.h"
#include "net/discovery/ProxyDiscoveryMessages.h"
#include "player/core/RuntimeConfiguration.h"
#include "tests/platform/system/InstanceHeapTestSupport.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lumio {
namespace {

// A DHCP answer: the reply operation, the cookie at 236, then the options given.
std::vector<uint8_t> dhcpAnswer(const std::vector<std::pair<uint8_t, std::string>>& options, uint8_t operation = 2) {
    std::vector<uint8_t> bytes(240, 0);
    bytes[0] = operation;
    bytes[236] = 99, bytes[237] = 130, bytes[238] = 83, bytes[239] = 99;
    for (const auto& [code, data] : options) {
        bytes.push_back(code);
        bytes.push_back(static_cast<uint8_t>(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
    }
    bytes.push_back(255);
    return bytes;
}

std::vector<uint8_t> proxyAnswer(const std::string& vendorText,
                                 const std::string& vendorClass = std::string(ProxyDiscoveryMessages::kVendorClass),
                                 const std::string& messageType = "\x05") {
    return dhcpAnswer({{60, vendorClass}, {53, messageType}, {43, vendorText}});
}

// Settings as the runtime configuration gives them; discovery is off unless a line turns it on.
class SettingsOwner final : public ProxyDiscoveryOwner {
public:
    explicit SettingsOwner(const char* configurationLine = nullptr) {
        platform::CTGlobals::VmCoreInitialSettings vm;
        platform::CTGlobals::GCInitialSettings collector;
        ConfigurationTarget target{settings_, vm, collector};
        if (configurationLine != nullptr) (void)applyAdminConfigLine(target, configurationLine);
    }
    bool proxyDiscoveryEnabled() override { return settings_.proxyDiscoveryEnabled; }
    int32_t discoveryClock() override { return 4242; }
    platform::ThreadList* discoveryThreads() override { return nullptr; }

private:
    ProcessSettings settings_;
};

TEST(ProxyDiscoveryMessagesTest, AnswersAreAcceptedOnlyWhole) {
    struct Case {
        const char* what;
        std::vector<uint8_t> datagram;
        const char* host;  // null: refused
        uint32_t port;
    } cases[] = {
        {"plain", proxyAnswer("tag=lpadresp;proxyinfo=10.0.0.1:1935"), "10.0.0.1", 1935},
        {"older class", proxyAnswer("tag=lpadresp;proxyinfo=h:1", "Stellmar Lumio Proxy Auto-Discovery"), "h", 1},
        {"bracketed, cut at ','", proxyAnswer("tag=lpadresp;proxyinfo=[fe80::1]:443,x"), "fe80::1", 443},
        {"pads before the options", [] {
             auto d = proxyAnswer("tag=lpadresp;proxyinfo=p:9");
             d.insert(d.begin() + 240, 3, 0);
             return d;
         }(), "p", 9},
        {"no proxyinfo", proxyAnswer("tag=lpadresp;affinity=1"), nullptr, 0},
        {"port 0", proxyAnswer("tag=lpadresp;proxyinfo=h:0"), nullptr, 0},
        {"no port", proxyAnswer("tag=lpadresp;proxyinfo=h"), nullptr, 0},
        {"port past 65535", proxyAnswer("tag=lpadresp;proxyinfo=h:65536"), nullptr, 0},
        {"no host", proxyAnswer("tag=lpadresp;proxyinfo=:80"), nullptr, 0},
        {"a NUL first in the host", proxyAnswer(std::string("tag=lpadresp;proxyinfo=\0h:80", 28)), nullptr, 0},
        {"a NUL inside the host", proxyAnswer(std::string("tag=lpadresp;proxyinfo=[fe80::1\0]:80", 36)), nullptr, 0},
        {"other tag", proxyAnswer("tag=lpadreq;proxyinfo=h:80"), nullptr, 0},
        {"tag without ';'", proxyAnswer("tag=lpadresp"), nullptr, 0},
        {"class one byte short", proxyAnswer("tag=lpadresp;proxyinfo=h:80", "Qorvane Lumio Proxy Auto-Discover"), nullptr, 0},
        {"not an ack", proxyAnswer("tag=lpadresp;proxyinfo=h:80", std::string(ProxyDiscoveryMessages::kVendorClass), "\x02"), nullptr, 0},
        {"two type bytes", proxyAnswer("tag=lpadresp;proxyinfo=h:80", std::string(ProxyDiscoveryMessages::kVendorClass), "\x05\x05"), nullptr, 0},
        {"a request", dhcpAnswer({{60, std::string(ProxyDiscoveryMessages::kVendorClass)}, {53, "\x05"}, {43, "tag=lpadresp;proxyinfo=h:80"}}, 1), nullptr, 0},
        {"short header", std::vector<uint8_t>(239, 2), nullptr, 0},
        {"option past the end", [] {
             auto d = proxyAnswer("tag=lpadresp;proxyinfo=h:80");
             d.pop_back();  // the end option
             d[d.size() - 29] = 200;  // option 43's length now runs past the datagram
             return d;
         }(), nullptr, 0},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<ProxyDiscoveryResult> result = ProxyDiscoveryMessages::parseAnswer(c.datagram);
        if (c.host == nullptr) {
            EXPECT_EQ(result, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(result, nullptr) << c.what;
        EXPECT_STREQ(result->host.c_str(), c.host) << c.what;
        EXPECT_EQ(result->port, c.port) << c.what;
    }

    // The numbers and the other pairs, in order; the copy keeps them after the datagram is gone.
    std::unique_ptr<ProxyDiscoveryResult> copy;
    {
        std::vector<uint8_t> datagram =
            proxyAnswer("tag=lpadresp;region=east;proxyinfo=h:80;affinity=-3;wait=20;timestamp=99;flag;;z=;k=v=w");
        const auto result = ProxyDiscoveryMessages::parseAnswer(datagram);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->affinity, -3);
        EXPECT_EQ(result->wait, 20);
        EXPECT_EQ(result->timestamp, 99);
        copy = std::make_unique<ProxyDiscoveryResult>(*result);
        std::fill(datagram.begin(), datagram.end(), 'X');
    }
    std::vector<std::string> pairs;
    for (const ProxyDiscoveryAttribute* a = copy->attributes.get(); a != nullptr; a = a->next.get()) {
        pairs.push_back(std::string(a->key.c_str()) + "=" + a->value.c_str());
    }
    EXPECT_EQ(pairs, (std::vector<std::string>{"region=east", "flag=", "z=", "k=v=w"}));
    EXPECT_STREQ(copy->host.c_str(), "h");
    EXPECT_EQ(copy->next, nullptr);
}

TEST(ProxyDiscoveryMessagesTest, RequestLayout) {
    const std::vector<uint8_t> request = ProxyDiscoveryMessages::request(0x01020304u, 77, 5, "rtmp://host/app");
    ASSERT_GT(request.size(), 240u);
    EXPECT_EQ(request[0], 1);
    EXPECT_EQ(std::vector<uint8_t>(request.begin() + 1, request.begin() + 4), (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(request.begin() + 4, request.begin() + 8), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(std::vector<uint8_t>(request.begin() + 236, request.begin() + 240), (std::vector<uint8_t>{99, 130, 83, 99}));
    const std::string text = "tag=lpadreq;timestamp=77;zone=5;uri=rtmp://host/app";
    std::string expected;
    expected += static_cast<char>(43);
    expected += static_cast<char>(text.size());
    expected += text;
    expected += std::string("\x35\x01\x08\x37\x01\x2b\x3c", 7);
    expected += static_cast<char>(ProxyDiscoveryMessages::kVendorClass.size());
    expected += ProxyDiscoveryMessages::kVendorClass;
    expected += '\xff';
    EXPECT_EQ(std::string(request.begin() + 240, request.end()), expected);
    // A long uri cuts the request text at 255 bytes.
    const std::vector<uint8_t> longer = ProxyDiscoveryMessages::request(1, 1, 1, std::string(400, 'u'));
    EXPECT_EQ(longer[241], 255);
    EXPECT_EQ(longer[240 + 2 + 255], 53);
}

TEST(ProxyDiscoveryTest, TheLowestAffinityWinsAndCopiesOutliveTheContext) {
    SettingsOwner owner;
    std::unique_ptr<ProxyDiscoveryResult> kept;
    {
        ProxyDiscovery discovery(owner);
        EXPECT_EQ(discovery.bestResult(), nullptr);
        discovery.acceptAnswer(proxyAnswer("tag=lpadresp;proxyinfo=a:1;affinity=5"));
        ProxyDiscoveryResult* single = discovery.bestResult();
        ASSERT_NE(single, nullptr);
        EXPECT_STREQ(single->host.c_str(), "a");
        discovery.acceptAnswer(proxyAnswer("tag=lpadresp;proxyinfo=b:1;affinity=3;x=1;y=2;z=3"));
        discovery.acceptAnswer(proxyAnswer("tag=lpadresp;proxyinfo=c:1;affinity=7"));
        discovery.acceptAnswer(proxyAnswer("tag=lpadresp;proxyinfo=d:0;affinity=-9"));
        EXPECT_EQ(discovery.resultCount(), 3);
        ProxyDiscoveryResult* best = discovery.bestResult();
        ASSERT_NE(best, nullptr);
        EXPECT_STREQ(best->host.c_str(), "b");
        kept = std::make_unique<ProxyDiscoveryResult>(*best);
    }
    ASSERT_EQ(kept->attributeCount(), 3);
    EXPECT_STREQ(kept->attributes->next->next->value.c_str(), "3");

    // Ties go either way; over many choices (a coin flip of the clock each time) both come up.
    ProxyDiscovery tied(owner);
    tied.acceptAnswer(proxyAnswer("tag=lpadresp;proxyinfo=e:1;affinity=2"));
    tied.acceptAnswer(proxyAnswer("tag=lpadresp;proxyinfo=f:1;affinity=2"));
    for (int i = 0; i < 20; ++i) {
        const std::string host = tied.bestResult()->host.c_str();
        EXPECT_TRUE(host == "e" || host == "f") << host;
    }
}

TEST(ProxyDiscoveryTest, DisabledByDefaultSendsNothing) {
    SettingsOwner off;
    ProxyDiscovery discovery(off);
    EXPECT_FALSE(discovery.discover(ProxyDiscovery::kDefaultPort, "rtmp://h/a", 1, 50));
    EXPECT_EQ(discovery.bestResult(), nullptr);
    SettingsOwner turnedOff("EnableProxyAutoDiscovery=0");
    ProxyDiscovery stillOff(turnedOff);
    EXPECT_FALSE(stillOff.discover(ProxyDiscovery::kDefaultPort, "rtmp://h/a", 1, 50));
}

// The exchange with a responder runs only inside a network namespace of its own, where the loopback
// interface is the whole network: the test runs itself again under `unshare -rn`.
class ProxyDiscoveryNamespaceTest : public ::platform::testing::ProcessHeapTest {};

TEST_F(ProxyDiscoveryNamespaceTest, FindsTheResponderOnTheLocalNetwork) {
    // Loopback up, with a route for the limited broadcast address.
    const char* network = "ip link set lo up && ip route add 255.255.255.255/32 dev lo";
    if (std::getenv("LUMIO_DISCOVERY_NAMESPACE") == nullptr) {
        if (std::system(("unshare -rn sh -c '" + std::string(network) + "' >/dev/null 2>&1").c_str()) != 0) {
            GTEST_SKIP() << "unshare -rn (with ip) is not permitted here";
        }
        const std::filesystem::path output =
            std::filesystem::temp_directory_path() / ("lumio-lpad-run-" + std::to_string(getpid()));
        const std::string command = "LUMIO_DISCOVERY_NAMESPACE=1 unshare -rn " +
                                    std::filesystem::read_symlink("/proc/self/exe").string() +
                                    " --gtest_filter=ProxyDiscoveryNamespaceTest.* > " + output.string() + " 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(output);
        std::stringstream text;
        text << in.rdbuf();
        std::filesystem::remove(output);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "inside the namespace:\n" << text.str();
        return;
    }
    ASSERT_EQ(std::system(network), 0);
    const std::filesystem::path log = std::filesystem::temp_directory_path() / ("lumio-lpad-" + std::to_string(getpid()));
    const std::string responder = (testing::sourcePath(__FILE__).parent_path() / "proxy_responder.py").string();
    std::FILE* python = popen(("python3 " + responder + " 6767 " + log.string() + " 1.5").c_str(), "r");
    ASSERT_NE(python, nullptr);
    std::array<char, 32> ready{};
    ASSERT_NE(std::fgets(ready.data(), ready.size(), python), nullptr);

    // Nothing goes out while discovery is off.
    SettingsOwner off;
    ProxyDiscovery quiet(off);
    EXPECT_FALSE(quiet.discover(6767, "rtmp://example/app", 1, 100));

    SettingsOwner on("EnableProxyAutoDiscovery=1");
    {
        ProxyDiscovery discovery(on);
        EXPECT_TRUE(discovery.discover(6767, "rtmp://example/app", 1, 400));
        EXPECT_EQ(discovery.resultCount(), 2);
        ProxyDiscoveryResult* best = discovery.bestResult();
        ASSERT_NE(best, nullptr);
        EXPECT_STREQ(best->host.c_str(), "::1");
        EXPECT_EQ(best->port, 443u);
        EXPECT_EQ(best->affinity, 2);
    }
    pclose(python);
    std::ifstream in(log);
    std::stringstream seen;
    seen << in.rdbuf();
    std::filesystem::remove(log);
    EXPECT_EQ(seen.str(), "request tag=lpadreq;timestamp=4242;zone=1;uri=rtmp://example/app type=8\nreceipts 3\n");
}

}  // namespace
}  // namespace lumio
