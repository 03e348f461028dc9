/*
 * Checks how a SocketAddress is filled, compared, changed and printed, and how addressText reads
 * the record behind it. Two helpers turn numeric text and a host-order port into a system record
 * and hand it to set(), so no socket or network is needed. Much of the checking concerns the empty
 * state: refused input or an unknown family must leave an address invalid with length 0, even if
 * it held a good one before.
 */
#include "platform/os/AddressText.h"
#include "platform/os/SocketAddress.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

SocketAddress ipv4(const char* text, uint16_t port) {
    // Value-initialising clears the padding in sin_zero as well, so two records made from the same
    // text and port hold identical bytes, and a comparison of whole records sees no stray
    // difference.
    sockaddr_in record{};
    record.sin_family = AF_INET;
    record.sin_port = htons(port);
    EXPECT_EQ(inet_pton(AF_INET, text, &record.sin_addr), 1);
    SocketAddress address;
    address.set(&record, sizeof record);
    return address;
}

SocketAddress ipv6(const char* text, uint16_t port) {
    sockaddr_in6 record{};
    record.sin6_family = AF_INET6;
    record.sin6_port = htons(port);
    EXPECT_EQ(inet_pton(AF_INET6, text, &record.sin6_addr), 1);
    SocketAddress address;
    address.set(&record, sizeof record);
    return address;
}

TEST(SocketAddressTest, EmptyAddressesAreEqualAndValidOnesNeedTheSameFamilyAndBytes) {
    EXPECT_TRUE(SocketAddress().equals(SocketAddress()));
    EXPECT_FALSE(SocketAddress().equals(ipv4("127.0.0.1", 80)));
    EXPECT_FALSE(ipv4("127.0.0.1", 80).equals(SocketAddress()));
    EXPECT_TRUE(ipv4("127.0.0.1", 80).equals(ipv4("127.0.0.1", 80)));
    EXPECT_FALSE(ipv4("127.0.0.1", 80).equals(ipv4("127.0.0.1", 81)));
    // Address and port are all zero on both sides, so this pair shows that matching zeros cannot
    // make up for a different family.
    EXPECT_FALSE(ipv4("0.0.0.0", 0).equals(ipv6("::", 0)));
    // The IPv4-mapped form names the same host, but equals() does not translate between families:
    // AF_INET and AF_INET6 stay different.
    EXPECT_FALSE(ipv4("127.0.0.1", 80).equals(ipv6("::ffff:127.0.0.1", 80)));
    EXPECT_TRUE(ipv6("::1", 443).equals(ipv6("::1", 443)));
}

TEST(SocketAddressTest, EqualsIgnoringPortComparesOnlyTheAddress) {
    EXPECT_TRUE(ipv4("127.0.0.1", 80).equalsIgnoringPort(ipv4("127.0.0.1", 81)));
    EXPECT_TRUE(ipv6("::1", 1).equalsIgnoringPort(ipv6("::1", 2)));
    EXPECT_FALSE(ipv4("127.0.0.1", 80).equalsIgnoringPort(ipv4("127.0.0.2", 80)));
    EXPECT_TRUE(SocketAddress().equalsIgnoringPort(SocketAddress()));
}

TEST(SocketAddressTest, SetAnyKnowsOnlyTheInternetFamilies) {
    SocketAddress address;
    address.setAny(AF_INET);
    EXPECT_TRUE(address.isValid());
    EXPECT_EQ(address.length(), SocketAddress::kIPv4Length);
    EXPECT_EQ(address.toString(), "0.0.0.0:0");
    address.setAny(AF_INET6);
    EXPECT_EQ(address.length(), SocketAddress::kIPv6Length);
    EXPECT_EQ(address.toString(), "[::]:0");
    // 7 stands in for a family that is neither AF_INET nor AF_INET6. The address still holds the
    // IPv6 any address from above, so the call must clear it, not just leave it alone.
    address.setAny(7);
    EXPECT_FALSE(address.isValid());
    EXPECT_EQ(address.length(), 0);
    EXPECT_TRUE(address.equals(SocketAddress()));
}

TEST(SocketAddressTest, PortChangesOnlyOnValidInternetAddresses) {
    SocketAddress empty;
    empty.setPort(80);
    EXPECT_FALSE(empty.isValid());
    EXPECT_EQ(empty.port(), 0);

    SocketAddress address = ipv4("10.1.2.3", 80);
    SocketAddress moved = address.withPort(8080);
    EXPECT_EQ(address.port(), 80);
    EXPECT_EQ(moved.port(), 8080);
    EXPECT_EQ(moved.toString(), "10.1.2.3:8080");
    EXPECT_EQ(ipv6("fe80::1", 1).withPort(65535).toString(), "[fe80::1]:65535");
}

TEST(SocketAddressTest, SetRefusesRecordsLargerThanTheStorage) {
    // One byte more than sockaddr_storage is the smallest size that set() has to refuse.
    std::vector<uint8_t> tooLong(sizeof(sockaddr_storage) + 1, 0);
    SocketAddress address = ipv4("127.0.0.1", 1);
    address.set(tooLong.data(), static_cast<int32_t>(tooLong.size()));
    EXPECT_FALSE(address.isValid());
    EXPECT_EQ(address.length(), 0);
    address.set(nullptr, 4);
    EXPECT_FALSE(address.isValid());
}

TEST(SocketAddressTest, AddressTextOfIPv4IPv6AndOtherFamilies) {
    struct Case {
        SocketAddress address;
        const char* text;
        uint32_t port;
        int32_t family;
    };
    const Case cases[] = {
        {ipv4("192.168.0.255", 1), "192.168.0.255", 1, AF_INET},
        {ipv6("2001:db8::8", 65535), "2001:db8::8", 65535, AF_INET6},
        {ipv6("::ffff:127.0.0.1", 7), "::ffff:127.0.0.1", 7, AF_INET6},
    };
    for (const Case& c : cases) {
        AddressText text = addressText(c.address.record());
        EXPECT_EQ(text.text, c.text);
        EXPECT_EQ(text.port, c.port);
        EXPECT_EQ(text.family, c.family);
    }
    // A Unix-domain record has neither a numeric host nor a port. The family comes back as 0, not
    // AF_UNIX, so a caller can tell from the family that there is no text to use.
    sockaddr_storage unix{};
    unix.ss_family = AF_UNIX;
    AddressText other = addressText(reinterpret_cast<const sockaddr*>(&unix));
    EXPECT_EQ(other.text, "");
    EXPECT_EQ(other.port, 0u);
    EXPECT_EQ(other.family, 0);
}

}  // namespace
}  // namespace platform
