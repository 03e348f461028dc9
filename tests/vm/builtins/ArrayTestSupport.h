#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gc/GCObject.h"
#include "tests/vm/core/ClassClosureTestSupport.h"
#include "vm/builtins/ArrayClass.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/core/BlockNativeTables.h"
#include "vm/core/CompatibilityFlags.h"
#include "vm/core/ObjectModelHooks.h"
#include "vm/core/StringUtf8Buffer.h"

namespace vexcore::testing {

// A script function stand-in: its call runs a C++ body (argv[0] is this). A bound one says it is a
// method closure, which is all the callback checks look at.
class TestFunction final : public ScriptObject {
public:
    using Body = std::function<Atom(int32_t argc, Atom* argv)>;
    TestFunction(DispatchTable* vtable, Body body, bool bound)
        : ScriptObject(vtable, nullptr), body_(std::move(body)), bound_(bound) {}
    Atom call(int32_t argc, Atom* argv) override { return body_(argc, argv); }
    MethodClosure* asMethodClosure() override { return bound_ ? reinterpret_cast<MethodClosure*>(this) : nullptr; }

private:
    Body body_;
    bool bound_;
};

// Type tests over real traits; the test functions are the only functions. A test function's primitive
// value is what its body answers (called with no arguments), so its conversion runs code as a
// script's valueOf would.
class ArrayObjectModel final : public TraitsObjectModel {
public:
    bool isFunction(const ScriptObject* object) override { return dynamic_cast<const TestFunction*>(object) != nullptr; }
    Atom defaultValue(ScriptObject* object) override {
        if (dynamic_cast<TestFunction*>(object) == nullptr) return kUndefinedAtom;
        Atom self[1] = {object->toAtom()};
        return object->call(0, self);
    }
};

// Counted references to the fixture's class objects, kept by a rooted collected holder.
class ArrayTestHolder final : public pelgc::GCObject {
public:
    bool trace(pelgc::GC* gc, std::size_t) override {
        for (ScriptObject* object : objects) gc->traceObject(object);
        return false;
    }
    ScriptObject* objects[4] = {};
};

// The Array class over a block of its own: Array (with its native sizes), a dynamic subclass, a sealed
// subclass, Fn (the test functions' class) and Point (dynamic, declaring a slot x).
class ArrayTest : public ClassClosureTest {
protected:
    enum ClassIndex : uint32_t { kArray, kSubArray, kSealedArray, kFn, kPoint };

    void SetUp() override {
        ClassClosureTest::SetUp();
        core().setObjectModel(&model_);
        holder_ = new (&gc()) ArrayTestHolder();
        holderRoot_ = std::make_unique<pelgc::GCRoot>(&gc(), &holder_, sizeof(holder_));
        tablesRoot_ = std::make_unique<pelgc::GCRoot>(&gc(), &pool_, sizeof(pool_) + sizeof(fnTable_) + sizeof(pointTable_));

        BlockModel model;
        model.addClass("Array", "Object");
        model.addClass("SubArray", "Array");
        model.addClass("SealedArray", "Array", {}, lb::instance_flags::kSealed);
        model.addClass("Fn", "Object", {}, lb::instance_flags::kSealed);
        model.addClass("Point", "Object", {lb::Trait::slot(model.name("x"), 0)});
        model.addScript();
        const std::vector<uint8_t> bytes = model.bytes();
        const NativeClassEntry natives[] = {
            {0, kArray, sizeof(ArrayClass), sizeof(ArrayClass), sizeof(ArrayObject), sizeof(ArrayObject), 0, 0, 0, 0},
            {0, -1, 0, 0, 0, 0, 0, 0, 0, 0},
        };
        BlockBindings bindings(*loader_, nullptr, nullptr, 0, kPoint + 1);
        bindings.fillInClasses(natives);
        pool_ = loader_->decode(bytes.data(), bytes.size(), reporter_.get(), domain_.get(), &bindings, 78);
        ASSERT_NE(pool_, nullptr);
        pool_->getClass(kArray)->instanceTraits()->setBuiltinType(BuiltinType::kArray);

        // Array, then its subclasses over Array's prototype.
        const Tables arrayTables = tablesFor(pool_, kArray);
        arrayTables.instanceTable->setCreateInstance(&ArrayClass::createArrayInstance);
        hold(0, ArrayClass::create(arrayTables.classTable));
        for (const ClassIndex sub : {kSubArray, kSealedArray}) {
            const Tables tables = tablesFor(pool_, sub, arrayTables.instanceTable);
            auto* subclass = new (&gc(), tables.classTable->traits())
                ClassClosure(tables.classTable, &ArrayClass::createArrayInstance);
            subclass->setPrototypePtr(arrays()->prototypePtr());
            hold(sub == kSubArray ? 1 : 2, subclass);
        }
        fnTable_ = tablesFor(pool_, kFn).instanceTable;
        pointTable_ = tablesFor(pool_, kPoint).instanceTable;
    }
    void TearDown() override {
        for (ScriptObject*& object : holder_->objects) pelgc::GC::clearRCSlot(&object);
        holderRoot_.reset();
        tablesRoot_.reset();
        ClassClosureTest::TearDown();
    }

