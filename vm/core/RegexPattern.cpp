/*
 * Compiles patterns with PCRE2 and runs matches on them. The constructor builds the contexts that
 * later calls share; compileText repeats compileOnce while a nesting guard asks for it, and each
 * round replaces code_ and the recorded error. Both match overloads go through runMatch, which
 * counts matches down to the machine-code compilation and chooses the matcher. Since that
 * countdown and the machine-code stack change inside const methods, matching is not read-only.
 */
#include "vm/core/RegexPattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"

namespace vexcore {

namespace {

// The header spells these values out without including the library's header; a library whose
// values differ fails to build here.
static_assert(RegexPattern::kDefaultOptions == PCRE2_UTF);
static_assert(RegexPattern::kAlwaysOnOptions ==
              (PCRE2_UCP | PCRE2_MATCH_UNSET_BACKREF | PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS));
static_assert(RegexPattern::kNoUtfCheck == PCRE2_NO_UTF_CHECK);
static_assert(RegexPattern::kNoMatch == PCRE2_ERROR_NOMATCH);
static_assert(RegexPattern::kMatchLimitExceeded == PCRE2_ERROR_MATCHLIMIT);
static_assert(RegexPattern::kDepthLimitExceeded == PCRE2_ERROR_DEPTHLIMIT);
static_assert(RegexPattern::kNoCode == PCRE2_ERROR_NULL);
static_assert(RegexMatch::kUnset == PCRE2_UNSET);

// The library's memory comes from the system allocator. A request the heap could never serve stops
// with the too-large abort; an empty one answers null.
void* allocateForLibrary(PCRE2_SIZE size, void*) {
    if (size > 0xFFFFFFFEu) pelgc::GCHeap::abortObjectTooLarge();
    if (size == 0) return nullptr;
    return pelgc::systemAlloc(size);
}

void freeForLibrary(void* block, void*) { pelgc::systemFree(block); }

// What the nesting trampoline reads and records during one compilation.
struct GuardCall {
    RegexNestingGuard* guard;
    bool stopped = false;
};

// A nonzero answer makes the library abandon the compilation. The flag lets compileText tell this
// stop from an error in the pattern.
int nestingTrampoline(uint32_t, void* data) {
    auto* call = static_cast<GuardCall*>(data);
    if (call->guard->allowDeeperNesting()) return 0;
    call->stopped = true;
    return 1;
}

pcre2_code* codeOf(void* code) { return static_cast<pcre2_code*>(code); }
pcre2_match_data* matchDataOf(void* data) { return static_cast<pcre2_match_data*>(data); }

}  // namespace

// A record that was never matched still holds null, which the library's free function ignores.
RegexMatch::~RegexMatch() { pcre2_match_data_free(matchDataOf(data_)); }

RegexPattern::RegexPattern() : RegexPattern(Limits{}) {}

RegexPattern::RegexPattern(const Limits& limits) {
    // The contexts in the order general, compile, match; the last two take their memory functions
    // from the first.
    auto* general = pcre2_general_context_create(allocateForLibrary, freeForLibrary, nullptr);
    auto* compileContext = pcre2_compile_context_create(general);
    auto* matchContext = pcre2_match_context_create(general);
    pcre2_set_newline(compileContext, PCRE2_NEWLINE_ANY);
    pcre2_set_bsr(compileContext, PCRE2_BSR_ANYCRLF);
    pcre2_set_parens_nest_limit(compileContext, limits.parenthesesNesting);
    // PCRE2_UNSET is the largest size value, so the context sets no bound on pattern length.
    pcre2_set_max_pattern_length(compileContext, PCRE2_UNSET);
    pcre2_set_match_limit(matchContext, limits.match);
    pcre2_set_depth_limit(matchContext, limits.depth);
    general_ = general;
    compileContext_ = compileContext;
    matchContext_ = matchContext;
}

RegexPattern::~RegexPattern() {
    // The stack and the code may still be null here; the library accepts that.
    pcre2_jit_stack_free(static_cast<pcre2_jit_stack*>(jitStack_));
    pcre2_code_free(codeOf(code_));
    pcre2_compile_context_free(static_cast<pcre2_compile_context*>(compileContext_));
    pcre2_match_context_free(static_cast<pcre2_match_context*>(matchContext_));
    pcre2_general_context_free(static_cast<pcre2_general_context*>(general_));
}

std::unique_ptr<RegexPattern> RegexPattern::compile(std::string_view pattern, uint32_t options,
                                                    std::string& errorMessage) {
    auto compiled = std::make_unique<RegexPattern>();
    if (compiled->compileText(pattern, options)) return compiled;
    // The message is copied out now because the failed pattern is destroyed on return.
    errorMessage = compiled->compileErrorMessage();
    return nullptr;
}

bool RegexPattern::compileText(std::string_view pattern, uint32_t options, RegexNestingGuard* guard) {
    // The order of the tests matters: stoppedByGuard_ can be true only when a guard was given, so
    // the guard is not dereferenced when null. If it stops two compilations and asks for a retry
    // after each, the third one decides. Should retryAfterStop throw, code_ is already null from
    // the stopped attempt.
    while (!compileOnce(pattern, options, guard) && stoppedByGuard_ && guard->retryAfterStop()) {
    }
    return code_ != nullptr;
}

bool RegexPattern::compileOnce(std::string_view pattern, uint32_t options, RegexNestingGuard* guard) {
    auto* compileContext = static_cast<pcre2_compile_context*>(compileContext_);
    GuardCall call{guard};
    // The library gets the address of a local, so the hook is taken out again below before this
    // frame ends. Without a guard, no function is installed.
    pcre2_set_compile_recursion_guard(compileContext, guard != nullptr ? nestingTrampoline : nullptr, &call);

    // Freeing the code also frees its machine code, hence the flag reset. The machine-code stack
    // belongs to the match context and is kept for the new code.
    pcre2_code_free(codeOf(code_));
    machineCode_ = false;
    // Machine code only for patterns short enough for its compiler, which recurses by nesting.
    matchesBeforeJit_ = pattern.size() > kLongestJitPattern ? 0 : kMatchesBeforeJit;
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options | kAlwaysOnOptions,
                          &errorCode, &errorOffset, compileContext);
    pcre2_set_compile_recursion_guard(compileContext, nullptr, nullptr);

