#include "vm/builtins/CompiledRegExp.h"

#include <algorithm>
#include <utility>

#include "vm/builtins/RegExpSubject.h"
#include "vm/builtins/StackCheckNestingGuard.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

CompiledRegExp::CompiledRegExp(std::unique_ptr<RegexPattern> pattern, const RegExpFlags& flags, bool emptySource)
    : pattern_(std::move(pattern)), flags_(flags), emptySource_(emptySource) {
    // A script's expressions are matched on its core's thread only.
    pattern_->allowMachineCode();
    if (flags_.hasNamedGroups) groupNames_ = pattern_->groupNames();
}

CompiledRegExp* CompiledRegExp::compile(VmCore& core, Toplevel* toplevel, String* source, String* flags) {
    // 1. The same pair of string objects compiled lately: share that compilation.
    const RegexCache::Result cached = core.regexCacheLookup(source, flags);
    if (cached.hit && cached.entry->compiled != nullptr) return static_cast<CompiledRegExp*>(cached.entry->compiled);

    // 2. Compile, and keep the result in the entry the cache handed back unless it switched itself off.
    CompiledRegExp* compiled = compileUncached(core, toplevel, source, RegExpFlags::read(source, flags));
    if (!core.regexCache().isDisabled()) RegexCache::fill(*cached.entry, source, flags, compiled);
    return compiled;
}

CompiledRegExp* CompiledRegExp::compileUncached(VmCore& core, Toplevel* toplevel, const String* source,
                                                const RegExpFlags& flags) {
    const StringUtf8Buffer text(source);
    auto pattern = std::make_unique<RegexPattern>();
    // A compilation the guard stopped is raised outside the library: the stack overflow throws; a
    // served interrupt lets the compilation run again.
    StackCheckNestingGuard guard(core, toplevel);
    (void)pattern->compileText({text.data(), static_cast<std::size_t>(text.length())}, flags.options, &guard);
    return new (core.gc(), kDefaultFlags) CompiledRegExp(std::move(pattern), flags, text.length() == 0);
}

RegExpMatch CompiledRegExp::matchAt(RegExpSubject& subject, int32_t byteStart, RegexMatch& scratch) const {
    RegExpMatch result;
    matchInto(subject, byteStart, scratch, result);
    return result;
}

void CompiledRegExp::matchInto(RegExpSubject& subject, int32_t byteStart, RegexMatch& scratch,
                               RegExpMatch& result) const {
    result.captures.clear();
    if (byteStart < 0 || byteStart > subject.byteLength()) return;
    const int32_t pairs = pattern_->match(subject.utf8(), static_cast<std::size_t>(byteStart),
                                          RegexPattern::kNoUtfCheck, scratch);
    if (pairs <= 0) return;

    // Byte offsets first; then the UTF-16 indexes: the same numbers for ASCII text, else converted
    // in rising order so the subject's position cache walks the text once.
    result.captures.resize(static_cast<std::size_t>(pairs));
    const bool oneToOne = subject.mapsOneToOne();
    std::vector<std::pair<int32_t, int32_t*>> conversions;
    for (int32_t group = 0; group < pairs; ++group) {
        if (!scratch.isSet(group)) continue;
        RegExpCapture& capture = result.captures[static_cast<std::size_t>(group)];
        capture.byteStart = static_cast<int32_t>(scratch.start(group));
        capture.byteEnd = static_cast<int32_t>(scratch.end(group));
        if (oneToOne) {
            capture.start = capture.byteStart;
            capture.end = capture.byteEnd;
            continue;
        }
        conversions.emplace_back(capture.byteStart, &capture.start);
        conversions.emplace_back(capture.byteEnd, &capture.end);
    }
    std::sort(conversions.begin(), conversions.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [byteOffset, index] : conversions) *index = subject.indexOfByte(byteOffset);
}

RegExpMatch CompiledRegExp::execAt(RegExpSubject& subject, int32_t byteStart, RegexMatch& scratch) const {
    RegExpMatch result = matchAt(subject, byteStart, scratch);
    if (!result.matched() || !flags_.hasNamedGroups) return result;
    for (const RegexPattern::GroupName& name : groupNames_) {
        if (name.group > kHighestNamedGroup) return {};
        result.names.push_back({name.name, name.group});
    }
    return result;
}

RegExpMatch CompiledRegExp::execAt(RegExpSubject& subject, int32_t byteStart) const {
    RegexMatch scratch;
    return execAt(subject, byteStart, scratch);
}

}  // namespace vexcore
