// The telemetry session over a loopback connection whose far end is a small python3 AMF3 reader
// (tests/services/misc/oracle/amf3_stream_reader.py): the header records, ".time" deltas on both sides
// of the integer limit, a null name, classes inline then by reference, strings by reference, the span
// threshold and its command; and the record base's edges. Strings are referred to by their index in
// the session's one table (class and member names included): "name" is 02, "t" 12, "delta" 10, "s" 18.
#include "services/misc/Telemetry.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "services/misc/MetricFilter.h"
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

// A loopback connection whose client is the independent reader: it sends the request bytes, then
// prints what it read until the session closed. run gets the accepted descriptor.
template <typename Run>
std::string readByTheIndependentReader(const char* requestHex, Run run) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    EXPECT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    EXPECT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    EXPECT_EQ(::listen(listener, 1), 0);
    std::string printed;
    std::thread client([&] {
        printed = telemetryCommandOutput("python3 " LUMIO_TELEMETRY_ORACLE "/amf3_stream_reader.py " +
                                         std::to_string(ntohs(address.sin_port)) + " " + requestHex + " 2>&1");
    });
    const int accepted = ::accept(listener, nullptr, nullptr);
    ::close(listener);
    EXPECT_GE(accepted, 0);
    if (accepted >= 0) run(accepted);
    client.join();
    return printed;
}

// Receives exactly count bytes of the client's requests (the transport made the descriptor
// non-blocking: each piece is waited for, 5 seconds at most).
std::vector<uint8_t> receiveRequestBytes(int descriptor, size_t count) {
    std::vector<uint8_t> bytes(count);
    size_t received = 0;
    while (received < count) {
        pollfd readable{descriptor, POLLIN, 0};
        if (::poll(&readable, 1, 5000) != 1) break;
        const ssize_t got = ::recv(descriptor, bytes.data() + received, count - received, 0);
        if (got <= 0) break;
        received += static_cast<size_t>(got);
    }
    bytes.resize(received);
    return bytes;
}

