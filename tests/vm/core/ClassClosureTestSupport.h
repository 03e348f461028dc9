#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/gc/GCRoot.h"
#include "tests/vm/core/BlockTestSupport.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ClassClosureToplevel.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/ObjectModelHooks.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/Traits.h"

namespace vexcore::testing {

// The object model over real script objects and their traits, as far as type tests need it (no
// object is a function unless a subclass says so).
class TraitsObjectModel : public ObjectModelHooks {
public:
    Atom defaultValue(ScriptObject*) override { return kUndefinedAtom; }
    String* toString(ScriptObject*) override { return nullptr; }
    BuiltinType builtinType(const ScriptObject* object) override { return object->traits()->builtinType(); }
    bool isDictionary(const ScriptObject*) override { return false; }
    bool isFunction(const ScriptObject*) override { return false; }
    BuiltinType traitsBuiltinType(const Traits* type) override { return type->builtinType(); }
    bool isSubtype(const ScriptObject* object, const Traits* type) override {
        return Traits::isSubtypeOf(object->traits(), const_cast<Traits*>(type));
    }
    void writeObject(TextWriter&, ScriptObject*) override {}
    Atom xmlListEquals(ScriptObject*, Atom) override { return kFalseAtom; }
    ScriptObject* xmlListConcatenate(ClassClosure*, Atom, Atom) override { return nullptr; }
    const void* xmlNode(ScriptObject*) override { return nullptr; }
    int32_t xmlNodeKind(ScriptObject*) override { return 0; }
    bool xmlHasSimpleContent(ScriptObject*) override { return false; }
    bool xmlNodesEqual(ScriptObject*, ScriptObject*) override { return false; }
    Atom qnameUri(ScriptObject*) override { return kNullStringAtom; }
    String* qnameLocalName(ScriptObject*) override { return nullptr; }
};

// Attached so that error messages carry their English text.
class EnglishTextDebugger final : public ExceptionDebugger {
public:
    bool reportException(ScriptException&, bool) override { return false; }
};

// A toplevel over recording error classes. Plain objects are instances of a given table; coercion
// records its requests and answers null; invoking an environment records the receiver.
class TestClassToplevel final : public ClassClosureToplevel {
public:
    TestClassToplevel(ErrorClass& error, ErrorClass& typeError, ErrorClass& referenceError, ErrorClass& argumentError,
                      ErrorClass& verifyError)
        : error_(error),
          typeError_(typeError),
          referenceError_(referenceError),
          argumentError_(argumentError),
          verifyError_(verifyError) {}

    ErrorClass& errorClass() override { return error_; }
    ErrorClass& typeErrorClass() override { return typeError_; }
    ErrorClass& referenceErrorClass() override { return referenceError_; }
    ErrorClass& argumentErrorClass() override { return argumentError_; }
    ErrorClass& verifyErrorClass() override { return verifyError_; }
    Atom callPublicMethod(Atom, String*) override { std::abort(); }
    Atom getPublicProperty(Atom receiver, String* name) override {
        return atomObject(receiver)->getAtomProperty(stringAtom(name));
    }
    void setPublicProperty(Atom receiver, String* name, Atom value) override {
        atomObject(receiver)->setAtomProperty(stringAtom(name), value);
    }

    ScriptObject* objectPrototype() override { return objectPrototype_; }
    ScriptObject* newObject() override {
        return new (objectTable_->gc(), objectTable_->traits()) ScriptObject(objectTable_, nullptr);
    }
    Atom coerceToType(Atom value, Traits* type) override {
        coerced.push_back({value, type});
        return kNullObjectAtom;
    }
    // The fields hold counted references where their objects are counted; stores go through barriers.
    void setClassClass(ClassClosure* classClass) override {
        gc()->writeBarrierRC(this, &classClass_, static_cast<pelgc::RCObject*>(static_cast<ScriptObject*>(classClass)));
    }
    Atom invoke(MethodEnv* env, int32_t argc, Atom* argv) override {
        invoked.push_back({env, argc, argv[0]});
        return kUndefinedAtom;
    }

    bool trace(pelgc::GC* gc, std::size_t) override {
        gc->traceObject(objectTable_);
        gc->traceObject(objectPrototype_);
        gc->traceObject(classClass_);
        return false;
    }

