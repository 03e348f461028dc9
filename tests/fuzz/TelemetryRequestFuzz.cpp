// Fuzz entry for the telemetry session's request bytes: the first byte picks where the bytes are cut in
// two. Read whole or in two pieces, the requests and the reader's end state must be the same; then the
// bytes go through an open session's receive, whose commands answer on a socket pair.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "services/misc/Telemetry.h"
#include "services/misc/TelemetryRequestReader.h"
#include "tests/fuzz/FuzzChecks.h"

namespace {

bool sameRequests(const std::vector<lumio::TelemetryRequestReader::Request>& a,
                  const std::vector<lumio::TelemetryRequestReader::Request>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].method != b[i].method || a[i].id != b[i].id || a[i].params.size() != b[i].params.size()) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t* bytes = data + 1;
    const size_t length = size - 1;
    const size_t cut = length == 0 ? 0 : data[0] % (length + 1);

    lumio::TelemetryRequestReader whole;
    const auto all = whole.append(bytes, length);
    lumio::TelemetryRequestReader pieces;
    auto split = pieces.append(bytes, cut);
    const auto rest = pieces.append(bytes + cut, length - cut);
    split.insert(split.end(), rest.begin(), rest.end());
    require(whole.failed() == pieces.failed());
    require(sameRequests(all, split));

    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) return 0;
    {
        uint64_t ticks = 0;
        lumio::SocketTransport transport(pair[0]);
        lumio::Telemetry session(transport, lumio::Telemetry::Clock{[&] { return ticks++; }, 1000000});
        session.openSession(0);
        session.receive(bytes, cut);
        session.receive(bytes + cut, length - cut);
        session.recordSpan("span", 0, false);
        session.closeSession();
    }
    ::close(pair[1]);
    return 0;
}