    // The library reports a nonzero code even for success, so success is stored as 0, the value
    // compileErrorMessage tests.
    errorCode_ = code_ != nullptr ? 0 : errorCode;
    errorOffset_ = code_ != nullptr ? 0 : errorOffset;
    stoppedByGuard_ = call.stopped;
    return code_ != nullptr;
}

std::string RegexPattern::compileErrorMessage() const {
    if (errorCode_ == 0) return {};
    PCRE2_UCHAR message[256];
    // A negative length means the library could not supply the full message; the result is then
    // empty.
    const int length = pcre2_get_error_message(errorCode_, message, sizeof message);
    return {reinterpret_cast<const char*>(message), length > 0 ? static_cast<std::size_t>(length) : 0};
}

int32_t RegexPattern::match(std::string_view subject, std::size_t startOffset, uint32_t options,
                            RegexMatch& m) const {
    if (code_ == nullptr) return kNoCode;
    // The match data is sized for the pattern of the first match, and pairCount_ below is read
    // from that size.
    if (m.data_ == nullptr) {
        m.data_ = pcre2_match_data_create_from_pattern(codeOf(code_), static_cast<pcre2_general_context*>(general_));
    }
    auto* data = matchDataOf(m.data_);
    const int result = runMatch(subject, startOffset, options, data);
    // A negative result returns before the record's pointer and pair count are touched.
    if (result < 0) return result;
    m.offsets_ = pcre2_get_ovector_pointer(data);
    // The count comes from the size of the offset table, not from the match result: (a)|(b) on "a"
    // gives 3 pairs here, while the library's result is 2.
    m.pairCount_ = static_cast<int32_t>(pcre2_get_ovector_count(data));
    return m.pairCount_;
}

int32_t RegexPattern::match(std::string_view subject, std::size_t startOffset, uint32_t options) const {
    if (code_ == nullptr) return kNoCode;
    // Given no general context, the library allocates with the memory functions the code was
    // compiled with.
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(codeOf(code_), nullptr);
    if (data == nullptr) return PCRE2_ERROR_NOMEMORY;
    const int result = runMatch(subject, startOffset, options, data);
    pcre2_match_data_free(data);
    return result;
}

