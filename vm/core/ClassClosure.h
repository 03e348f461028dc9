#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/ScriptObject.h"

namespace pelgc {
class GCAlloc;
}

namespace vexcore {

class ClassClosureToplevel;

// A script class at run time: the class object, a script object whose dispatch table is the class's
// own (class traits) and names the table of its instances. It holds the prototype its instances
// delegate to and the procedure that allocates them, and answers `new` (construct), a call with one
// value (coercion), the is and as tests and the string form "[class " name "]".
//
// The prototype may be made lazily: until the class has one, the instance table's creation procedure
// is a trampoline that gives the class the Object class's prototype on the first instance creation,
// then puts the class's own procedure back.
//
// The class object's dispatch table must name a toplevel that serves class objects
// (ClassClosureToplevel); meeting another stops the process.
class ClassClosure : public ScriptObject {
public:
    using CreateInstanceProc = DispatchTable::CreateInstanceProc;

    // The class object over its dispatch table, keeping the instance table's current procedure; the
    // second form takes the procedure explicitly.
    explicit ClassClosure(DispatchTable* classTable);
    ClassClosure(DispatchTable* classTable, CreateInstanceProc createInstance);
    ~ClassClosure() override = default;

    // The class object of a class defined in bytecode: allocated for its class traits, with the
    // creation procedure inherited from its base class and a new empty Object as prototype.
    [[nodiscard]] static ClassClosure* createScriptClassClosure(DispatchTable* classTable);

    // ---- Prototype -----------------------------------------------------------------------------------

    [[nodiscard]] ScriptObject* prototypePtr() const { return prototype_.get(); }
    // Null re-installs the lazy-prototype trampoline.
    void setPrototypePtr(ScriptObject* prototype);
    // A new empty Object as prototype.
    void createPlainPrototype();
    // The prototype's "constructor" is this class, not enumerable.
    void initPrototypeConstructor();
    // The script getter: the prototype object, or undefined without one.
    [[nodiscard]] Atom getPrototype() const;
    // The script setter: an object is stored; null and undefined clear the prototype; any other value
    // throws TypeError #1049.
    void setPrototype(Atom value);

    // ---- Instances -----------------------------------------------------------------------------------

    [[nodiscard]] DispatchTable* instanceTable() const { return vtable()->instanceTable(); }
    [[nodiscard]] Traits* instanceTraits() const;
    // The procedure this class makes instances with (behind the trampoline, while it is installed).
    [[nodiscard]] CreateInstanceProc savedCreateInstance() const { return createInstance_; }
    // What making an instance in place takes, kept by the first one made (see PlainInstances.h; the
    // vector classes keep theirs too): the instance table, and the allocator of its traits' size class;
    // null until then, and for classes whose instances are of neither kind or have no size class.
    [[nodiscard]] DispatchTable* keptInstanceTable() const { return keptInstanceTable_; }
    [[nodiscard]] pelgc::GCAlloc* keptInstanceAllocator() const { return keptInstanceAllocator_; }
    // Keeps them when the instance table makes plain instances of a resolved type.
    void keepPlainInstanceRecipe();
    // construct with a given creation procedure.
    Atom constructNative(CreateInstanceProc createInstance, int32_t argc, Atom* argv);
    // construct with no arguments; a result that is no object throws ArgumentError #2012.
    [[nodiscard]] ScriptObject* constructEmpty();
    // The value itself when the class's instance type accepts it, else its conversion (TypeError
    // #1034 when it cannot be converted).
    Atom coerce(Atom value);
    [[nodiscard]] bool isInstance(Atom value) const;
    // The value when it is an instance, else null.
    [[nodiscard]] Atom asType(Atom value) const;

    // ---- Creation procedures -----------------------------------------------------------------------

    // A plain script object of the instance traits over the class's prototype.
    static ScriptObject* createPlainInstance(ClassClosure* classObject);
    // The procedure of a table without base: TypeError #1107.
    static ScriptObject* createCorruptInstance(ClassClosure* classObject);
    // Subclasses of restricted native classes from other blocks: ArgumentError #2012.
    static ScriptObject* createNotInstantiable(ClassClosure* classObject);
    // The first creation of a class without a prototype: gives it one, then uses the saved procedure.
    static ScriptObject* createInstanceTrampoline(ClassClosure* classObject);
    // The procedure a class uses given the one it would inherit.
    [[nodiscard]] static CreateInstanceProc chooseCreateInstanceProc(DispatchTable* instanceTable,
                                                                     CreateInstanceProc createInstance);
    // The procedure a bytecode class inherits from the base class object at the end of its scope.
    [[nodiscard]] static CreateInstanceProc inheritedCreateInstanceProc(DispatchTable* classTable);

    // ---- The object protocol -------------------------------------------------------------------------

    bool trace(pelgc::GC* gc, std::size_t cursor) override;
    [[nodiscard]] std::size_t bytesUsed() const override;
    // The coercion call: exactly one argument, else ArgumentError #1112.
    Atom call(int32_t argc, Atom* argv) override;
    // Makes the instance (argv[0] becomes it), runs the constructor, answers the instance.
    Atom construct(int32_t argc, Atom* argv) override;
    [[nodiscard]] String* toObjectString() override;
    [[nodiscard]] ClassClosure* asClassClosure() override { return this; }
    void format(TextWriter& writer) override;

protected:
    // Keeps the recipe for instances of at least instanceBytes bytes (and the type's size) when the
    // instance table's type is resolved and the instances fit a size class.
    void keepInstanceRecipe(std::size_t instanceBytes);
    [[nodiscard]] ClassClosureToplevel& classToplevel() const;
    // The instance traits' name for messages ("Foo" for class Foo).
    [[nodiscard]] String* instanceName() const;

private:
    void installTrampoline();

    // A counted reference.
    pelgc::GCMember<ScriptObject> prototype_;
    CreateInstanceProc createInstance_ = nullptr;
    DispatchTable* keptInstanceTable_ = nullptr;
    pelgc::GCAlloc* keptInstanceAllocator_ = nullptr;
};

static_assert(sizeof(ClassClosure) == 64,
              "the class object header: script object, prototype, creation procedure, kept instance recipe");

}  // namespace vexcore
