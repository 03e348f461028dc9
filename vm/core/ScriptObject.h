#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GC.h"
#include "platform/gc/GCMember.h"
#include "platform/gc/GCObjectObserver.h"
#include "platform/gc/RCObject.h"
#include "vm/core/Atom.h"
#include "vm/core/DispatchTable.h"

namespace pelgc {
class GC;
}

namespace vexcore {

class ArrayObject;
class AtomTable;
class AtomTableHolder;
class ClassClosure;
class CodeContext;
class FunctionObject;
class MethodClosure;
class MethodEnv;
class Multiname;
class ScriptObjectToplevel;
class String;
class TextWriter;
class Traits;
class VmCore;

// Receives the dynamic table of each object a profiler walk visits.
class DynamicTableVisitor {
public:
    virtual ~DynamicTableVisitor() = default;
    virtual void visitTable(ScriptObject* object, AtomTable* table) = 0;
};

// The base of every script-visible object: its class binding (dispatch table), its prototype
// delegate, the declared slots its traits lay out after the native fields, and, for dynamic
// classes, a table of dynamic properties at the traits' dynamicTableOffset (inline, or a pointer to
// a heap holder when the traits say so). Its virtual operations are the object protocol that the
// interpreter, compiled code and the toplevel call; subclasses (arrays, dictionaries, proxies, XML,
// closures) override them.
//
// Dynamic property keys are interned String Atoms, or integer Atoms for names that read as array
// indexes below 2^28 ("5" and 5 name the same entry; "05" and "268435456" stay strings). An inline
// table marks keys not enumerable in their bit 0; a heap table cannot.
//
// Objects live on the collected heap, allocated for their traits' totalSize (operator new below),
// reference counted and exactly traced.
class ScriptObject : public pelgc::RCObject {
public:
    // Names at or above this index are stored under their decimal String.
    static constexpr uint32_t kIntegerKeyLimit = uint32_t{1} << 28;
    // The capacity an inline table starts with when it is first needed.
    static constexpr int32_t kInitialTableCapacity = 2;

    // Memory for an instance of traits: max(bytes, totalSize) bytes, zeroed, counted, finalized and
    // exactly traced.
    static void* operator new(std::size_t bytes, pelgc::GC* gc, const Traits* traits);
    static void operator delete(void* memory, pelgc::GC* gc, const Traits* traits);
    static void operator delete(void* memory) { RCObject::operator delete(memory); }

    // Inline: compiled code makes plain instances in place (PlainInstances.h). The delegate is a
    // field of a new object, counted without the write barrier (GCMember's initialising form).
    ScriptObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate, kUnobserved) {
        // A profiler following objects learns the type of each new script object.
        if (pelgc::GCObjectObserver* observer = gc()->objectObserver()) [[unlikely]] {
            observer->onNewObject(this, reinterpret_cast<uintptr_t>(vtable));
        }
    }
    // The same made by a path that found no object observer watching before it allocated (whose
    // allocation through a kept allocator serves only then): there is nobody to tell.
    struct Unobserved {};
    static constexpr Unobserved kUnobserved{};
    ScriptObject(DispatchTable* vtable, ScriptObject* delegate, Unobserved) : vtable_(vtable), delegate_(delegate) {}
    // With a non-zero capacity, a dynamic object's inline table is made at once.
    ScriptObject(DispatchTable* vtable, ScriptObject* delegate, int32_t capacity);
    // Gives back the declared slots' references, destroys the dynamic table and drops the delegate.
    ~ScriptObject() override;

    // ---- The object protocol --------------------------------------------------------------------------

    // The dispatch table, the delegate, the declared pointer slots, then the dynamic table.
    bool trace(pelgc::GC* gc, std::size_t cursor) override;
    [[nodiscard]] virtual Atom toAtom() const { return objectAtom(this); }
    // totalSize plus the dynamic table's words (or its holder's size).
    [[nodiscard]] virtual std::size_t bytesUsed() const;
    virtual void visitDynamicTable(DynamicTableVisitor& visitor);
    // TypeError #1016.
    virtual Atom getDescendants(const Multiname* name);
    // Reads the property and calls it with argv[0] = this; TypeError #1006 when it is no object.
    virtual Atom callProperty(const Multiname* name, int32_t argc, Atom* argv);

