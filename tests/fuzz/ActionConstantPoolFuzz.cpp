// Feeds arbitrary bytes to the legacy constant pool as the body of a ConstantPool action. The pool never
// holds more entries than its count declares or than the body has whole texts, and every entry reads back
// as a text no longer than the body, however the body is cut.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/gc/EnterFrame.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/gc/GCOwnerScope.h"
#include "platform/gc/SystemAlloc.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "player/legacy/ActionConstantPool.h"
#include "player/legacy/LegacyRuntime.h"
#include "tests/fuzz/FuzzCollector.h"

namespace {

void readPool(const uint8_t* data, size_t size) {
    static lumio::ProcessGlobals globals;
    auto player = std::make_unique<lumio::CorePlayer>(globals, fuzzCollector(), nullptr);
    {
        lumio::LegacyRuntime runtime(*player);
        lumio::ActionConstantPool* pool = lumio::ActionConstantPool::create(runtime, data, static_cast<uint32_t>(size));
        if (pool == nullptr) {
            if (size >= 2) std::abort();
        } else {
            const uint32_t declared = data[0] | (uint32_t{data[1]} << 8);
            if (pool->count() > declared || pool->count() > size) std::abort();
            for (uint32_t i = 0; i <= pool->count(); ++i) {
                lumio::ScriptAtom entry;
                const bool found = pool->getEntry(i, &entry);
                if (found != (i < pool->count())) std::abort();
                if (!found) continue;
                char* text = entry.toCString();
                if (std::strlen(text) >= size) std::abort();
                pelgc::systemFree(text);
            }
        }
        fuzzCollector().collect(false);
    }
    player.reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pelgc::GC& gc = fuzzCollector();
    const bool ran = pelgc::runInsideHeap([&] {
        pelgc::GCOwnerScope scope(&gc);
        readPool(data, size);
    });
    if (!ran) std::abort();
    return 0;
}
