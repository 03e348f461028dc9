// The telemetry session over a loopback connection whose far end is a small python3 AMF3 reader
// (tests/services/misc/oracle/amf3_stream_reader.py): the header records, ".time" deltas on both sides
// of the integer limit, a null name, classes inline then by reference, strings by reference, the span
// threshold and its command; and the record base's edges. Strings are referred to by their index in
// the session's one table (class and member names included): "name" is 02, "t" 12, "delta" 10, "s" 18.
#include "services/misc/Telemetry.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <thread>

#include "services/misc/TelemetryRecords.h"

#ifndef LUMIO_TELEMETRY_ORACLE
#define LUMIO_TELEMETRY_ORACLE "tests/services/misc/oracle"
#endif

namespace lumio {
namespace {

std::string telemetryCommandOutput(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    std::array<char, 4096> chunk{};
    while (fgets(chunk.data(), chunk.size(), pipe) != nullptr) output += chunk.data();
    (void)::pclose(pipe);
    return output;
}

// A ".request" for ".spanThreshold.set" with params [2] and id 7, written out by hand: the class
// inline (3 members), the method, an array of one integer, the id.
const char* const kSpanThresholdRequestHex =
    "0a33" "112e72657175657374" "0d6d6574686f64" "0d706172616d73" "056964"
    "06252e7370616e5468726573686f6c642e736574" "0903010402" "0407";

TEST(TelemetrySessionTest, LoopbackStreamReadByAnIndependentReader) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ASSERT_EQ(::listen(listener, 1), 0);
    std::string printed;
    std::thread client([&] {
        printed = telemetryCommandOutput("python3 " LUMIO_TELEMETRY_ORACLE "/amf3_stream_reader.py " +
                                         std::to_string(ntohs(address.sin_port)) + " " + kSpanThresholdRequestHex + " 2>&1");
    });
    const int accepted = ::accept(listener, nullptr, nullptr);
    ::close(listener);
    ASSERT_GE(accepted, 0);

    uint64_t ticks = 1000;
    SocketTransport transport(accepted);
    Telemetry session(transport, Telemetry::Clock{[&] { return ticks; }, 1000000});
    EXPECT_FALSE(session.active());
    session.recordTime("closed");  // nothing while closed
    session.openSession(1.5e12);
    ticks += 100;
    session.recordTime("t");
    ticks += 0x4000;
    session.recordTime(nullptr);
    ticks += 0x0FFFFFFF;
    session.recordTime("t");
    ticks += 0x10000000;
    session.recordTime("t");
    const uint64_t start = session.elapsedMicros();
    ticks += 3;
    session.recordSpan("s", start, false);  // shorter than 5 microseconds: dropped
    session.recordSpan("s", session.elapsedMicros(), true);  // forced, 0 microseconds, delta 3
    // The client's request lowers the threshold to 2: a span of 3 is written now.
    std::array<uint8_t, 256> request{};
    size_t received = 0;
    const size_t requestBytes = std::string(kSpanThresholdRequestHex).size() / 2;
    while (received < requestBytes) {
        const ssize_t got = ::recv(accepted, request.data() + received, request.size() - received, 0);
        ASSERT_GT(got, 0);
        received += static_cast<size_t>(got);
    }
    // In two pieces, cut inside the class's member names.
    transport.received(request.data(), 20);
    EXPECT_EQ(session.spanThreshold(), 5u);
    transport.received(request.data() + 20, received - 20);
    EXPECT_EQ(session.spanThreshold(), 2u);
    const uint64_t spanStart = session.elapsedMicros();
    ticks += 3;
    session.recordSpan("s", spanStart, false);
    session.closeSession();
    EXPECT_FALSE(transport.isConnected());
    session.recordTime("after");  // nothing once closed
    client.join();

    EXPECT_EQ(printed,
              ".value inline name=\".tlm.version\" value=\"3,2\" 0a23" "0d2e76616c7565" "096e616d65" "0b76616c7565"
              "06192e746c6d2e76657273696f6e" "0607332c32\n"
              ".value ref name=\".tlm.meta\" value=0.0 0a01" "06132e746c6d2e6d657461" "050000000000000000\n"
              ".value ref name=\".tlm.date\" value=1500000000000.0 0a01" "06132e746c6d2e64617465" "054275d3ef79800000\n"
              ".time inline name=\"t\" delta=100 0a23" "0b2e74696d65" "02" "0b64656c7461" "060374" "0464\n"
              ".time ref name=null delta=16384 0a05" "01" "04818000\n"
              ".time ref name=\"t\" delta=268435455 0a05" "0612" "04bfffffff\n"
              ".time ref name=\"t\" delta=268435456.0 0a05" "0612" "0541b0000000000000\n"
              ".span inline name=\"s\" span=0 delta=3 0a33" "0b2e7370616e" "02" "097370616e" "10" "060373" "0400" "0403\n"
              ".response inline result=true error=null id=7 0a33" "132e726573706f6e7365" "0d726573756c74" "0b6572726f72"
              "056964" "03" "01" "0407\n"
              ".span ref name=\"s\" span=3 delta=3 0a09" "0618" "0403" "0403\n");
}

// The class table's edges, and a response record is the only one sendResponse writes.
TEST(TelemetrySessionTest, TraitsAnswerTheirMembersAndOnlyRequestsAreMade) {
    struct Case {
        const TelemetryTraits& traits;
        const char* name;
        int32_t members;
        const char* last;
    };
    for (const Case& c : {Case{valueTraits(), ".value", 2, "value"}, Case{spanTraits(), ".span", 3, "delta"},
                          Case{timeTraits(), ".time", 2, "delta"}, Case{spanValueTraits(), ".spanValue", 4, "value"},
                          Case{requestTraits(), ".request", 3, "id"}, Case{responseTraits(), ".response", 3, "id"},
                          Case{errorTraits(), ".error", 3, "data"}}) {
        EXPECT_STREQ(c.traits.className(), c.name);
        EXPECT_EQ(c.traits.memberCount(), c.members);
        EXPECT_STREQ(c.traits.memberName(c.members - 1), c.last);
        EXPECT_EQ(c.traits.memberName(-1), nullptr);
        EXPECT_EQ(c.traits.memberName(c.members), nullptr);
        TelemetryRecord* made = c.traits.createInstance();
        EXPECT_EQ(made != nullptr, &c.traits == &requestTraits()) << c.name;
        delete made;
    }
}

}  // namespace
}  // namespace lumio
