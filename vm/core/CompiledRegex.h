#pragma once

#include <memory>

#include "platform/gc/RCObject.h"
#include "vm/core/RegexPattern.h"

namespace vexcore {

// A compiled regular expression on the collected heap: a reference-counted holder that owns its
// pattern and deletes it when it dies. The core's compile cache and every RegExp object compiled
// from the same pattern and options share one holder.
class CompiledRegex final : public pelgc::RCObject {
public:
    explicit CompiledRegex(std::unique_ptr<RegexPattern> pattern) : pattern_(std::move(pattern)) {}

    [[nodiscard]] const RegexPattern& pattern() const { return *pattern_; }

private:
    std::unique_ptr<RegexPattern> pattern_;
};

}  // namespace vexcore
