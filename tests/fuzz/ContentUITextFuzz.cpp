// Fuzz entry for the engine's interface texts file: arbitrary bytes as ContentUIText.xml (UTF-16 of
// either byte order after a mark, else UTF-8), parsed into the table of texts by key.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "player/vm/ContentUIStrings.h"
#include "vm/core/CoreThrowHooks.h"
#include "vm/core/ScriptThrower.h"
#include "vm/core/VmCore.h"

namespace {

using namespace vexcore;

class InterfaceTextCore final : public VmCore {
public:
    explicit InterfaceTextCore(pelgc::GC* gc) : VmCore(gc, 0), hooks(*this), thrower(*this, hooks) {}
    int32_t defaultApiVersion() override { return 0; }
    void interrupt(InterpreterToplevel*, int32_t) override { thrower.throwAtom(kUndefinedAtom); }
    void stackOverflow(InterpreterToplevel*) override { thrower.throwAtom(intToAtom(-1023)); }
    CoreThrowHooks hooks;
    ScriptThrower thrower;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pelgc::GCHeap::initInstanceLock();
    pelgc::GCHeap* heap = pelgc::GCHeap::init(pelgc::GCHeapSettings{});
    pelgc::GCConfig config;
    config.initialPages = 500000;
    config.stress = false;
    auto gc = std::make_unique<pelgc::GC>(*heap, config);
    {
        auto core = std::make_unique<InterfaceTextCore>(gc.get());
        std::map<std::string, std::string, std::less<>> entries;
        String* text = lumio::ContentUIStrings::textOf(*core, std::span<const uint8_t>(data, size));
        (void)lumio::ContentUIStrings::parse(*core, text, entries);
    }
    return 0;
}
