#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace vexcore {

class TextWriter;

// What a verbose rule looks at: a method's core-wide id (its pool's first method id plus its index
// in the pool) and its display name as UTF-8.
struct MethodSubject {
    uint32_t id = 0;
    std::string_view displayName;
};

// One rule of the verbose-only list, which limits per-method verbose output to the methods it
// selects. Three forms:
//   "N" at the end of the text     ids N and above
//   "N-M", "-M", "N" elsewhere     ids N to M, up to M, N only
//   "%pattern%"                    display names the regular expression matches anywhere
//   anything else                  display names equal to the text
class MethodFilter {
public:
    virtual ~MethodFilter() = default;

    // Reads one rule from text starting at cursor and leaves cursor on the separator (or at the end
    // of the text). Never fails: a pattern that does not compile gives a rule that selects nothing
    // and says why in its description.
    [[nodiscard]] static std::unique_ptr<MethodFilter> parse(std::string_view text, std::size_t& cursor,
                                                             char separator);

    [[nodiscard]] virtual bool matches(const MethodSubject& method) const = 0;
    virtual void describe(TextWriter& writer) const = 0;
};

}  // namespace vexcore
