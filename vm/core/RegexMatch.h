#pragma once

#include <cstddef>
#include <cstdint>

namespace vexcore {

// The record of one regular-expression match: the library's match data (made from the pattern on
// the first match through this record and kept for the later ones, so a loop of matches allocates
// once) and the byte offsets of the last successful match. A failed match leaves the offsets of the
// previous one in place.
class RegexMatch {
public:
    // The offset of a group that took no part in the match.
    static constexpr std::size_t kUnset = ~std::size_t{0};

    RegexMatch() = default;
    ~RegexMatch();
    RegexMatch(const RegexMatch&) = delete;
    RegexMatch& operator=(const RegexMatch&) = delete;

    // Groups of the last match, the whole match included (the pattern's capture count plus one).
    [[nodiscard]] int32_t pairCount() const { return pairCount_; }
    [[nodiscard]] bool isSet(int32_t group) const { return start(group) != kUnset; }
    // Byte offsets of a group, kUnset for a group that did not take part; group < pairCount().
    [[nodiscard]] std::size_t start(int32_t group) const { return offsets_[2 * group]; }
    [[nodiscard]] std::size_t end(int32_t group) const { return offsets_[2 * group + 1]; }

private:
    friend class RegexPattern;

    void* data_ = nullptr;  // pcre2_match_data_8
    const std::size_t* offsets_ = nullptr;
    int32_t pairCount_ = 0;
};

}  // namespace vexcore
