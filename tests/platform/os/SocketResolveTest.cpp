/*
 * Checks that resolveHostPort turns a host text and a port into a list of addresses held by
 * ResolvedAddresses, or into a resolver error code with an empty holder. The last argument selects
 * the socket type, true for TCP and false for UDP. createSocket is tested here too, for the case
 * where the caller leaves the family open.
 */
#include "platform/os/AddressText.h"
#include "platform/os/ResolvedAddresses.h"
#include "platform/os/SocketDescriptor.h"

#include <netinet/in.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Every host here is numeric or in brackets, so no name server is asked.
TEST(SocketResolveTest, HostTextsResolveOrFailWithTheResolversCode) {
    struct Case {
        const char* host;
        int flags;
        int expectedError;
        int32_t expectedFamily;
        const char* expectedText;
    };
    // The brackets are removed before the lookup, so "[::1]" yields "::1". A bracket that is never
    // closed gives EAI_FAIL, while text that is not a numeric address gives EAI_NONAME under
    // AI_NUMERICHOST.
    const Case cases[] = {
        {"[::1", 0, EAI_FAIL, 0, ""},
        {"[", 0, EAI_FAIL, 0, ""},
        {"[::1]", 0, 0, AF_INET6, "::1"},
        {"127.0.0.1", 0, 0, AF_INET, "127.0.0.1"},
        {"not a host", AI_NUMERICHOST, EAI_NONAME, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        ResolvedAddresses result;
        EXPECT_EQ(resolveHostPort(c.host, 8080, c.flags, result, true), c.expectedError);
        if (c.expectedError != 0) {
            EXPECT_TRUE(result.empty());
            // After a failure the holder has no first entry, so the checks below must not run.
            continue;
        }
        ASSERT_NE(result.first(), nullptr);
        EXPECT_EQ(result.first()->ai_socktype, SOCK_STREAM);
        EXPECT_EQ(result.first()->ai_protocol, IPPROTO_TCP);
        AddressText text = addressText(result.first()->ai_addr);
        EXPECT_EQ(text.family, c.expectedFamily);
        EXPECT_EQ(text.text, c.expectedText);
        EXPECT_EQ(text.port, 8080u);
    }
}

TEST(SocketResolveTest, DatagramResolutionAsksForUdp) {
    ResolvedAddresses result;
    ASSERT_EQ(resolveHostPort("127.0.0.1", 53, 0, result, false), 0);
    EXPECT_EQ(result.first()->ai_socktype, SOCK_DGRAM);
    EXPECT_EQ(result.first()->ai_protocol, IPPROTO_UDP);
}

TEST(SocketResolveTest, AFailedResolutionEmptiesTheHolder) {
    ResolvedAddresses result;
    // The holder is filled first; otherwise the final check would pass on a holder that had been
    // empty all along.
    ASSERT_EQ(resolveHostPort("127.0.0.1", 1, 0, result, true), 0);
    EXPECT_EQ(resolveHostPort("[::1", 1, 0, result, true), EAI_FAIL);
    EXPECT_TRUE(result.empty());
}

TEST(SocketResolveTest, CreateSocketWithFamilyZeroFallsBackBetweenFamilies) {
    int32_t descriptor = createSocket(0, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_GE(descriptor, 0);
    sockaddr_storage name{};
    socklen_t length = sizeof name;
    // An unbound socket already reports its family through getsockname, so no bind is needed.
    // sockaddr_storage has room for either family.
    ASSERT_EQ(getsockname(descriptor, reinterpret_cast<sockaddr*>(&name), &length), 0);
    EXPECT_TRUE(name.ss_family == AF_INET6 || name.ss_family == AF_INET);
    ::close(descriptor);
    // Zero asks for the fallback, but a negative family is not treated the same way and gives -1.
    EXPECT_EQ(createSocket(-5, SOCK_STREAM, 0), -1);
}

}  // namespace
}  // namespace platform
