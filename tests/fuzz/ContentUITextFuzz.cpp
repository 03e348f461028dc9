// Fuzz entry for the engine's interface texts file: arbitrary bytes as ContentUIText.xml (UTF-16 of
// either byte order after a mark, else UTF-8), parsed into the table of texts by key.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "player/vm/ContentUIStrings.h"
#include "tests/fuzz/BareFuzzCore.h"
#include "vm/core/VmCore.h"

namespace {

using namespace vexcore;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    runOnBareFuzzCore([&](BareFuzzCore& core) {
        std::map<std::string, std::string, std::less<>> entries;
        String* text = lumio::ContentUIStrings::textOf(core, std::span<const uint8_t>(data, size));
        (void)lumio::ContentUIStrings::parse(core, text, entries);
    });
    return 0;
}
