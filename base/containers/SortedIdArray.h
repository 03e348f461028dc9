#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace lumio {

// A sorted array of ids searched by halving. Its length is kept beside a copy combined with the
// process's random guard value and checked before every search: a mismatch means the record was
// overwritten, and the process stops at once.
class SortedIdArray {
public:
    explicit SortedIdArray(std::span<const int32_t> sortedIds);

    // The index of id, or the bitwise complement of the index where it would be inserted.
    [[nodiscard]] int32_t find(int32_t id) const;

private:
    [[nodiscard]] int32_t verifiedLength() const;

    int32_t length_;
    uint32_t lengthCheck_;
    std::vector<int32_t> ids_;
};

}  // namespace lumio
