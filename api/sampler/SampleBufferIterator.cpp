/*
 * Turns the sampler's raw record buffer into script objects, one record per step of a for each
 * loop. begin() takes a snapshot of the sampler's state: buffer id, read position and sample
 * count. Each step then asks nextNameIndex whether to go on and nextValue for the object, which
 * the helpers above build with classes looked up on the class factory. The read position is a raw
 * pointer into the sampler's memory, so both calls compare buffer ids before relying on it. A
 * remaining_ of zero is the one end state, and nothing but begin() raises it again.
 */
#include "api/sampler/SampleBufferIterator.h"

#include "vm/core/ClassClosure.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"
#include "vm/sampler/Sampler.h"
#include "vm/sampler/SamplerClassKeys.h"
#include "vm/workers/WrapperTable.h"

namespace vexcore {

namespace {

Sampler* samplerOf(const ScriptObject& object) { return object.core()->sampler(); }

void set(Toplevel& toplevel, ScriptObject* object, const char* name, Atom value) {
    toplevel.setPublicProperty(object->toAtom(), toplevel.core()->internConstantStringLatin1(name), value);
}

// A new object of the class the factory names (a public static constant of the factory class).
ScriptObject* makeObject(Toplevel& toplevel, ClassClosure* factory, const char* className) {
    const Atom classAtom =
        toplevel.getPublicProperty(factory->toAtom(), toplevel.core()->internConstantStringLatin1(className));
    // A factory without this constant gives null here, which callers must check before setting
    // properties. The cast below relies on the constant holding a class.
    if (!isObjectAtom(classAtom)) return nullptr;
    return static_cast<ClassClosure*>(atomObject(classAtom))->constructEmpty();
}

// A new-object sample's size is not a public field (its getter reads it): the factory stores it.
void recordSize(Toplevel& toplevel, ClassClosure* factory, ScriptObject* sample, uint64_t size) {
    const Atom store =
        toplevel.getPublicProperty(factory->toAtom(), toplevel.core()->internConstantStringLatin1("recordSize"));
    if (!isObjectAtom(store)) return;
    // Slot 0 is the receiver and is not counted, so the count of 2 covers just the sample and its
    // size. The size travels as a double, exact up to 2^53.
    Atom argv[3] = {store, sample->toAtom(), toplevel.core()->doubleToAtom(static_cast<double>(size))};
    (void)atomObject(store)->call(2, argv);
}

// Sample records hold strings as plain integer addresses; 0 means no string and becomes the null
// string atom.
Atom stringOrNull(uint64_t address) {
    return address != 0 ? stringAtom(reinterpret_cast<String*>(address)) : kNullStringAtom;
}

// The stack of a record as an Array of StackFrame objects, the top first; null for an empty stack.
Atom makeStack(Toplevel& toplevel, ClassClosure* factory, const SampleRecord& record) {
    if (record.depth == 0) return kNullObjectAtom;
    VmCore& core = *toplevel.core();
    ScriptObject* stack = toplevel.newArray(nullptr, 0);
    for (uint32_t i = 0; i < record.depth; ++i) {
        // A frame with a nonzero nativeId gets a null file and carries that id as scriptID; other
        // frames show their file and a scriptID of 0.
        const SampleFrame frame = Sampler::frameAt(record, i);
        ScriptObject* stackFrame = makeObject(toplevel, factory, "StackFrameClass");
        // One frame that cannot be made drops the whole stack, yet the sample itself is still
        // delivered with a null stack.
        if (stackFrame == nullptr) return kNullObjectAtom;
        Atom name = kNullStringAtom;
        // A fake name wins over the method's own name; with neither, the name stays null.
        if (frame.fakeName != 0) {
            name = stringOrNull(frame.fakeName);
        } else if (frame.method != 0) {
            name =
                stringOrNull(reinterpret_cast<uintptr_t>(reinterpret_cast<MethodInfo*>(frame.method)->getMethodName()));
        }
        set(toplevel, stackFrame, "name", name);
        set(toplevel, stackFrame, "file", frame.nativeId != 0 ? kNullStringAtom : stringOrNull(frame.file));
        set(toplevel, stackFrame, "line", core.uintToAtom(frame.line));
        set(toplevel, stackFrame, "scriptID", core.doubleToAtom(static_cast<double>(frame.nativeId)));
        stack->setUintProperty(i, stackFrame->toAtom());
    }
    return stack->toAtom();
}

// The script object of one record, or null when its class is missing.
ScriptObject* makeSample(Toplevel& toplevel, ClassClosure* factory, const SampleRecord& record) {
    VmCore& core = *toplevel.core();
    ScriptObject* sample = nullptr;
    switch (record.code) {
        case Sampler::kStackSample:
            sample = makeObject(toplevel, factory, "SampleClass");
            if (sample == nullptr) return nullptr;
            set(toplevel, sample, "stack", makeStack(toplevel, factory, record));
            break;
        case Sampler::kAllocation:
        // Both record kinds become the same script class, so a script cannot tell them apart by
        // type.
        case Sampler::kNewObject:
            sample = makeObject(toplevel, factory, "NewObjectSampleClass");
            if (sample == nullptr) return nullptr;
            set(toplevel, sample, "stack", makeStack(toplevel, factory, record));
            set(toplevel, sample, "id", core.doubleToAtom(static_cast<double>(record.id)));
            recordSize(toplevel, factory, sample, record.size);
            break;
        // Deletions carry no stack, and their size is set as an ordinary property instead of going
        // through recordSize.
        case Sampler::kDeletion:
            sample = makeObject(toplevel, factory, "DeleteObjectSampleClass");
            if (sample == nullptr) return nullptr;
            set(toplevel, sample, "id", core.doubleToAtom(static_cast<double>(record.id)));
            set(toplevel, sample, "size", core.doubleToAtom(static_cast<double>(record.size)));
            break;
        default:
            return nullptr;
    }
    set(toplevel, sample, "time", core.doubleToAtom(static_cast<double>(record.time)));
    return sample;
}

}  // namespace

// The key given here is the one _getSamples looks up to create its iterator through
// createInstance.
ClassClosure* SampleBufferIterator_createClass(DispatchTable* classTable) {
    return WrapperTable::createRegisteredClass(classTable, &SampleBufferIterator::createInstance, &SamplerClassKeys::kSampleBufferIterator);
}

SampleBufferIterator::SampleBufferIterator(DispatchTable* vtable, ScriptObject* delegate)
    : ScriptObject(vtable, delegate) {}

ScriptObject* SampleBufferIterator::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    // No prototype: the iterator has no properties of its own to walk.
    return new (classObject->gc(), instances->traits()) SampleBufferIterator(instances, nullptr);
}

