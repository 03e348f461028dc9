#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lumio {

// Cuts a legacy target path into its segments. A segment ends at the end of the path, at '/', at ':'
// (unless ':' is an ordinary character, or a '/' follows it; a ':' opening a segment is skipped) and,
// while dot syntax is on, at a single '.'. Dot syntax goes off for good at the first '/' and after
// "..", which stays in the segment. Segments hold at most kMaxSegment characters; a longer run goes on
// as the next segment.
class LegacyPathSegments {
public:
    static constexpr size_t kMaxSegment = 127;

    LegacyPathSegments(std::string_view path, bool dotSyntax, bool colonIsOrdinary)
        : path_(path), dotSyntax_(dotSyntax), colonIsOrdinary_(colonIsOrdinary) {}

    // The next segment (possibly empty, as between two separators); false at the end of the path.
    bool next(std::string& segment);
    [[nodiscard]] bool dotSyntax() const { return dotSyntax_; }

private:
    std::string_view path_;
    size_t at_ = 0;
    bool dotSyntax_;
    bool colonIsOrdinary_;
};

}  // namespace lumio