    // By Atom name (any value: strings, array-index integers, others by their interned text).
    virtual Atom getAtomProperty(Atom name);
    virtual void setAtomProperty(Atom name, Atom value);
    virtual bool deleteAtomProperty(Atom name);
    [[nodiscard]] virtual bool hasAtomProperty(Atom name);
    [[nodiscard]] virtual bool getAtomPropertyIsEnumerable(Atom name);
    virtual void setAtomPropertyIsEnumerable(Atom name, bool enumerable);

    // By multiname: only plain public names reach the dynamic properties.
    virtual Atom getMultinameProperty(const Multiname* name);
    virtual void setMultinameProperty(const Multiname* name, Atom value);
    virtual bool deleteMultinameProperty(const Multiname* name);
    [[nodiscard]] virtual bool hasMultinameProperty(const Multiname* name);

    // By array index.
    virtual Atom getUintProperty(uint32_t index);
    virtual void setUintProperty(uint32_t index, Atom value);
    virtual bool delUintProperty(uint32_t index);
    [[nodiscard]] virtual bool hasUintProperty(uint32_t index);

    // valueOf, then toString: the first primitive result; TypeError #1050 when neither gives one.
    virtual Atom defaultValue();
    // toString, then valueOf, converted to a String.
    virtual String* toString();
    // TypeError #1006 naming "value".
    virtual Atom call(int32_t argc, Atom* argv);
    // TypeError #1007.
    virtual Atom construct(int32_t argc, Atom* argv);
    // The engine's calls of this object on its own behalf: the core's timing jitter first, then
    // call with argv[0] the receiver, or with no arguments and a null receiver.
    Atom callTimed(int32_t argc, Atom* argv);
    Atom callTimed();
    // The code context of an object: that of the block of its table's initialiser; none for
    // functions, catch scopes, activations and tables without an initialiser.
    [[nodiscard]] static CodeContext* codeContextOf(ScriptObject* object);

    // for-in over the dynamic properties (see AtomTable's enumeration).
    virtual Atom nextName(int32_t index);
    virtual Atom nextValue(int32_t index);
    virtual int32_t nextNameIndex(int32_t index);

    // TypeError #1127.
    virtual Atom applyTypeArgs(int32_t argc, Atom* argv);
    [[nodiscard]] virtual MethodClosure* asMethodClosure() { return nullptr; }
    // "[object " class name "]".
    [[nodiscard]] virtual String* toObjectString();
    [[nodiscard]] virtual CodeContext* functionContext() { return nullptr; }
    [[nodiscard]] virtual ArrayObject* asArray() { return nullptr; }
    // The public "length" property, read with ToUint32 and written as an integer.
    [[nodiscard]] virtual uint32_t getLength();
    virtual void setLength(uint32_t length);
    [[nodiscard]] virtual ClassClosure* asClassClosure() { return nullptr; }
    // This object as a function closure or method closure (null for anything else).
    [[nodiscard]] virtual FunctionObject* asFunction() { return nullptr; }
    // Debug text: the class name ("{}" without one), "@" and the object's Atom in hexadecimal.
    virtual void format(TextWriter& writer);
    [[nodiscard]] virtual MethodEnv* functionCallEnv() { return nullptr; }
    // The key's value in this object's own table only, without normalising the key.
    virtual bool getOwnDynamicProperty(Atom key, Atom* out);

    // ---- Class binding --------------------------------------------------------------------------------

    [[nodiscard]] DispatchTable* vtable() const { return vtable_; }
    [[nodiscard]] Traits* traits() const { return vtable_->traits(); }
    [[nodiscard]] ScriptObjectToplevel& toplevel() const { return *vtable_->toplevel(); }
    [[nodiscard]] VmCore* core() const;
    [[nodiscard]] ScriptObject* delegate() const { return delegate_; }
    void setDelegate(ScriptObject* delegate);
    // The traits say instances are dynamic.
    [[nodiscard]] bool isDynamic() const;

