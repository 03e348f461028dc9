// Feeds arbitrary bytes to the AMF0 reader of legacy values. The first byte picks the settings: bits
// 0-2 the content version (5 to 12), bit 3 the strict-array mode, bit 4 a shared-object record in
// place of a run of values. The rest is read; whatever was read is written again (in strict-array mode
// only what spells out no long array) and the bytes read back. Every input ends cleanly: no crash, no
// read past the bytes, no unbounded recursion.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/gc/GCRoot.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptObjectIterator.h"
#include "player/legacy/ScriptObjectKind.h"
#include "player/legacy/amf/Amf0Writer.h"
#include "player/legacy/amf/SharedObjectFields.h"
#include "player/legacy/text/LumioString16.h"
#include "player/legacy/text/StringRep16.h"

namespace {

using namespace lumio;

// A legacy model with Dates as plain objects of the Date kind, one registered class "Point", and documents that
// always parse.
class FuzzLegacyRuntime final : public LegacyRuntime {
public:
    FuzzLegacyRuntime(CorePlayer& player, int32_t version) : LegacyRuntime(player), version_(version) {}

    int32_t contentVersion() const override { return version_; }
    ScriptObject* findRegisteredClass(const char* name) override {
        if (std::string(name) != "Point") return nullptr;
        if (point_ == nullptr) {
            point_ = newLegacyObject(0);
            point_->setNativeDispatcher(+[](NativeCallRecord*) {});
            pointHolder_.setObject(point_);
        }
        return point_;
    }
    ScriptObject* constructDate() override {
        ScriptObject* date = newLegacyObject(0);
        date->setKind(static_cast<uint8_t>(ScriptObjectKind::kDate));
        return date;
    }
    bool parseXmlDocument(ScriptObject&, const LumioString16&) override { return true; }

    void release() { pointHolder_.release(); }

private:
    int32_t version_;
    ScriptObject* point_ = nullptr;
    RCScriptAtom pointHolder_;
};

// A strict-array write spells out every hole of an array up to the writer's limit of a million, each
// looked up under its interned index name: a few input bytes declaring such a length cost most of a
// second. Arrays longer than this are written here only when they are far past that limit, where the
// writer takes its ECMA-array path and reads only the members present.
constexpr int32_t kLongestSpelledOutArray = 256;
constexpr int32_t kFarPastTheHoleLimit = 1 << 22;

// Whether a strict-array write of the value would spell out a long array: the objects it reaches,
// each once.
bool spellsOutLongArray(ScriptAtom value) {
    std::unordered_set<ScriptObject*> seen;
    std::vector<ScriptObject*> pending;
    const auto reach = [&](ScriptAtom reached) {
        ScriptObject* object = Amf0Writer::objectValueOf(reached);
        if (object != nullptr && seen.insert(object).second) pending.push_back(object);
    };
    reach(value);
    while (!pending.empty()) {
        ScriptObject* object = pending.back();
        pending.pop_back();
        if (object->kind() == ScriptObjectKind::kArray) {
            const int32_t length = object->getLength();
            if (length > kLongestSpelledOutArray && length < kFarPastTheHoleLimit) return true;
        }
        ScriptObjectIterator members(object, false);
        while (ScriptVariable* slot = members.next()) reach(slot->value.unwrapped());
    }
    return false;
}

// Reads values until the bytes end or the reader stops, then writes them again (but for those whose
// write would spell out a long array) and reads that back.
void readValues(LegacyRuntime& runtime, const uint8_t* data, size_t size, int32_t strictArrayMode) {
    Amf0Writer reader(runtime, data, size, strictArrayMode);
    Amf0Writer writer(runtime, strictArrayMode);
    for (int values = 0; values < 64 && reader.buffer().position() < size && !reader.buffer().failed(); ++values) {
        Amf0Value value;
        static_cast<void>(reader.serializeValue(value, false));
        if (strictArrayMode != 0 && spellsOutLongArray(value.value)) continue;
        writer.writeNamedAtom(value, false);
    }
    const std::vector<uint8_t>& again = writer.buffer().bytes();
    Amf0Writer rereader(runtime, again.data(), again.size(), strictArrayMode);
    while (rereader.buffer().position() < again.size() && !rereader.buffer().failed()) {
        Amf0Value value;
        static_cast<void>(rereader.serializeValue(value, true));
    }
}

// Reads a full shared-object record, then writes it and its changes.
void readRecord(LegacyRuntime& runtime, const uint8_t* data, size_t size) {
    RCScriptAtom holder;
    ScriptObject* scriptObject = runtime.newLegacyObject(0);
    holder.setObject(scriptObject);
    ScriptObject* dataObject = runtime.newLegacyObject(0);
    dataObject->setKind(static_cast<uint8_t>(ScriptObjectKind::kSharedObjectData));
    ScriptAtom dataValue;
    dataValue.makeObject(dataObject);
    static_cast<void>(scriptObject->setVariable(runtime.internName("data"), dataValue, 0));
    SharedObjectFields sharedObject;
    sharedObject.scriptObject = scriptObject;
    {
        Amf0Writer reader(runtime, data, size, 0);
        reader.readSharedObjectData(sharedObject, size, true);
    }
    Amf0Writer writer(runtime, 0);
    static_cast<void>(writer.writeSharedObjectData(sharedObject, true));
    static_cast<void>(writer.writeSharedObjectChanges(sharedObject, true));
}

pelgc::GCHeap& fuzzHeap() {
    static pelgc::GCHeap* heap = [] {
        pelgc::GCHeap::initInstanceLock();
        return pelgc::GCHeap::init(pelgc::GCHeapSettings{});
    }();
    return *heap;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1 || size > 65536) return 0;
    static ProcessGlobals globals;
    // A collector that does not collect during one input: the values read live on the stack and in
    // the serialiser's table, as they do between the player's collections.
    pelgc::GCConfig config;
    config.initialPages = 500000;
    config.stress = false;
    auto gc = std::make_unique<pelgc::GC>(fuzzHeap(), config);
    auto player = std::make_unique<CorePlayer>(globals, *gc, nullptr);
    auto runtime = std::make_unique<FuzzLegacyRuntime>(*player, 5 + (data[0] & 7));
    if ((data[0] & 0x10) != 0) {
        readRecord(*runtime, data + 1, size - 1);
    } else {
        readValues(*runtime, data + 1, size - 1, (data[0] & 8) != 0 ? 1 : 0);
    }
    runtime->release();
    // As in the player's shutdown: the player, then the collector, then the legacy model its objects'
    // destructors still find.
    player.reset();
    gc.reset();
    runtime.reset();
    return 0;
}