    void hold(int slot, ScriptObject* object) {
        gc().writeBarrierRC(holder_, &holder_->objects[slot], static_cast<pelgc::RCObject*>(object));
    }
    [[nodiscard]] ArrayClass* arrays() const { return static_cast<ArrayClass*>(holder_->objects[0]); }
    [[nodiscard]] ClassClosure* subArrays() const { return static_cast<ClassClosure*>(holder_->objects[1]); }
    [[nodiscard]] ClassClosure* sealedArrays() const { return static_cast<ClassClosure*>(holder_->objects[2]); }

    // ---- Values --------------------------------------------------------------------------------------

    [[nodiscard]] static Atom i(int64_t value) { return integerAtom(value); }
    [[nodiscard]] Atom str(const char* utf8) { return stringAtom(text(utf8)); }
    // The UTF-8 form of a string.
    [[nodiscard]] static std::string utf8(const String* string) {
        const StringUtf8Buffer buffer(string);
        return std::string(buffer.data(), static_cast<std::size_t>(buffer.length()));
    }
    [[nodiscard]] ArrayObject* array(std::initializer_list<Atom> values) {
        const std::vector<Atom> list(values);
        return arrays()->newArrayFromValues(static_cast<uint32_t>(list.size()), list.data());
    }
    [[nodiscard]] ArrayObject* newArray(uint32_t length) {
        ArrayObject* made = arrays()->newArray();
        made->setArrayLength(length);
        return made;
    }
    [[nodiscard]] ScriptObject* function(TestFunction::Body body, bool bound = false) {
        return new (&gc(), fnTable_->traits()) TestFunction(fnTable_, std::move(body), bound);
    }
    // A Point with the given dynamic properties (name, value) and its slot x left undefined.
    [[nodiscard]] ScriptObject* point(std::initializer_list<std::pair<const char*, Atom>> properties) {
        auto* made = new (&gc(), pointTable_->traits()) ScriptObject(pointTable_, nullptr);
        for (const auto& [name, value] : properties) made->setAtomProperty(stringAtom(interned(name)), value);
        return made;
    }

    // The printable form of a value: numbers and texts as they read, "undefined", "null".
    [[nodiscard]] std::string show(Atom value) {
        if (value == kUndefinedAtom) return "undefined";
        if (isNullAtom(value)) return "null";
        if (isObjectAtom(value)) return atomObject(value)->asArray() != nullptr ? "[" + elements(atomObject(value)) + "]" : "{}";
        return utf8(core().atomToString(value));
    }
    // The elements of an object up to its length, comma-separated; a missing element reads "_".
    [[nodiscard]] std::string elements(ScriptObject* object) {
        std::string out;
        const uint32_t length = object->getLength();
        for (uint32_t k = 0; k < length; ++k) {
            if (k != 0) out += ",";
            out += object->hasUintProperty(k) ? show(object->getUintProperty(k)) : "_";
        }
        return out;
    }
    [[nodiscard]] std::string show(ScriptObject* object) { return elements(object); }

    // Code outside any code context runs under record while the scope lives.
    class CompatibilityScope {
    public:
        CompatibilityScope(VmCore& core, uint16_t flags, uint8_t flags2)
            : core_(core), record_{flags, flags2, 0}, before_(core.callStack().defaultCompatibilityFlags()) {
            core_.callStack().setDefaultCompatibilityFlags(&record_);
        }
        ~CompatibilityScope() { core_.callStack().setDefaultCompatibilityFlags(before_); }
        CompatibilityScope(const CompatibilityScope&) = delete;
        CompatibilityScope& operator=(const CompatibilityScope&) = delete;

    private:
        VmCore& core_;
        const CompatibilityFlags record_;
        const CompatibilityFlags* before_;
    };

    ArrayObjectModel model_;
    ArrayTestHolder* holder_ = nullptr;
    std::unique_ptr<pelgc::GCRoot> holderRoot_;
    // Rooted together, in this order.
    PoolObject* pool_ = nullptr;
    DispatchTable* fnTable_ = nullptr;
    DispatchTable* pointTable_ = nullptr;
    std::unique_ptr<pelgc::GCRoot> tablesRoot_;
};

}  // namespace vexcore::testing
