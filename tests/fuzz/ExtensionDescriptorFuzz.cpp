// Fuzz entry for the extension descriptor reader: arbitrary bytes as an "extension.xml", read into a
// descriptor and its platform choice.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "services/extensions/ExtensionDescriptor.h"
#include "tests/fuzz/BareFuzzCore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pelgc::GCHeap::initInstanceLock();
    pelgc::GCHeap* heap = pelgc::GCHeap::init(pelgc::GCHeapSettings{});
    pelgc::GCConfig config;
    config.initialPages = 500000;
    config.stress = false;
    auto gc = std::make_unique<pelgc::GC>(*heap, config);
    {
        auto core = std::make_unique<vexcore::BareFuzzCore>(gc.get());
        const auto descriptor =
            lumio::CTExtensionDescriptor::parseXML(*core, std::string_view(reinterpret_cast<const char*>(data), size));
        if (descriptor) (void)descriptor->selectPlatform();
    }
    return 0;
}
