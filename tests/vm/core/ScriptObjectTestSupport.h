#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gc/GCRoot.h"
#include "tests/vm/core/BlockTestSupport.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/ScriptObjectToplevel.h"
#include "vm/core/Traits.h"

namespace vexcore::testing {

// A toplevel over three recording error classes; public methods are found and called through the
// objects' own property protocol.
class TestToplevel final : public ScriptObjectToplevel {
public:
    TestToplevel(ErrorClass& error, ErrorClass& typeError, ErrorClass& referenceError)
        : error_(error), typeError_(typeError), referenceError_(referenceError) {}

    ErrorClass& errorClass() override { return error_; }
    ErrorClass& typeErrorClass() override { return typeError_; }
    ErrorClass& referenceErrorClass() override { return referenceError_; }
    Atom callPublicMethod(Atom receiver, String* name) override {
        ScriptObject* object = atomObject(receiver);
        const Atom method = object->getAtomProperty(stringAtom(name));
        Atom argv[1] = {receiver};
        return atomObject(method)->call(0, argv);
    }
    Atom getPublicProperty(Atom receiver, String* name) override {
        return atomObject(receiver)->getAtomProperty(stringAtom(name));
    }
    void setPublicProperty(Atom receiver, String* name, Atom value) override {
        atomObject(receiver)->setAtomProperty(stringAtom(name), value);
    }

private:
    ErrorClass& error_;
    ErrorClass& typeError_;
    ErrorClass& referenceError_;
};

// A function object that answers a fixed value.
class ConstantFunction final : public ScriptObject {
public:
    ConstantFunction(DispatchTable* vtable, Atom result) : ScriptObject(vtable, nullptr), result_(result) {}
    Atom call(int32_t, Atom*) override { return result_; }

private:
    Atom result_;
};

// Attached so that error messages carry their English text.
class SilentDebugger final : public ExceptionDebugger {
public:
    bool reportException(ScriptException&, bool) override { return false; }
};

// Classes loaded from a block: Dyn (dynamic), Sealed, Slots (sealed, one slot of every storage
// kind) and SubDyn (extends Dyn); and objects made of them over a test toplevel.
class ScriptObjectTest : public BlockTest {
protected:
    enum ClassIndex : uint32_t { kDyn, kSealed, kSlots, kSubDyn };
    // The slots of Slots, in declaration order.
    enum SlotIndex : uint32_t { kAny, kObject, kInt, kUint, kNumber, kBoolean, kString, kNamespace, kDynTyped };

    void SetUp() override {
        BlockTest::SetUp();
        errors_ = std::make_unique<RecordingErrorClass>(core().thrower);
        typeErrors_ = std::make_unique<RecordingErrorClass>(core().thrower);
        referenceErrors_ = std::make_unique<RecordingErrorClass>(core().thrower);
        core().hooks.setDebugger(&debugger_);
        // The toplevel, the pool and the dispatch tables are rooted before the first of them exists,
        // so that they outlive the collections allocation may run as well as those tests run.
        root_ = std::make_unique<pelgc::GCRoot>(&gc(), &toplevel_, sizeof(toplevel_) + sizeof(pool_) + sizeof(vtables_));
        toplevel_ = new (&gc()) TestToplevel(*errors_, *typeErrors_, *referenceErrors_);

        BlockModel model;
        namespace lb = lsc::block;
        model.addClass("Dyn", "Object");
        model.addClass("Sealed", "Object", {}, lb::instance_flags::kSealed);
        std::vector<lb::Trait> slots;
        const char* types[] = {"", "Object", "int", "uint", "Number", "Boolean", "String", "Namespace", "Dyn"};
        int n = 0;
        for (const char* type : types) {
            const std::string slotName = "s" + std::to_string(n++);
            slots.push_back(lb::Trait::slot(model.name(slotName), *type != 0 ? model.name(type) : 0));
        }
        model.addClass("Slots", "Object", slots, lb::instance_flags::kSealed);
        model.addClass("SubDyn", "Dyn");
        model.addScript();
        pool_ = load(model.bytes());
        for (uint32_t i = 0; i <= kSubDyn; ++i) {
            Traits* instance = pool_->getClass(i)->instanceTraits();
            instance->resolveSignatures(reporter_.get());
            vtables_[i] = DispatchTable::create(&gc(), toplevel_, instance, nullptr, nullptr);
        }
    }
    void TearDown() override {
        root_.reset();
        BlockTest::TearDown();
    }

    [[nodiscard]] ScriptObject* make(ClassIndex index, ScriptObject* delegate = nullptr) {
        DispatchTable* vtable = vtables_[index];
        return new (&gc(), vtable->traits()) ScriptObject(vtable, delegate);
    }
    [[nodiscard]] ScriptObject* function(Atom result) {
        DispatchTable* vtable = vtables_[kSealed];
        return new (&gc(), vtable->traits()) ConstantFunction(vtable, result);
    }
    [[nodiscard]] Atom name(const char* text) { return stringAtom(interned(text)); }
    [[nodiscard]] Atom str(const char* text) { return stringAtom(core().newStringLatin1(text)); }

    // What body threw through the test toplevel: the class ('E' Error, 'T' TypeError,
    // 'R' ReferenceError, 0 when it returned), the id and the message.
    struct Thrown {
        char kind = 0;
        int32_t id = 0;
        std::string message;
    };
    template <typename Body>
    Thrown thrown(Body&& body) {
        const std::size_t sizes[] = {errors_->made.size(), typeErrors_->made.size(), referenceErrors_->made.size()};
        if (catchThrow(body) == nullptr) return {};
        const RecordingErrorClass* kinds[] = {errors_.get(), typeErrors_.get(), referenceErrors_.get()};
        for (int i = 0; i < 3; ++i) {
            if (kinds[i]->made.size() > sizes[i]) return {"ETR"[i], kinds[i]->made.back().id, kinds[i]->made.back().message};
        }
        return {'?', 0, ""};
    }

    std::unique_ptr<RecordingErrorClass> errors_;
    std::unique_ptr<RecordingErrorClass> typeErrors_;
    std::unique_ptr<RecordingErrorClass> referenceErrors_;
    SilentDebugger debugger_;
    // Rooted together, in this order.
    TestToplevel* toplevel_ = nullptr;
    PoolObject* pool_ = nullptr;
    DispatchTable* vtables_[kSubDyn + 1] = {};
    std::unique_ptr<pelgc::GCRoot> root_;
};

}  // namespace vexcore::testing