int RegexPattern::runMatch(std::string_view subject, std::size_t startOffset, uint32_t options, void* data) const {
    // Counting from 8, the eighth allowed match compiles machine code before it runs. The test for
    // zero prevents both a wrap-around and a second attempt; compileOnce sets the count anew.
    if (machineCodeAllowed_ && matchesBeforeJit_ != 0 && --matchesBeforeJit_ == 0) compileMachineCode();
    auto* context = static_cast<pcre2_match_context*>(matchContext_);
    const auto* text = reinterpret_cast<PCRE2_SPTR>(subject.data());
    // Machine code on text the caller vouches for, from an offset inside it, runs directly: pcre2_match
    // would only repeat its checks of the arguments first (a good part of a short match's time).
    int result = PCRE2_ERROR_JIT_BADOPTION;
    // The direct call skips the UTF and offset checks, so both conditions must hold before it is
    // made.
    if (machineCode_ && (options & kNoUtfCheck) != 0 && startOffset <= subject.size()) {
        result = pcre2_jit_match(codeOf(code_), text, subject.size(), startOffset, options, matchDataOf(data), context);
    }
    // The starting value marks a direct call that was not made; the same value from the library
    // means the options do not suit machine code. pcre2_match may still choose machine code itself
    // after its checks.
    if (result == PCRE2_ERROR_JIT_BADOPTION) {
        result = pcre2_match(codeOf(code_), text, subject.size(), startOffset, options, matchDataOf(data), context);
    }
    // Without machine code the result is already the interpreter's. With it, a match or a plain
    // no-match stands, and only the two exhausted limits lead to another run.
    if (!machineCode_ || (result != PCRE2_ERROR_MATCHLIMIT && result != PCRE2_ERROR_JIT_STACKLIMIT)) return result;
    // Machine code counts the match limit its own way and has a stack of its own: the interpreted
    // code gives the verdict of a match that ran out of either.
    return pcre2_match(codeOf(code_), text, subject.size(), startOffset, options | PCRE2_NO_JIT, matchDataOf(data),
                       context);
}

void RegexPattern::compileMachineCode() const {
    // The stack first: machine code never runs on the thread's own stack.
    if (jitStack_ == nullptr) {
        // The stack starts at 32 KiB and may grow to 512 KiB. If it cannot be created,
        // machineCode_ stays false and matching goes on interpreted.
        jitStack_ = pcre2_jit_stack_create(32 * 1024, 512 * 1024, static_cast<pcre2_general_context*>(general_));
        if (jitStack_ == nullptr) return;
        // With a null callback the library uses this one stack for every machine-code match made
        // with the context, so two such matches must not overlap.
        pcre2_jit_stack_assign(static_cast<pcre2_match_context*>(matchContext_), nullptr, jitStack_);
    }
    machineCode_ = pcre2_jit_compile(codeOf(code_), PCRE2_JIT_COMPLETE) == 0;
}

int32_t RegexPattern::captureCount() const {
    uint32_t count = 0;
    if (code_ == nullptr || pcre2_pattern_info(codeOf(code_), PCRE2_INFO_CAPTURECOUNT, &count) != 0) return 0;
    return static_cast<int32_t>(count);
}

std::vector<RegexPattern::GroupName> RegexPattern::groupNames() const {
    std::vector<GroupName> names;
    uint32_t count = 0;
    uint32_t entrySize = 0;
    PCRE2_SPTR table = nullptr;
    if (code_ == nullptr || pcre2_pattern_info(codeOf(code_), PCRE2_INFO_NAMECOUNT, &count) != 0 ||
        pcre2_pattern_info(codeOf(code_), PCRE2_INFO_NAMEENTRYSIZE, &entrySize) != 0 ||
        pcre2_pattern_info(codeOf(code_), PCRE2_INFO_NAMETABLE, &table) != 0) {
        return names;
    }
    // Each entry: the group number in two bytes, high byte first, then the zero-terminated name.
    for (uint32_t i = 0; i < count; ++i) {
        // Entries have a fixed width, so the stride is entrySize whatever the length of the name.
        // Leading bytes 1 and 2 give group 1 * 256 + 2 = 258.
        const PCRE2_UCHAR* entry = table + static_cast<std::size_t>(i) * entrySize;
        const int32_t group = entry[0] * 256 + entry[1];
        names.push_back({std::string(reinterpret_cast<const char*>(entry + 2)), group});
    }
    return names;
}

}  // namespace vexcore