    struct Coercion {
        Atom value;
        Traits* type;
    };
    struct Invocation {
        MethodEnv* env;
        int32_t argc;
        Atom receiver;
    };
    std::vector<Coercion> coerced;
    std::vector<Invocation> invoked;
    DispatchTable* objectTable_ = nullptr;
    ScriptObject* objectPrototype_ = nullptr;
    ClassClosure* classClass_ = nullptr;

private:
    ErrorClass& error_;
    ErrorClass& typeError_;
    ErrorClass& referenceError_;
    ErrorClass& argumentError_;
    ErrorClass& verifyError_;
};

// Blocks loaded over the test builtins, class objects made for their classes, and what they threw.
class ClassClosureTest : public BlockTest {
protected:
    void SetUp() override {
        BlockTest::SetUp();
        core().setObjectModel(&objects_);
        core().hooks.setDebugger(&debugger_);
        for (auto& made : errorClasses_) made = std::make_unique<RecordingErrorClass>(core().thrower);
        toplevel_ = new (&gc()) TestClassToplevel(*errorClasses_[0], *errorClasses_[1], *errorClasses_[2],
                                                  *errorClasses_[3], *errorClasses_[4]);
        root_ = std::make_unique<pelgc::GCRoot>(&gc(), &toplevel_, sizeof(toplevel_));
        // Plain objects: instances of Object, the first prototype one of them.
        Traits* object = builtinPool_->getClass(0)->instanceTraits();
        object->resolveSignatures(reporter_.get());
        gc().writeBarrier(toplevel_, &toplevel_->objectTable_,
                          DispatchTable::create(&gc(), toplevel_, object, nullptr, nullptr));
        gc().writeBarrierRC(toplevel_, &toplevel_->objectPrototype_, toplevel_->newObject());
    }
    void TearDown() override {
        pelgc::GC::clearRCSlot(&toplevel_->objectPrototype_);
        pelgc::GC::clearRCSlot(&toplevel_->classClass_);
        root_.reset();
        BlockTest::TearDown();
    }

    // The class and instance tables of class index of pool; the class table's scope may be given.
    struct Tables {
        DispatchTable* classTable;
        DispatchTable* instanceTable;
    };
    Tables tablesFor(PoolObject* pool, uint32_t index, DispatchTable* baseInstances = nullptr, ScopeChain* scope = nullptr) {
        Traits* classTraits = pool->getClass(index);
        Traits* instanceTraits = classTraits->instanceTraits();
        classTraits->resolveSignatures(reporter_.get());
        instanceTraits->resolveSignatures(reporter_.get());
        DispatchTable* instances = DispatchTable::create(&gc(), toplevel_, instanceTraits, baseInstances, nullptr);
        DispatchTable* classes = DispatchTable::create(&gc(), toplevel_, classTraits, nullptr, scope);
        classes->setInstanceTable(instances);
        return {classes, instances};
    }
    // A class object of class index whose instances are plain objects.
    ClassClosure* classObject(PoolObject* pool, uint32_t index) {
        Tables tables = tablesFor(pool, index);
        tables.instanceTable->setCreateInstance(&ClassClosure::createPlainInstance);
        return new (&gc(), tables.classTable->traits()) ClassClosure(tables.classTable);
    }

    // What body threw: the error class (0 Error, 1 TypeError, 2 ReferenceError, 3 ArgumentError,
    // 4 VerifyError; -1 when it returned), the id and the message.
    struct Thrown {
        int kind = -1;
        int32_t id = 0;
        std::string message;
    };
    template <typename Body>
    Thrown thrown(Body&& body) {
        std::size_t sizes[5];
        for (int i = 0; i < 5; ++i) sizes[i] = errorClasses_[i]->made.size();
        if (catchThrow(body) == nullptr) return {};
        for (int i = 0; i < 5; ++i) {
            if (errorClasses_[i]->made.size() > sizes[i]) {
                return {i, errorClasses_[i]->made.back().id, errorClasses_[i]->made.back().message};
            }
        }
        return {-2, 0, ""};
    }

    TraitsObjectModel objects_;
    EnglishTextDebugger debugger_;
    std::unique_ptr<RecordingErrorClass> errorClasses_[5];
    TestClassToplevel* toplevel_ = nullptr;
    std::unique_ptr<pelgc::GCRoot> root_;
};

}  // namespace vexcore::testing
