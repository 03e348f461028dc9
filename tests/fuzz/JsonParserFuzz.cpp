// Feeds arbitrary text to the JSON parser on a booted builtin toplevel, and what parses to the
// serializer: every input must parse or fail with a script error (a syntax error, or the
// stack-overflow error for deep nesting), never crash or read out of bounds; what the serializer
// writes must parse again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/gc/GCOwnerScope.h"
#include "tests/fuzz/BuiltinToplevel.h"
#include "vm/builtins/JsonParser.h"
#include "vm/builtins/JsonSerializer.h"
#include "vm/core/VmCore.h"

using namespace vexcore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 0xFFFF) return 0;
    BuiltinToplevel& engine = builtinToplevel();
    // One ownership over both steps: the written text is held only on this stack between them.
    pelgc::GCOwnerScope owner(&engine.gc);
    String* written = nullptr;
    const bool parsed = runCatchingScriptErrors([&] {
        String* text = engine.core.newStringUTF8(reinterpret_cast<const char*>(data), static_cast<int32_t>(size));
        const Atom value = JsonParser::parse(engine.toplevel, text);
        JsonSerializer serializer(engine.toplevel, nullptr, nullptr, nullptr, engine.core.newStringLatin1(""));
        written = serializer.stringify(value);
    });
    if (!parsed) return 0;
    // Every parsed value is plain data: it writes out, and the text it writes reads back.
    if (written == nullptr) std::abort();
    if (!runCatchingScriptErrors([&] { (void)JsonParser::parse(engine.toplevel, written); })) std::abort();
    return 0;
}
