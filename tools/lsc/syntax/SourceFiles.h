#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace lsc {

// The source files of one compilation, by id. Ids are handed out in the order files are added
// and stay valid (with their text) for the life of the table.
class SourceFiles {
public:
    uint32_t add(std::string name, std::string text);

    // Unknown ids give an empty text and the name "<unknown>", so callers never index out of range.
    [[nodiscard]] const std::string& name(uint32_t id) const;
    [[nodiscard]] std::string_view text(uint32_t id) const;
    [[nodiscard]] size_t size() const { return files_.size(); }

private:
    struct File {
        std::string name;
        std::string text;
    };
    std::deque<File> files_;
};

}  // namespace lsc
