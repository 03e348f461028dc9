#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gc/RCObject.h"
#include "vm/builtins/RegExpFlags.h"
#include "vm/builtins/RegExpMatch.h"
#include "vm/core/RegexPattern.h"

namespace vexcore {

class RegExpSubject;
class String;
class Toplevel;
class VmCore;

// A compiled regular expression on the collected heap: its flags and the pattern it owns. It is
// reference counted; every RegExp object made from the same source and flags strings, copies of a
// RegExp and the core's compile cache share one.
//
// A source the library rejects (bad syntax, nesting deeper than the limit) still gives a compiled
// expression: one that never matches. Nothing is thrown for it; the library's verdict stays
// readable through pattern() for diagnostics.
class CompiledRegExp final : public pelgc::RCObject {
public:
    // Group names are honoured up to this group number; a match of a pattern with a named group
    // above it reads as no match.
    static constexpr int32_t kHighestNamedGroup = 48;

    // The compiled form of (source, flags) through the core's cache, which knows string objects by
    // identity. A null flags text lets the source carry "/.../letters". Nesting that exhausts the
    // native stack throws the core's stack-overflow error (or serves a pending interrupt and goes
    // on).
    [[nodiscard]] static CompiledRegExp* compile(VmCore& core, Toplevel* toplevel, String* source, String* flags);
    // The same without the cache, for flags already read.
    [[nodiscard]] static CompiledRegExp* compileUncached(VmCore& core, Toplevel* toplevel, const String* source,
                                                         const RegExpFlags& flags);

    [[nodiscard]] const RegExpFlags& flags() const { return flags_; }
    [[nodiscard]] const RegexPattern& pattern() const { return *pattern_; }
    [[nodiscard]] bool isValid() const { return pattern_->hasCode(); }
    // Whether the source was the empty text (splitting then goes character by character).
    [[nodiscard]] bool hasEmptySource() const { return emptySource_; }

    // One match from a byte offset of the subject's UTF-8 form: an offset outside the text, a failed
    // match or an exceeded match limit give no match. scratch carries the library's match data
    // from one call to the next.
    [[nodiscard]] RegExpMatch matchAt(RegExpSubject& subject, int32_t byteStart, RegexMatch& scratch) const;
    // matchAt into result, whose capture list keeps its room from one match to the next (its named
    // groups are left as they are).
    void matchInto(RegExpSubject& subject, int32_t byteStart, RegexMatch& scratch, RegExpMatch& result) const;
    // matchAt plus the named groups, which sources with the named-group form read (see
    // kHighestNamedGroup).
    [[nodiscard]] RegExpMatch execAt(RegExpSubject& subject, int32_t byteStart, RegexMatch& scratch) const;
    [[nodiscard]] RegExpMatch execAt(RegExpSubject& subject, int32_t byteStart) const;

private:
    CompiledRegExp(std::unique_ptr<RegexPattern> pattern, const RegExpFlags& flags, bool emptySource);

    std::unique_ptr<RegexPattern> pattern_;
    RegExpFlags flags_;
    bool emptySource_;
    // Read once from the compiled pattern, for sources with the named-group form.
    std::vector<RegexPattern::GroupName> groupNames_;
};

}  // namespace vexcore
