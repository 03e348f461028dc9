// Fuzz entry for the extension descriptor reader: arbitrary bytes as an "extension.xml", read into a
// descriptor and its platform choice.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "services/extensions/ExtensionDescriptor.h"
#include "tests/fuzz/BareFuzzCore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vexcore::runOnBareFuzzCore([&](vexcore::BareFuzzCore& core) {
        const auto descriptor =
            lumio::CTExtensionDescriptor::parseXML(core, std::string_view(reinterpret_cast<const char*>(data), size));
        if (descriptor) (void)descriptor->selectPlatform();
    });
    return 0;
}
