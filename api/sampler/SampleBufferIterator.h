#pragma once

#include <cstdint>

#include "platform/gc/GCMember.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

class ClassClosure;

// The result of getSamples: walked by for each, it yields the samples recorded when it was made, in
// buffer order, as script objects of the class factory's classes. It ends for good when it has yielded
// them all, when the samples are cleared or released meanwhile (the sampler's buffer id changed), when a
// record cannot be made into an object, or after a for in pass (which yields one undefined name).
class SampleBufferIterator final : public ScriptObject {
public:
    SampleBufferIterator(DispatchTable* vtable, ScriptObject* delegate);

    // Starts at the sampler's first sample with the given class factory.
    void begin(ClassClosure* classFactory);

    int32_t nextNameIndex(int32_t index) override;
    Atom nextName(int32_t index) override;
    Atom nextValue(int32_t index) override;
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    static ScriptObject* createInstance(ClassClosure* classObject);

private:
    [[nodiscard]] bool bufferUnchanged() const;

    uint64_t bufferId_ = 0;
    uint32_t remaining_ = 0;
    const uint8_t* cursor_ = nullptr;
    pelgc::GCMember<ClassClosure> classFactory_;
};

ClassClosure* SampleBufferIterator_createClass(DispatchTable* classTable);

}  // namespace vexcore
