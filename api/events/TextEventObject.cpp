#include "api/events/TextEventObject.h"

#include <new>

#include "platform/gc/FixedMalloc.h"
#include "player/core/LumioKey.h"

namespace vexcore {

TextEventObject::TextEventObject(DispatchTable* vtable, ScriptObject* delegate) : EventObject(vtable, delegate) {}

TextEventObject::~TextEventObject() { releaseKeyRecord(); }

void TextEventObject::setKeyRecord(const lumio::LumioKey& key) {
    // Allocate the copy first: key may be the record this event holds now.
    void* memory = pelgc::FixedMalloc::instance()->alloc(sizeof(lumio::LumioKey));
    auto* copy = new (memory) lumio::LumioKey(key);
    copy->securityContext = nullptr;
    releaseKeyRecord();
    keyRecord_ = copy;
}

void TextEventObject::copyNativeData(const TextEventObject& source) {
    if (source.keyRecord_ != nullptr) setKeyRecord(*source.keyRecord_);
}

void TextEventObject::releaseKeyRecord() {
    if (keyRecord_ == nullptr) return;
    keyRecord_->~LumioKey();
    pelgc::FixedMalloc::instance()->free(keyRecord_);
    keyRecord_ = nullptr;
}

}  // namespace vexcore
