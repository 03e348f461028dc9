#pragma once

#include <cstdint>
#include <vector>

namespace vexcore {

// A set of source lines: four 64-bit words at first, doubling its word count until a line fits.
class LineBitset {
public:
    LineBitset() : words_(4, 0) {}

    void set(int32_t line);
    void clear(int32_t line);
    [[nodiscard]] bool contains(int32_t line) const;

private:
    std::vector<uint64_t> words_;
};

}  // namespace vexcore
