/*
 * Parses address literals and socket records and compares the resulting family, bytes, canonical
 * text and range predicates with expected values. One test takes its expectations from the rows of
 * the "ip" oracle table, the others from tables written in the test or a record built by hand.
 * Bytes are compared as hex text, so they can be matched directly with the table's fields. Each
 * row parses into a fresh address, while the socket test reuses one to see what a failed
 * conversion leaves behind.
 */
#include "net/url/IPAddress.h"
#include "platform/os/SocketAddress.h"
#include "tests/net/url/OracleTables.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace lumio {
namespace {

// Every family but kIPv4 is read as 16 bytes, so call this only after a successful parse. Each
// byte gives two lower-case digits, high half first: 0x0a becomes "0a".
std::string hexOfAddressBytes(const IPAddress& address) {
    static constexpr char kHex[] = "0123456789abcdef";
    const std::size_t count = address.family() == IPAddress::Family::kIPv4 ? 4 : 16;
    std::string hex;
    for (std::size_t i = 0; i < count; ++i) {
        hex.push_back(kHex[address.bytes()[i] >> 4]);
        hex.push_back(kHex[address.bytes()[i] & 0xF]);
    }
    return hex;
}

// Which literals parse, and to which bytes, against Python's ipaddress and socket.inet_pton. Leading
// zeros in IPv4 parts are read as decimal here; both oracles refuse them.
TEST(IPAddressTest, LiteralsAgreeWithIpaddressAndInetPton) {
    // Texts whose result differs from the table on purpose. Here 010 is ten (0a); read as octal it
    // would give 08.
    const std::map<std::string, std::string> deliberate = {{"010.1.1.255", "0a0101ff"}};
    const auto rows = testing::oracleRows("ip");
    // A table file that cannot be opened yields no rows, and the loop below would then pass
    // without checking anything.
    ASSERT_GE(rows.size(), 20u);
    for (const auto& row : rows) {
        const std::string text = testing::textOfOracleHex(row[0]);
        SCOPED_TRACE(text);
        IPAddress address;
        const bool parsed = address.parse(text, false);
        const auto different = deliberate.find(text);
        if (different != deliberate.end()) {
            // The table must still refuse the text; otherwise the entry is no longer a difference.
            EXPECT_EQ(row[1], "none");
            ASSERT_TRUE(parsed);
            EXPECT_EQ(hexOfAddressBytes(address), different->second);
            continue;
        }
        EXPECT_EQ(parsed, row[1] != "none");
        // A refused row has no family or bytes to compare.
        if (!parsed) continue;
        EXPECT_EQ(address.family(), row[1] == "v4" ? IPAddress::Family::kIPv4 : IPAddress::Family::kIPv6);
        EXPECT_EQ(hexOfAddressBytes(address), row[3]);
    }
}

// With bracketMode an IPv6 literal needs its brackets, without it they are refused; the canonical
// text has them either way. In these rows only zeros at the front shrink to "::", so 2001:db8::1
// is written out in full.
TEST(IPAddressTest, CanonicalTextAndBrackets) {
    const struct {
        const char* text;
        bool bracketMode;
        const char* canonical;  // null: refused
    } cases[] = {
        {"::1", true, nullptr},
        {"[::1]", true, "[::1]"},
        {"[::1]", false, nullptr},
        {"::1", false, "[::1]"},
        {"[::1", true, nullptr},
        {"[0:0:0:0:0:0:0:1]", true, "[::1]"},
        {"[::ffff:1.2.3.4]", true, "[::ffff:1.2.3.4]"},
        {"[::1.2.3.4]", true, "[::1.2.3.4]"},
        {"[2001:DB8::1]", true, "[2001:db8:0:0:0:0:0:1]"},
        {"[::]", true, "[::]"},
        {"010.001.1.1", false, "10.1.1.1"},
        {"", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        IPAddress address;
        ASSERT_EQ(address.parse(c.text, c.bracketMode), c.canonical != nullptr);
        // A refused text must leave the address with an empty canonical text.
        EXPECT_EQ(address.toString(), c.canonical != nullptr ? c.canonical : "");
    }
}

TEST(IPAddressTest, Ranges) {
    const struct {
        const char* text;
        bool loopback, unspecified, linkLocal, privateOrLinkLocal, compatible;
    } cases[] = {
        {"127.0.0.1", true, false, false, false, false},
        {"127.0.0.2", false, false, false, false, false},
        {"0.0.0.0", false, true, false, false, false},
        {"169.254.3.4", false, false, true, true, false},
        {"10.9.8.7", false, false, false, true, false},
        {"172.31.255.1", false, false, false, true, false},
        {"172.32.0.1", false, false, false, false, false},
        {"192.168.0.1", false, false, false, true, false},
        {"::1", true, false, false, false, false},
        {"::", false, true, false, false, false},
        {"fe80::1", false, false, true, true, false},
        {"febf::1", false, false, true, true, false},
        {"fec0::1", false, false, false, true, false},
        {"::1.2.3.4", false, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        IPAddress address;
        ASSERT_TRUE(address.parse(c.text, false));
        EXPECT_EQ(address.isLoopback(), c.loopback);
        EXPECT_EQ(address.isUnspecified(), c.unspecified);
        EXPECT_EQ(address.isLinkLocal(), c.linkLocal);
        EXPECT_EQ(address.isPrivateOrLinkLocal(), c.privateOrLinkLocal);
        EXPECT_EQ(address.isIPv4Compatible(), c.compatible);
    }
}

TEST(IPAddressTest, SocketAddresses) {
    sockaddr_in6 record{};
    record.sin6_family = AF_INET6;
    ASSERT_EQ(inet_pton(AF_INET6, "fe80::2", &record.sin6_addr), 1);
    platform::SocketAddress socket;
    socket.set(&record, sizeof record);
    IPAddress address;
    ASSERT_TRUE(address.fromSocketAddress(socket));
    EXPECT_EQ(address.toString(), "[fe80:0:0:0:0:0:0:2]");
    EXPECT_FALSE(address.fromSocketAddress(platform::SocketAddress()));
    // The address held fe80::2 until the failed call, so this shows that a failure clears the
    // earlier value.
    EXPECT_EQ(address.family(), IPAddress::Family::kNone);
}

}  // namespace
}  // namespace lumio
