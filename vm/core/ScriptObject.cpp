#include "vm/core/ScriptObject.h"

#include <algorithm>

#include "platform/gc/GC.h"
#include "vm/core/AtomTable.h"
#include "vm/core/AtomTableHolder.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/Multiname.h"
#include "vm/core/PlainInstances.h"
#include "vm/core/ScriptObjectToplevel.h"
#include "vm/core/String.h"
#include "vm/core/TextBuilder.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"

namespace vexcore {

// ---- Life ------------------------------------------------------------------------------------------

void* ScriptObject::operator new(std::size_t bytes, pelgc::GC* gc, const Traits* traits) {
    return instanceMemory(gc, traits, bytes);
}

void ScriptObject::operator delete(void* memory, pelgc::GC* gc, const Traits* /*traits*/) {
    RCObject::operator delete(memory, gc, RCObject::kDefaultFlags);
}

ScriptObject::ScriptObject(DispatchTable* vtable, ScriptObject* delegate, int32_t capacity)
    : ScriptObject(vtable, delegate) {
    if (capacity != 0 && isDynamic() && !hasHeapTable()) initTable(capacity);
}

ScriptObject::~ScriptObject() {
    // When the whole heap goes, every object goes with it: nothing to give back, and the traits may
    // already be gone.
    if (!gc()->isDestroying()) {
        // What the class knows is read from its traits once (not again through the dispatch table
        // after the slots' drops).
        const Traits* type = traits();
        // 1. The declared slots lose their references.
        type->destroyInstance(this);
        // 2. The dynamic table goes with its references.
        if (const uint32_t tableOffset = type->dynamicTableOffset(); tableOffset != 0) {
            if (type->hasOutOfLineDynamicTable()) {
                pelgc::GCMember<AtomTableHolder>& holder = holderField(tableOffset);
                if (holder != nullptr) holder->table().destroy();
                holder = nullptr;
            } else {
                static_cast<AtomTable*>(fieldAddress(tableOffset))->destroy();
            }
        }
    }
    // 3. The delegate loses this object's reference when the field goes (GCMember's destructor: a dead
    //    object's field needs no write barrier).
}

void ScriptObject::setDelegate(ScriptObject* delegate) {
    delegate_ = delegate;
}

bool ScriptObject::trace(pelgc::GC* gc, std::size_t /*cursor*/) {
    gc->traceObject(vtable_);
    delegate_.trace(gc);
    const Traits* type = traits();
    type->traceSlots(gc, this);
    if (tableOffset() != 0) {
        if (hasHeapTable()) {
            holderField().trace(gc);
        } else {
            static_cast<AtomTable*>(fieldAddress(tableOffset()))->trace(gc);
        }
    }
    return false;
}

VmCore* ScriptObject::core() const { return traits()->core(); }

bool ScriptObject::isDynamic() const { return traits()->isDynamic(); }

uint32_t ScriptObject::tableOffset() const { return traits()->dynamicTableOffset(); }

bool ScriptObject::hasHeapTable() const { return traits()->hasOutOfLineDynamicTable(); }

std::size_t ScriptObject::bytesUsed() const {
    std::size_t bytes = traits()->totalSize();
    if (tableOffset() == 0) return bytes;
    if (hasHeapTable()) {
        if (AtomTableHolder* holder = holderField()) bytes += holder->bytesUsed();
    } else {
        bytes += static_cast<AtomTable*>(fieldAddress(tableOffset()))->bytesUsed();
    }
    return bytes;
}

// ---- Dynamic table ---------------------------------------------------------------------------------

void ScriptObject::initTable(int32_t capacity) {
    auto* table = static_cast<AtomTable*>(fieldAddress(tableOffset()));
    table->init(gc(), capacity, AtomTable::kEnumerabilityInKeys);
    // (The memory sampler learns of the new table here once it exists.)
}

AtomTable* ScriptObject::getTable() {
    if (tableOffset() == 0) return nullptr;
    if (hasHeapTable()) {
        pelgc::GCMember<AtomTableHolder>& holder = holderField();
        if (holder == nullptr) holder = AtomTableHolder::create(gc(), kInitialTableCapacity);
        return &holder->table();
    }
    auto* table = static_cast<AtomTable*>(fieldAddress(tableOffset()));
    if (!table->isInitialized()) initTable(kInitialTableCapacity);
    return table;
}

AtomTable* ScriptObject::existingTable() const {
    if (tableOffset() == 0) return nullptr;
    if (hasHeapTable()) {
        AtomTableHolder* holder = holderField();
        return holder != nullptr ? &holder->table() : nullptr;
    }
    auto* table = static_cast<AtomTable*>(fieldAddress(tableOffset()));
    return table->isInitialized() ? table : nullptr;
}

void ScriptObject::visitDynamicTable(DynamicTableVisitor& visitor) {
    if (AtomTable* table = existingTable()) visitor.visitTable(this, table);
}

bool ScriptObject::getOwnDynamicProperty(Atom key, Atom* out) {
    const AtomTable* table = existingTable();
    return table != nullptr && table->find(key, out);
}

// ---- Names -----------------------------------------------------------------------------------------

Atom ScriptObject::keyForName(VmCore* core, Atom name) {
    // 1. Integer Atoms of array indexes are keys as they are.
    if (isIntegerAtom(name)) {
        const int64_t value = atomIntegerValue(name);
        if (value >= 0 && value < kIntegerKeyLimit) return name;
    }
    // 2. Everything else goes by its interned text, which may still read as an array index.
    String* text = isStringAtom(name) ? atomString(name) : core->internAtom(name);
    if (!text->isInterned()) text = core->internString(text);
    if (const Atom index = text->getIntAtom(); index != 0) return index;
    return stringAtom(text);
}

String* ScriptObject::className() const { return traits()->name(); }

String* ScriptObject::typeName() const { return traits()->formatClassName(); }

String* ScriptObject::nameText(Atom name) const {
    return isStringAtom(name) ? atomString(name) : core()->internAtom(name);
}

String* ScriptObject::multinameText(const Multiname* name) const {
    TextBuilder text(core());
    name->format(text, Multiname::Format::kNameOnly);
    return text.toString();
}

String* ScriptObject::describeValue(Atom value) const {
    if (!isObjectAtom(value)) return core()->atomToString(value);
    TextBuilder text(core());
    atomObject(value)->format(text);
    return text.toString();
}

void ScriptObject::throwPropertyNotFound(Atom name) const {
    toplevel().referenceErrorClass().throwError(ErrorId::PropertyNotFound, nameText(name), typeName());
}

void ScriptObject::throwCannotCreate(Atom name) const {
    toplevel().referenceErrorClass().throwError(ErrorId::CannotCreateProperty, nameText(name), typeName());
}

// ---- Debug text ------------------------------------------------------------------------------------

String* ScriptObject::toObjectString() {
    VmCore* vm = core();
    String* name = className();
    String* text = vm->concatStrings(vm->newConstantStringLatin1("[object "),
                                     name != nullptr ? name : vm->constant(CoreString::kNull));
    return vm->concatStrings(text, vm->newConstantStringLatin1("]"));
}

void ScriptObject::format(TextWriter& writer) {
    if (String* name = className()) {
        writer.writeString(name);
    } else {
        writer.writeCString("{}");
    }
    writer.writeChar('@').writeHex(toAtom());
}

}  // namespace vexcore
