#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/SystemAlloc.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyStringOps.h"
#include "player/legacy/ScriptObject.h"
#include "tests/platform/gc/CollectorFixture.h"

namespace lumio::testing {

// Interned names as the tests make them: a collected block with the text, its length and its
// lower-case twin (itself when the text is lower-case already).
struct TestName {
    const TestName* lowerTwin;
    uint32_t length;
    char text[40];
};

inline const TestName* asTestName(const StringRep16* rep) { return reinterpret_cast<const TestName*>(rep); }

inline char* duplicateText(const char* text) {
    const std::size_t length = std::strlen(text);
    auto* copy = static_cast<char*>(pelgc::systemAlloc(length + 1));
    std::memcpy(copy, text, length + 1);
    return copy;
}

// A player for the legacy model's tests: names interned in a rooted table, the content version and
// case rule as fields, access refused to listed objects, timelines found by path in a map, and a
// count of the objects that went.
class TestLegacyRuntime : public LegacyRuntime {
public:
    explicit TestLegacyRuntime(pelgc::GC& gc) : LegacyRuntime(gc), namesRoot_(&gc, names_, sizeof names_) {}

    int32_t contentVersion() const override { return version; }
    bool namesCaseSensitive() const override { return caseSensitive; }
    bool canAccessScriptObject(const ScriptObject& object, bool) override { return &object != refused; }
    ScriptAtom internName(const char* text) override {
        ScriptAtom name;
        name.makeName(reinterpret_cast<const StringRep16*>(intern(text)));
        return name;
    }
    char* targetPathOf(ScriptThread& timeline) override {
        for (const auto& [path, entry] : timelines) {
            if (entry.first == &timeline) return duplicateText(path.c_str());
        }
        return nullptr;
    }
    ScriptObject* findTargetPath(const char* path) override {
        const auto found = timelines.find(path);
        return found != timelines.end() ? found->second.second : nullptr;
    }
    bool isGlobalPseudoMovie(const ScriptThread& timeline) const override { return &timeline == globalMovie; }
    void objectGone(ScriptObject&) override { ++objectsGone; }

    const TestName* intern(const std::string& text) {
        for (uint32_t i = 0; i < nameCount_; ++i) {
            if (text == names_[i]->text) return names_[i];
        }
        std::string lower = text;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const TestName* twin = lower != text ? intern(lower) : nullptr;
        auto* name = static_cast<TestName*>(gc().alloc(sizeof(TestName)));
        std::strncpy(name->text, text.c_str(), sizeof name->text - 1);
        name->length = static_cast<uint32_t>(text.size());
        name->lowerTwin = twin != nullptr ? twin : name;
        names_[nameCount_++] = name;
        return name;
    }

    int32_t version = 10;
    bool caseSensitive = true;
    const ScriptObject* refused = nullptr;
    const ScriptThread* globalMovie = nullptr;
    int objectsGone = 0;
    // Target path -> (timeline, its current legacy object).
    std::map<std::string, std::pair<ScriptThread*, ScriptObject*>> timelines;

private:
    TestName* names_[256] = {};
    uint32_t nameCount_ = 0;
    pelgc::GCRoot namesRoot_;
};

// The string layer's questions answered from the test names; strings are made as names.
inline constexpr LegacyStringOps kTestStringOps{
    [](const StringRep16* name) { return reinterpret_cast<const StringRep16*>(asTestName(name)->lowerTwin); },
    [](const StringRep16* string) { return asTestName(string)->length; },
    [](const StringRep16* string) { return duplicateText(asTestName(string)->text); },
    [](const StringRep16* string) { return duplicateText(asTestName(string)->text); },
    [](LegacyRuntime& runtime, const char* text, int32_t) {
        return reinterpret_cast<StringRep16*>(const_cast<TestName*>(static_cast<TestLegacyRuntime&>(runtime).intern(text)));
    },
};

// A collector that collects only when asked, and a test player over it. The collector goes first, so
// that the destructors of the objects still alive find their player.
class LegacyRuntimeFixture : public pelgc::testing::CollectorFixture {
protected:
    void SetUp() override {
        CollectorFixture::SetUp();
        runtime_ = std::make_unique<TestLegacyRuntime>(gc());
        installLegacyStringOps(&kTestStringOps);
    }
    void TearDown() override {
        destroyCollector();
        runtime_.reset();
        installLegacyStringOps(nullptr);
    }

    [[nodiscard]] TestLegacyRuntime& runtime() { return *runtime_; }
    [[nodiscard]] ScriptAtom name(const char* text) { return runtime_->internName(text); }
    // A new object that only the counted references the test makes keep alive from the heap.
    [[nodiscard]] ScriptObject* newObject(uint32_t capacity = 0) { return runtime_->newLegacyObject(capacity); }

    std::unique_ptr<TestLegacyRuntime> runtime_;
};

}  // namespace lumio::testing
