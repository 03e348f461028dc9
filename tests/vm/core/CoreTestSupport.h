#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tests/platform/gc/CollectorFixture.h"
#include "vm/core/ObjectModelHooks.h"
#include "vm/core/OutputStream.h"
#include "vm/core/String.h"
#include "vm/core/TextWriter.h"
#include "vm/core/VmCore.h"

namespace vexcore::testing {

// A core with the host's pure hooks answered plainly.
class TestCore final : public VmCore {
public:
    explicit TestCore(pelgc::GC* gc, int32_t series = 0) : VmCore(gc, series) {}

    int32_t defaultApiVersion() override { return 0; }
    void interrupt(InterpreterToplevel*, int32_t) override { std::abort(); }
    void stackOverflow(InterpreterToplevel*) override { std::abort(); }
};

// An output stream that keeps what it is given.
class CapturingStream final : public OutputStream {
public:
    void write(const char* text) override { captured += text; }
    void writeBytes(const char* bytes, std::size_t count) override { captured.append(bytes, count); }
    std::string captured;
};

// Stand-ins for script objects and traits: plain records whose address the test's object model
// reads back. They exist only to drive the core's object paths.
struct alignas(8) FakeObject {
    BuiltinType type = BuiltinType::kNone;
    Atom defaultValue = kUndefinedAtom;
    String* text = nullptr;
    bool function = false;
    bool dictionary = false;
    // For XML objects: the node, its kind and whether it has simple content.
    int node = 0;
    int32_t nodeKind = 64;
    bool simpleContent = false;
    // For QNames.
    Atom uri = kNullStringAtom;
    String* localName = nullptr;
    // The traits it is a subtype of.
    std::vector<const void*> supertypes;
};

struct alignas(8) FakeTraits {
    BuiltinType type = BuiltinType::kNone;
};

inline Atom atomOf(const FakeObject& object) { return objectAtom(reinterpret_cast<const ScriptObject*>(&object)); }
inline const Traits* traitsOf(const FakeTraits& traits) { return reinterpret_cast<const Traits*>(&traits); }

class FakeObjectModel final : public ObjectModelHooks {
public:
    static FakeObject& fake(const ScriptObject* object) {
        return *const_cast<FakeObject*>(reinterpret_cast<const FakeObject*>(object));
    }

    Atom defaultValue(ScriptObject* object) override { return fake(object).defaultValue; }
    String* toString(ScriptObject* object) override { return fake(object).text; }
    BuiltinType builtinType(const ScriptObject* object) override { return fake(object).type; }
    bool isDictionary(const ScriptObject* object) override { return fake(object).dictionary; }
    bool isFunction(const ScriptObject* object) override { return fake(object).function; }
    BuiltinType traitsBuiltinType(const Traits* type) override {
        return reinterpret_cast<const FakeTraits*>(type)->type;
    }
    bool isSubtype(const ScriptObject* object, const Traits* type) override {
        for (const void* super : fake(object).supertypes) {
            if (super == type) return true;
        }
        return false;
    }
    void writeObject(TextWriter& writer, ScriptObject* object) override { writer.writeString(fake(object).text); }
    Atom xmlListEquals(ScriptObject* list, Atom other) override {
        ++xmlListComparisons;
        return atomFromBool(other == fake(list).defaultValue);
    }
    // The core never adds values; the runtime does.
    ScriptObject* xmlListConcatenate(ClassClosure*, Atom, Atom) override { return nullptr; }
    // Objects with the same node number wrap the same node.
    const void* xmlNode(ScriptObject* xml) override {
        return reinterpret_cast<const void*>(static_cast<uintptr_t>(fake(xml).node + 1) * 8);
    }
    int32_t xmlNodeKind(ScriptObject* xml) override { return fake(xml).nodeKind; }
    bool xmlHasSimpleContent(ScriptObject* xml) override { return fake(xml).simpleContent; }
    bool xmlNodesEqual(ScriptObject* a, ScriptObject* b) override { return fake(a).node == fake(b).node; }
    Atom qnameUri(ScriptObject* qname) override { return fake(qname).uri; }
    String* qnameLocalName(ScriptObject* qname) override { return fake(qname).localName; }

    int xmlListComparisons = 0;
};

// A collector with a TestCore over it and the fake object model installed.
class CoreTest : public pelgc::testing::CollectorFixture {
protected:
    // The collector's policy and its stress switch (PELGC_STRESS) run collections during the tests.
    bool collectsOnItsOwn() const override { return true; }
    void SetUp() override {
        CollectorFixture::SetUp();
        core_.reset(new TestCore(&gc()));
        core_->setObjectModel(&objects_);
    }
    void TearDown() override {
        core_.reset();
        CollectorFixture::TearDown();
    }

    [[nodiscard]] TestCore& core() { return *core_; }
    [[nodiscard]] String* latin1(std::string_view text) {
        return core_->newStringLatin1(text.data(), static_cast<int32_t>(text.size()));
    }
    [[nodiscard]] String* wide(std::u16string_view text) {
        return String::createUTF16(core_.get(), text.data(), static_cast<int32_t>(text.size()), 1);
    }
    [[nodiscard]] Atom str(std::string_view text) { return stringAtom(latin1(text)); }
    [[nodiscard]] Atom num(double value) { return core_->doubleToAtom(value); }
    [[nodiscard]] Atom boxed(double value) { return core_->allocDouble(value); }
    [[nodiscard]] static std::string text(const String* string) {
        std::string out;
        for (int32_t i = 0; string != nullptr && i < string->length(); ++i) {
            out.push_back(static_cast<char>(string->codeUnitAt(i)));
        }
        return out;
    }

    std::unique_ptr<TestCore> core_;
    FakeObjectModel objects_;
};

// The same with no collection behind the test's back, for tests that stage the collector's marks
// themselves or count entries that only a collection would drop.
class QuietCoreTest : public CoreTest {
protected:
    bool collectsOnItsOwn() const override { return false; }
};

// Numbers compared so that NaN equals NaN and +0 differs from -0.
inline bool sameNumber(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

}  // namespace vexcore::testing