TEST(TelemetrySessionTest, LoopbackStreamReadByAnIndependentReader) {
    const std::string printed = readByTheIndependentReader(kSpanThresholdRequestHex, [](int accepted) {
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
        const std::vector<uint8_t> request =
            receiveRequestBytes(accepted, std::string(kSpanThresholdRequestHex).size() / 2);
        ASSERT_GT(request.size(), 20u);
        // In two pieces, cut inside the class's member names.
        transport.received(request.data(), 20);
        EXPECT_EQ(session.spanThreshold(), 5u);
        transport.received(request.data() + 20, request.size() - 20);
        EXPECT_EQ(session.spanThreshold(), 2u);
        const uint64_t spanStart = session.elapsedMicros();
        ticks += 3;
        session.recordSpan("s", spanStart, false);
        session.closeSession();
        EXPECT_FALSE(transport.isConnected());
        session.recordTime("after");  // nothing once closed
    });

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

// Requests of the client for the filter and the buffer (the class inline once, then by reference):
// disable ".a" (1); is ".a.b" enabled (2), is ".ab" (3); buffer length 100 (4); get it (5); length
// 1024.0 as a double (6); isEnabled without its name (9); an unknown method (8); isEnabled without a
// name or an id.
const char* const kFilterAndBufferRequestsHex =
    "0a33112e726571756573740d6d6574686f640d706172616d73056964" "061f2e6d65747269632e64697361626c65" "0903010605" "2e61" "0401"
    "0a01" "06232e6d65747269632e6973456e61626c6564" "090301" "06092e612e62" "0402"
    "0a01" "060c" "090301" "06072e6162" "0403"
    "0a01" "06232e6275666665724c656e6774682e736574" "0903010464" "0404"
    "0a01" "06232e6275666665724c656e6774682e676574" "0901" "01" "0405"
    "0a01" "0612" "090301" "054090000000000000" "0406"
    "0a01" "060c" "0901" "01" "0409"
    "0a01" "060b2e6e6f7065" "0901" "01" "0408"
    "0a01" "060c" "0901" "01" "01";

// Each line of the reader's output without the bytes at its end.
std::string withoutBytes(const std::string& printed) {
    std::string lines;
    size_t start = 0;
    while (start < printed.size()) {
        const size_t end = printed.find('\n', start);
        const std::string line = printed.substr(start, end - start);
        lines += line.substr(0, line.rfind(' ')) + "\n";
        start = end == std::string::npos ? printed.size() : end + 1;
    }
    return lines;
}

TEST(TelemetrySessionTest, TheClientsFilterDropsRecordsAndItsBufferLengthIsClamped) {
    const std::string printed = readByTheIndependentReader(kFilterAndBufferRequestsHex, [](int accepted) {
        uint64_t ticks = 0;
        SocketTransport transport(accepted);
        Telemetry session(transport, Telemetry::Clock{[&] { return ticks; }, 1000000});
        EXPECT_FALSE(session.isMetricEnabled(".a", false));  // no session
        EXPECT_EQ(session.bufferLength(), 0u);
        session.openSession(0);
        EXPECT_EQ(session.bufferLength(), 1024u);
        const std::vector<uint8_t> requests =
            receiveRequestBytes(accepted, std::string(kFilterAndBufferRequestsHex).size() / 2);
        transport.received(requests.data(), requests.size());
        EXPECT_EQ(session.bufferLength(), 256u);
        EXPECT_FALSE(session.isMetricEnabled(".a.b", true));
        EXPECT_TRUE(session.isMetricEnabled(".AB", true));
        session.recordInt(".a.b", 1);
        session.recordInt(".ab", 2);
        session.recordTime(".a");
        session.recordInt(".a", 3);
        session.closeSession();
        EXPECT_FALSE(session.isMetricEnabled(".ab", false));
    });
    const std::string lines = withoutBytes(printed);
    const size_t firstResponse = lines.find(".response");
    ASSERT_NE(firstResponse, std::string::npos) << printed;
    const std::string responses = lines.substr(firstResponse);
    EXPECT_EQ(responses,
              ".response inline result=true error=null id=1\n"
              ".response ref result=false error=null id=2\n"
              ".response ref result=true error=null id=3\n"
              ".response ref result=true error=null id=4\n"
              ".response ref result=256 error=null id=5\n"
              ".response ref result=null error=.error inline code=-3 message=\"Invalid parameters\" data=null id=6\n"
              ".response ref result=null error=.error ref code=-3 message=\"Invalid parameters\" data=null id=9\n"
              ".response ref result=null error=.error ref code=-2 message=\"Invalid method\" data=null id=8\n"
              ".value ref name=\".ab\" value=2\n");
}

// A session's bytes reach the socket at a frame's end once a second, or at every frame's end after
// the client asked for a buffer of 256 bytes or less.
TEST(TelemetrySessionTest, FrameEndsFlushOnceASecondOrAtOnceWithASmallBuffer) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    uint64_t ticks = 0;
    SocketTransport transport(pair[0]);
    Telemetry session(transport, Telemetry::Clock{[&] { return ticks; }, 1000000});
    const auto waiting = [&] {
        std::array<uint8_t, 4096> bytes{};
        const ssize_t got = ::recv(pair[1], bytes.data(), bytes.size(), MSG_DONTWAIT);
        return got > 0 ? static_cast<size_t>(got) : 0;
    };
    session.openSession(0);
    session.onFrameEnd();
    EXPECT_EQ(waiting(), 0u);
    ticks += Telemetry::kFlushIntervalMicros - 1;
    session.onFrameEnd();
    EXPECT_EQ(waiting(), 0u);
    ticks += 1;
    session.onFrameEnd();
    EXPECT_GT(waiting(), 0u);
    session.setBufferLength(100);
    session.recordInt(".x", 1);
    session.onFrameEnd();
    EXPECT_GT(waiting(), 0u);
    session.setBufferLength(5000000);
    EXPECT_EQ(session.bufferLength(), 1048576u);
    session.closeSession();
    ::close(pair[1]);
}

// The filter's tree: a name takes the deepest node's flag, segments match whole, a pattern's "*"
// ending means the node itself, setting a node drops what was below it, and children that agree with
// their parent fold away.
TEST(TelemetrySessionTest, MetricFilterTakesTheDeepestMatchingNode) {
    MetricFilter filter;
    EXPECT_EQ(filter.generation(), 0u);
    struct Step {
        const char* pattern;  // null: only the checks
        bool enabled;
        std::vector<std::pair<const char*, bool>> checks;
    };
    const Step steps[] = {
        {".rend.*", false, {{".rend", false}, {".rend.x", false}, {".render", true}, {".rendx", true}, {".x", true}}},
        {".rend.bitmap", true, {{".rend.bitmap.draw", true}, {".rend.text", false}}},
        {".rend", true, {{".rend.text", true}, {".rend.bitmap", true}}},
        {"*", false, {{".anything", false}, {"", false}}},
        {".a.b.c", true, {{".a.b.c.d", true}, {".a.b", false}, {".a", false}}},
        {".a.b.c", false, {{".a.b.c", false}}},
    };
    for (const Step& step : steps) {
        filter.set(step.pattern, step.enabled);
        for (const auto& [name, enabled] : step.checks) {
            EXPECT_EQ(filter.lookup(name), enabled) << step.pattern << " then " << name;
            EXPECT_EQ(filter.isEnabled(name), enabled) << step.pattern << " then " << name << " (cached)";
        }
    }
    // ".a.b.c" agreeing again with its parents folded the chain away: the same set changes nothing.
    const uint32_t generation = filter.generation();
    filter.set("*", false);
    EXPECT_EQ(filter.generation(), generation);
    EXPECT_TRUE(filter.isEnabled(".X") == filter.isEnabled(".x"));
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
