// Feeds arbitrary patterns to the regular-expression compiler (the library with the engine's nesting
// guard) and runs what compiles over a subject, on a booted builtin toplevel. The first byte picks
// the flags; the rest is the pattern, then after the first zero byte the subject. Every input must
// compile or give a never-matching expression (or the stack-overflow error for nesting), and every
// match must lie inside the subject, never crash or read out of bounds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/fuzz/BuiltinToplevel.h"
#include "vm/builtins/CompiledRegExp.h"
#include "vm/builtins/RegExpMatch.h"
#include "vm/builtins/RegExpSubject.h"
#include "vm/core/VmCore.h"

using namespace vexcore;

namespace {

// Matches found one after another as a global search takes them; this many at most per input.
constexpr int kMostMatches = 64;

std::string flagLetters(uint8_t switches) {
    std::string letters;
    for (const char letter : std::string_view("gimsx")) {
        if ((switches & 1) != 0) letters += letter;
        switches >>= 1;
    }
    return letters;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0 || size > 4096) return 0;
    BuiltinToplevel& engine = builtinToplevel();
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t split = std::min(rest.find('\0'), rest.size());
    const std::string_view pattern = rest.substr(0, split);
    const std::string_view subjectText = split < rest.size() ? rest.substr(split + 1) : std::string_view();
    (void)runCatchingScriptErrors([&] {
        VmCore& core = engine.core;
        String* source = core.newStringUTF8(pattern.data(), static_cast<int32_t>(pattern.size()));
        String* flags = core.newStringLatin1(flagLetters(data[0]).c_str());
        CompiledRegExp* compiled = CompiledRegExp::compile(core, &engine.toplevel, source, flags);
        RegExpSubject subject(core.newStringUTF8(subjectText.data(), static_cast<int32_t>(subjectText.size())));
        int32_t start = 0;
        for (int found = 0; found < kMostMatches && start <= subject.byteLength(); ++found) {
            const RegExpMatch match = compiled->execAt(subject, start);
            if (!match.matched()) break;
            const RegExpCapture& whole = match.whole();
            if (whole.byteStart < start || whole.byteEnd < whole.byteStart || whole.byteEnd > subject.byteLength()) {
                std::abort();
            }
            for (int32_t group = 0; group < match.groupCount(); ++group) (void)match.groupText(subject.string(), group);
            start = whole.byteEnd > whole.byteStart ? whole.byteEnd
                    : whole.byteEnd < subject.byteLength() ? whole.byteEnd + subject.characterBytesAt(whole.byteEnd)
                                                           : whole.byteEnd + 1;
        }
    });
    return 0;
}
