#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <span>
#include <tuple>
#include <vector>

namespace lumio {

// The requests that ended the decode process serving them: it died before answering (a crash, an
// abort), as a decoder does again on the same bytes asked of it the same way. Each is remembered, and
// the same request is refused at once instead of ending another process, whose replacement would
// start with a cold heap: a fuzzer's mutations keep the image of a file that crashed its decoder in
// many inputs after it (zud_reader_fuzz: 1,225 processes ended in 30 s by 77 distinct images). A
// request that overran its time or found no process is not one of them: a loaded machine may answer
// it the next time. The latest requests are kept while their inputs add up to at most kKeptBytes; an
// input larger than kLargestKeptInput is not kept. Thread-safe.
class FatalDecodeRequests {
public:
    static constexpr size_t kKeptBytes = size_t{4} << 20;
    static constexpr size_t kLargestKeptInput = size_t{256} << 10;

    // Whether this request ended a process before: kind says what it asks of its input (for instance its
    // tag and room), input is its bytes.
    [[nodiscard]] bool ended(uint64_t kind, std::span<const uint8_t> input) const;
    void noteEnded(uint64_t kind, std::span<const uint8_t> input);

private:
    // Requests by their kind, input size and input checksum, each with its input; the oldest first in
    // order_. A lookup compares the bytes of a request with the same key alone: the fuzzers' inputs
    // differ in a byte or two from many kept ones of their size, and comparing all of those was a
    // hundredth of zud_reader_fuzz's time.
    using Key = std::tuple<uint64_t, size_t, uint32_t>;
    using Requests = std::multimap<Key, std::vector<uint8_t>>;

    [[nodiscard]] static Key keyOf(uint64_t kind, std::span<const uint8_t> input);

    [[nodiscard]] bool holds(const Key& key, std::span<const uint8_t> input) const;

    mutable std::mutex lock_;
    Requests requests_;
    std::deque<Requests::iterator> order_;
    size_t keptBytes_ = 0;
};

}  // namespace lumio
