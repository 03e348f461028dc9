#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vexcore {

class String;

// One group of a match: its span as UTF-16 indexes (what scripts see) and as byte offsets in the
// subject's UTF-8 form; all -1 for a group that took no part.
struct RegExpCapture {
    int32_t start = -1;
    int32_t end = -1;
    int32_t byteStart = -1;
    int32_t byteEnd = -1;

    [[nodiscard]] bool isSet() const { return start >= 0; }
};

// A named group of the pattern: the property name (UTF-8) and the group it reads.
struct RegExpNamedGroup {
    std::string name;
    int32_t group;
};

// The outcome of one match: no captures when nothing matched, else every group of the pattern in
// order (group 0 is the whole match). Named groups are listed only for sources that use the
// named-group form.
struct RegExpMatch {
    std::vector<RegExpCapture> captures;
    std::vector<RegExpNamedGroup> names;

    [[nodiscard]] bool matched() const { return !captures.empty(); }
    [[nodiscard]] int32_t groupCount() const { return static_cast<int32_t>(captures.size()); }
    [[nodiscard]] const RegExpCapture& whole() const { return captures.front(); }
    // The text of a group, cut from the subject; null for a group that took no part.
    [[nodiscard]] String* groupText(String* subject, int32_t group) const;
};

}  // namespace vexcore
