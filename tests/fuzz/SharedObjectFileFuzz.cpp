// Feeds arbitrary bytes to the shared-object file reader as a stored file of the object "fuzz": the
// header checks, the long-name search and the slots read into a fresh object on the builtin toplevel.
// Every input must be refused or read (slot errors end as script errors), never crash or read out of
// bounds; what was read is written again (a name the file cannot hold as it is fails the write with a
// script error) and the new image must read back whole, to the same slot names.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "net/sharedobject/SharedObjectFile.h"
#include "net/sharedobject/SharedObjectSlots.h"
#include "tests/fuzz/BuiltinToplevel.h"
#include "vm/core/ScriptObject.h"
#include "vm/runtime/Toplevel.h"

using namespace vexcore;

namespace {

int32_t slotCount(ScriptObject* object) {
    int32_t count = 0;
    for (int32_t i = object->nextNameIndex(0); i > 0; i = object->nextNameIndex(i)) ++count;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > 0xFFFF) return 0;
    const std::span<const uint8_t> file(data, size);
    (void)lumio::readSharedObjectLongName(file);
    Toplevel& toplevel = builtinToplevel().toplevel;
    (void)runCatchingScriptErrors([&] {
        ScriptObject* read = toplevel.newObject();
        if (!lumio::readSharedObjectSlots(toplevel, file, "fuzz", read)) return;
        const auto body = lumio::readSharedObjectFile(file, "fuzz");
        bool wrote = false;
        const std::vector<uint8_t> again =
            lumio::encodeSharedObjectImage(toplevel, "fuzz", body->encoding, {}, read, nullptr, &wrote);
        // The new image must read back whole, to the same slot names.
        ScriptObject* reread = toplevel.newObject();
        const bool readBack = runCatchingScriptErrors([&] {
            if (!lumio::readSharedObjectSlots(toplevel, again, "fuzz", reread)) std::abort();
        });
        if (!readBack || slotCount(read) != slotCount(reread)) std::abort();
        for (int32_t i = read->nextNameIndex(0); i > 0; i = read->nextNameIndex(i)) {
            if (!reread->hasAtomProperty(read->nextName(i))) std::abort();
        }
    });
    return 0;
}