void SampleBufferIterator::begin(ClassClosure* classFactory) {
    classFactory_ = classFactory;
    if (Sampler* sampler = samplerOf(*this)) {
        bufferId_ = sampler->bufferId();
        cursor_ = sampler->samplesStart();
        // Fixing the count here bounds the walk: with 5 samples now and 2 recorded during the
        // loop, it still yields 5. Without a sampler the count keeps its initial 0 and the walk is
        // empty.
        remaining_ = static_cast<uint32_t>(sampler->sampleCount());
    }
}

// A sampler that has gone away counts as a changed buffer, since cursor_ would point into memory
// it no longer vouches for.
bool SampleBufferIterator::bufferUnchanged() const {
    const Sampler* sampler = samplerOf(*this);
    return sampler != nullptr && sampler->bufferId() == bufferId_;
}

int32_t SampleBufferIterator::nextNameIndex(int32_t index) {
    if (remaining_ == 0) return 0;
    // Returning 0 ends the loop. Three samples give indexes 1, 2 and 3, then 0 once nextValue has
    // used up the count.
    if (bufferUnchanged()) return index + 1;
    remaining_ = 0;
    return 0;
}

Atom SampleBufferIterator::nextName(int32_t /*index*/) {
    // Clearing the count makes the following nextNameIndex return 0, so a for in loop stops after
    // a single name.
    remaining_ = 0;
    return kUndefinedAtom;
}

Atom SampleBufferIterator::nextValue(int32_t /*index*/) {
    if (remaining_ == 0) return kUndefinedAtom;
    if (!bufferUnchanged()) {
        remaining_ = 0;
        return kUndefinedAtom;
    }
    // Samples come in buffer order whatever the position.
    const SampleRecord record = Sampler::readSample(cursor_);
    // Counted before the object is built, so a record that has been read is used up whatever
    // happens next.
    --remaining_;
    ScriptObject* sample = makeSample(static_cast<Toplevel&>(toplevel()), classFactory_.get(), record);
    if (sample == nullptr) {
        remaining_ = 0;
        return kUndefinedAtom;
    }
    return sample->toAtom();
}

bool SampleBufferIterator::trace(pelgc::GC* gc, std::size_t cursor) {
    // The factory is reported once, at cursor 0; the base class receives every cursor and its
    // result tells whether tracing goes on.
    if (cursor == 0) classFactory_.trace(gc);
    return ScriptObject::trace(gc, cursor);
}

}  // namespace vexcore