    // ---- Declared slots -------------------------------------------------------------------------------

    [[nodiscard]] Atom getSlotAtom(uint32_t slot);
    // The object held by an object slot, or by an Atom slot that holds an object; null otherwise.
    [[nodiscard]] ScriptObject* getSlotObject(uint32_t slot);
    // Stores value coerced to the slot's type; TypeError #1034 when it cannot be.
    void setSlotAtom(uint32_t slot, Atom value);
    // The same two for the slot that a slot descriptor of this object's traits names (its place and
    // storage, see TraitsBindings), without looking up the traits' bindings; slotType is the slot's.
    [[nodiscard]] Atom getSlotAtomAt(uint32_t descriptor);
    void setSlotAtomAt(uint32_t descriptor, Traits* slotType, Atom value);

    // ---- Dynamic table --------------------------------------------------------------------------------

    // Makes the inline table with capacity pairs (keys may carry the not-enumerable mark).
    void initTable(int32_t capacity);
    // ScriptObject's own setAtomProperty of each name and value pair (pairs[2i], pairs[2i + 1]) in
    // order, for plain Objects (whose class keeps that setAtomProperty). When the object has no table
    // yet and count is at most AtomTable::kMaxPlacedEntries, the table is made once at the size and
    // layout those calls reach.
    void setAtomProperties(const Atom* pairs, int32_t count);
    // ScriptObject's own getAtomProperty of a dynamic object for a name already in key form
    // (keyForName): the value of the first of the object and its delegates that has the key,
    // undefined when none has it.
    [[nodiscard]] Atom getDynamicKeyProperty(Atom key) {
        Atom value = kUndefinedAtom;
        return lookupInChain(this, key, &value) ? value : kUndefinedAtom;
    }
    // The dynamic table, made on first use; null when the traits give instances none.
    [[nodiscard]] AtomTable* getTable();
    // The table if it exists already; null otherwise.
    [[nodiscard]] AtomTable* existingTable() const;

    // The key form of a property name: the integer Atom of an array index below 2^28, else the
    // interned String of the name.
    [[nodiscard]] static Atom keyForName(VmCore* core, Atom name);
    // Searches start and its delegates for key; misses throw ReferenceError #1069 naming name and
    // reportedOn's type.
    [[nodiscard]] static Atom getFromDelegateChain(ScriptObject* start, Atom key, Atom name,
                                                   ScriptObject* reportedOn);

protected:
    // The class name for debug text and messages: the traits' local name, or null.
    [[nodiscard]] String* className() const;
    // The qualified type name that error messages show.
    [[nodiscard]] String* typeName() const;
    // The printable form of a value in error messages.
    [[nodiscard]] String* describeValue(Atom value) const;

private:
    // Searches start and its delegates; true and *out on a hit.
    [[nodiscard]] static bool lookupInChain(ScriptObject* start, Atom key, Atom* out);
    [[nodiscard]] String* multinameText(const Multiname* name) const;
    [[nodiscard]] String* nameText(Atom name) const;
    [[noreturn]] void throwPropertyNotFound(Atom name) const;
    [[noreturn]] void throwCannotCreate(Atom name) const;
    [[nodiscard]] void* fieldAddress(uint32_t offset) const {
        return reinterpret_cast<char*>(const_cast<ScriptObject*>(this)) + offset;
    }
    [[nodiscard]] pelgc::GCMember<AtomTableHolder>& holderField() const { return holderField(tableOffset()); }
    [[nodiscard]] pelgc::GCMember<AtomTableHolder>& holderField(uint32_t tableOffset) const {
        return *static_cast<pelgc::GCMember<AtomTableHolder>*>(fieldAddress(tableOffset));
    }
    [[nodiscard]] uint32_t tableOffset() const;
    [[nodiscard]] bool hasHeapTable() const;

    DispatchTable* vtable_;
    // A counted reference.
    pelgc::GCMember<ScriptObject> delegate_;
};

static_assert(sizeof(ScriptObject) == 32, "the object header: vtable, count word, dispatch table, delegate");

}  // namespace vexcore
